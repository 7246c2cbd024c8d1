# SPDX-License-Identifier: MIT
# The Windows program as one folder to unpack and run: velkaro.exe, the Qt plugins it loads
# (the platform and the native style), the DLLs that these import, and the licences.
# `cpack` in the build folder makes velkaro-<version>-win64.zip of it.
include("${CMAKE_CURRENT_LIST_DIR}/WindowsRuntime.cmake")
velkaro_windows_dll_dirs(velkaro_dll_dirs)

set(velkaro_platform_plugin "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
set(velkaro_style_plugin "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")

# The system's DLLs are found to be left out. Built here, Wine's stand for them.
if(CMAKE_CROSSCOMPILING)
    find_path(velkaro_system_dlls kernel32.dll
        PATHS /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
else()
    file(TO_CMAKE_PATH "$ENV{SystemRoot}/System32" velkaro_system_dlls)
endif()
install(CODE "
    set(velkaro_executable \"$<TARGET_FILE:velkaro>\")
    set(velkaro_platform_plugin \"${velkaro_platform_plugin}\")
    set(velkaro_style_plugin \"${velkaro_style_plugin}\")
    set(velkaro_dll_dirs \"${velkaro_dll_dirs}\")
    set(velkaro_system_dlls \"${velkaro_system_dlls}\")
    set(velkaro_objdump \"${CMAKE_OBJDUMP}\")
    set(velkaro_strip \"${CMAKE_STRIP}\")
    set(velkaro_destination \"${CMAKE_INSTALL_BINDIR}\")
    set(velkaro_scratch_dir \"${CMAKE_CURRENT_BINARY_DIR}/windows-runtime\")
    include(\"${CMAKE_CURRENT_LIST_DIR}/windows/install_runtime.cmake\")")

# The licences that go with it: the program's, and those of the Qt source that the DLLs are built
# from (cmake/windows/qt.sh puts them beside its Qt; Qt's own kits keep them elsewhere).
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_BINDIR}"
    RENAME LICENSE.txt)
if(EXISTS "${QT6_INSTALL_PREFIX}/licenses")
    install(DIRECTORY "${QT6_INSTALL_PREFIX}/licenses/"
        DESTINATION "${CMAKE_INSTALL_BINDIR}/licenses/Qt")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "velkaro-${PROJECT_VERSION}-win64")
