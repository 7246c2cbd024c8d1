# SPDX-License-Identifier: MIT
# Runs at install time: installs beside the program its two Qt plugins and the DLLs that it and
# they import, and those that these import in turn, from the folders of Qt and the compiler's
# runtime. DLLs of the system are resolved too, so that every import is accounted for, and left
# out. All of them are stripped when the program is.
set(search_dirs ${velkaro_dll_dirs})
if(NOT CMAKE_HOST_WIN32)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
    set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${velkaro_objdump}")
    # CMake looks DLLs up by their lowercase names, as Windows may; this file system tells case
    # apart, so the search goes through a folder of lowercase links to them.
    set(search_dirs "${velkaro_scratch_dir}/dlls")
    file(REMOVE_RECURSE "${search_dirs}")
    file(MAKE_DIRECTORY "${search_dirs}")
    foreach(dir IN LISTS velkaro_dll_dirs)
        file(GLOB dlls "${dir}/*.dll")
        foreach(dll IN LISTS dlls)
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" name)
            if(NOT EXISTS "${search_dirs}/${name}")
                file(CREATE_LINK "${dll}" "${search_dirs}/${name}" SYMBOLIC)
            endif()
        endforeach()
    endforeach()
endif()
string(REGEX REPLACE "([][+.*()^$])" "\\\\\\1" system_prefix "${velkaro_system_dlls}/")
file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES "${velkaro_executable}"
    MODULES "${velkaro_platform_plugin}" "${velkaro_style_plugin}"
    DIRECTORIES ${search_dirs} "${velkaro_system_dlls}"
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-"
    POST_EXCLUDE_REGEXES "^${system_prefix}" [[.*[/\\][Ss]ystem32[/\\].*]]
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR missing)
if(missing)
    message(FATAL_ERROR "No DLL found for: ${missing}")
endif()
set(dlls)
foreach(dll IN LISTS resolved)
    file(REAL_PATH "${dll}" dll)
    list(APPEND dlls "${dll}")
endforeach()
set(destination "${CMAKE_INSTALL_PREFIX}/${velkaro_destination}")
file(INSTALL ${dlls} DESTINATION "${destination}")
file(INSTALL "${velkaro_platform_plugin}" DESTINATION "${destination}/platforms")
file(INSTALL "${velkaro_style_plugin}" DESTINATION "${destination}/styles")

if(CMAKE_INSTALL_DO_STRIP)
    set(installed)
    foreach(dll IN LISTS dlls)
        get_filename_component(name "${dll}" NAME)
        list(APPEND installed "${name}")
    endforeach()
    get_filename_component(name "${velkaro_platform_plugin}" NAME)
    list(APPEND installed "platforms/${name}")
    get_filename_component(name "${velkaro_style_plugin}" NAME)
    list(APPEND installed "styles/${name}")
    foreach(name IN LISTS installed)
        execute_process(COMMAND "${velkaro_strip}" --strip-unneeded "$ENV{DESTDIR}${destination}/${name}"
            COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
