# SPDX-License-Identifier: MIT
# One interface target carries the project's warning flags to its own targets. Whether they
# are errors is CMake's own CMAKE_COMPILE_WARNING_AS_ERROR (the ci preset sets it).
add_library(velkaro_warnings INTERFACE)
add_library(velkaro::warnings ALIAS velkaro_warnings)
if(MSVC)
    target_compile_options(velkaro_warnings INTERFACE /W4 /permissive- /utf-8)
else()
    target_compile_options(velkaro_warnings INTERFACE -Wall -Wextra -Wpedantic -Wconversion
        -Wsign-conversion -Wshadow)
endif()
