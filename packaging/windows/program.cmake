# SPDX-License-Identifier: MIT
# What velkaro.exe carries on Windows, included where the target is made: the icon and version
# record (velkaro.rc.in), the application manifest (velkaro.manifest.in), the built-in qt.conf
# and the PE header's Windows version.
include("${CMAKE_CURRENT_LIST_DIR}/identity.cmake")
configure_file("${CMAKE_CURRENT_LIST_DIR}/velkaro.manifest.in" velkaro.manifest @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/velkaro.rc.in" velkaro.rc @ONLY)
target_sources(velkaro PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/velkaro.rc")
# Qt's paths are pinned to the program's folder (see the file); the tests, which link the
# windows alone, keep those of the Qt they are built with.
qt_add_resources(velkaro velkaro_qt_conf
    PREFIX /qt/etc
    BASE "${CMAKE_CURRENT_LIST_DIR}"
    FILES "${CMAKE_CURRENT_LIST_DIR}/qt.conf")
# The resource compiler reports no dependencies: a new icon must still rebuild the resources.
set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/velkaro.rc" PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/assets/velkaro.ico;${CMAKE_CURRENT_BINARY_DIR}/velkaro.manifest")
# Qt 6.4 runs on Windows 10 (1809) and 11 only: the header says so, and an older Windows
# refuses the program outright ("not a valid Win32 application") instead of failing over a
# missing DLL. No time stamp in the header, so that a rebuild is the same file.
target_link_options(velkaro PRIVATE
    "LINKER:--major-os-version,10,--minor-os-version,0"
    "LINKER:--major-subsystem-version,10,--minor-subsystem-version,0"
    "LINKER:--no-insert-timestamp")
