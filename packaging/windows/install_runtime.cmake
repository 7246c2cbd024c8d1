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
    # CMake looks DLLs up by their lowercase names, as Windows may, and from 3.27 reports them
    # by the name they are imported by; this file system tells case apart, so the search goes
    # through a folder of links to them under both names.
    set(search_dirs "${velkaro_scratch_dir}/dlls")
    file(REMOVE_RECURSE "${search_dirs}")
    file(MAKE_DIRECTORY "${search_dirs}")
    foreach(dir IN LISTS velkaro_dll_dirs)
        file(GLOB dlls "${dir}/*.dll")
        foreach(dll IN LISTS dlls)
            get_filename_component(name "${dll}" NAME)
            string(TOLOWER "${name}" lowercase_name)
            foreach(link IN ITEMS "${name}" "${lowercase_name}")
                if(NOT EXISTS "${search_dirs}/${link}")
                    file(CREATE_LINK "${dll}" "${search_dirs}/${link}" SYMBOLIC)
                endif()
            endforeach()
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
list(REMOVE_DUPLICATES dlls)
# Each file into its folder below the program's, and stripped if the program is.
set(destination "${CMAKE_INSTALL_PREFIX}/${velkaro_destination}")
foreach(entry IN LISTS dlls ITEMS "platforms|${velkaro_platform_plugin}" "styles|${velkaro_style_plugin}")
    if(entry MATCHES "^([a-z]+)[|](.*)$")
        set(folder "/${CMAKE_MATCH_1}")
        set(file "${CMAKE_MATCH_2}")
    else()
        set(folder "")
        set(file "${entry}")
    endif()
    file(INSTALL "${file}" DESTINATION "${destination}${folder}")
    if(CMAKE_INSTALL_DO_STRIP)
        get_filename_component(name "${file}" NAME)
        # Every symbol: --strip-unneeded would keep the import thunks' (60 KB in Qt6Gui.dll),
        # which nothing reads in a linked DLL.
        execute_process(COMMAND "${velkaro_strip}" --strip-all
            "$ENV{DESTDIR}${destination}${folder}/${name}" COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
