# SPDX-License-Identifier: MIT
# The folders that hold the DLLs a Windows build loads besides the system's: Qt's, and those of
# the compiler's runtime (libstdc++, libgcc and winpthread with MinGW-w64).
function(velkaro_windows_dll_dirs out)
    set(dirs)
    if(QT6_INSTALL_PREFIX)
        list(APPEND dirs "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
    endif()
    if(MINGW)
        foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
            execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            if(IS_ABSOLUTE "${path}")
                get_filename_component(dir "${path}" DIRECTORY)
                get_filename_component(dir "${dir}" REALPATH)
                list(APPEND dirs "${dir}")
            endif()
        endforeach()
        if(NOT CMAKE_CROSSCOMPILING)
            # A native MinGW keeps its runtime beside the compiler.
            get_filename_component(dir "${CMAKE_CXX_COMPILER}" DIRECTORY)
            list(APPEND dirs "${dir}")
        endif()
    endif()
    list(REMOVE_DUPLICATES dirs)
    set(${out} "${dirs}" PARENT_SCOPE)
endfunction()
