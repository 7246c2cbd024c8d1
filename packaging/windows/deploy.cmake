# SPDX-License-Identifier: MIT
# The Windows program as one folder to unpack and run: velkaro.exe, the Qt plugins it loads
# (the platform and the native style), the DLLs that these import, and the licences. The target
# `packages` makes the zip and the installer of it.
include("${CMAKE_CURRENT_LIST_DIR}/runtime_dirs.cmake")
velkaro_windows_dll_dirs(velkaro_dll_dirs)

set(velkaro_platform_plugin "$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>")
# The vista style: from Qt 6.7 in the modern windows style plugin.
if(TARGET Qt6::QModernWindowsStylePlugin)
    set(velkaro_style_plugin "$<TARGET_FILE:Qt6::QModernWindowsStylePlugin>")
else()
    set(velkaro_style_plugin "$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")
endif()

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
    include(\"${CMAKE_CURRENT_LIST_DIR}/install_runtime.cmake\")")

# The licences that go with it: the program's, and those of everything else it ships, written
# by licences.py from the Qt source that build/qt.sh built the DLLs from
# (kept in the cache beside the Qt prefix) and from the Debian packages of the MinGW-w64 runtime.
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_BINDIR}"
    RENAME LICENSE.txt)
execute_process(COMMAND dpkg-query -W -f=\${Version} qt6-base-dev
    OUTPUT_VARIABLE velkaro_qt_debian_version OUTPUT_STRIP_TRAILING_WHITESPACE)
file(GLOB velkaro_qt_source_tarball
    "${QT6_INSTALL_PREFIX}/../src/qt6-base-${velkaro_qt_debian_version}/qt6-base_*.orig.tar.*")
if(NOT velkaro_qt_source_tarball)
    message(FATAL_ERROR "No Qt source beside ${QT6_INSTALL_PREFIX}: the licences of the Qt DLLs "
        "are written from it (packaging/windows/build/qt.sh puts it there)")
endif()
# The changes build/qt.sh made to that source, if any, which go with the licences.
file(GLOB velkaro_qt_patches "${QT6_INSTALL_PREFIX}/patches/*.patch")
list(JOIN velkaro_qt_patches "\" \"" velkaro_qt_patch_args)
if(velkaro_qt_patches)
    set(velkaro_qt_patch_args "\"${velkaro_qt_patch_args}\"")
endif()
find_program(VELKARO_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# The translation velkaro.exe carries was compiled from this source (cmake/CaptionFont.cmake).
install(CODE "
    execute_process(COMMAND \"${VELKARO_PYTHON}\" \"${CMAKE_CURRENT_LIST_DIR}/licences.py\"
        --translations \"${VELKARO_QT_TRANSLATIONS_SOURCE}\"
        \"${velkaro_qt_source_tarball}\" \"${velkaro_qt_debian_version}\" \"${velkaro_style_plugin}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/licenses\"
        ${velkaro_qt_patch_args} COMMAND_ERROR_IS_FATAL ANY)")
# What the zip is and that its folder must stay together.
configure_file("${PROJECT_SOURCE_DIR}/packaging/windows/README.txt" README.txt @ONLY
    NEWLINE_STYLE CRLF)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/README.txt" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The zip and the installer, made from the install tree: `cmake --build . --target packages`.
include("${CMAKE_CURRENT_LIST_DIR}/identity.cmake")
add_custom_target(packages
    COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/make_packages.sh" "${PROJECT_BINARY_DIR}"
        "${PROJECT_VERSION}" "${VELKARO_COMPANY}" "${VELKARO_COPYRIGHT}"
        "${VELKARO_FILE_DESCRIPTION}"
    DEPENDS velkaro
    VERBATIM USES_TERMINAL)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME "velkaro-${PROJECT_VERSION}-win64")
