# SPDX-License-Identifier: MIT
# `cpack -G DEB` in the build folder makes velkaro_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Straightness and flatness tolerance reference (GB/T 1184)")
# Wrapped by hand: dpkg shows each line as it stands.
set(CPACK_PACKAGE_DESCRIPTION [[Velkaro gives the straightness and flatness tolerance of a feature,
in millimetres, from the GB/T 1184 table, for a main parameter up to
1000 mm and a tolerance grade from 1 to 12, and shows typical
applications for each grade.]])
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Velkaro developers <maintainers@users.noreply.c-seed-410067f3.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its X11 and Wayland platform plugins at run time, so the linker
# cannot tell that they are needed.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

if(NOT CPACK_GENERATOR)
    if(UNIX AND NOT APPLE)
        set(CPACK_GENERATOR DEB)
    elseif(APPLE)
        set(CPACK_GENERATOR DragNDrop)
    else()
        set(CPACK_GENERATOR ZIP)
    endif()
endif()
include(CPack)
