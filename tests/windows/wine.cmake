# SPDX-License-Identifier: MIT
# Test programs built for Windows run here under Wine (tests/windows/with_wine.sh sets it up),
# which finds their DLLs in Qt's and the compiler's folders.
include("${PROJECT_SOURCE_DIR}/packaging/windows/runtime_dirs.cmake")
velkaro_windows_dll_dirs(velkaro_dll_dirs)
list(JOIN velkaro_dll_dirs : velkaro_wine_path)
set(CMAKE_CROSSCOMPILING_EMULATOR bash "${CMAKE_CURRENT_LIST_DIR}/wine_run.sh" "${velkaro_wine_path}")
