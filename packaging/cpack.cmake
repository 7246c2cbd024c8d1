# SPDX-License-Identifier: MIT
# CPack makes the Windows zip and the macOS disk image. Debian and its
# derivatives build the package from debian/ with dpkg-buildpackage, which
# computes the dependencies, hardens, strips and documents the program the
# way every package of theirs is; on other Linux systems `cmake --install`
# puts the program into a prefix.
if(NOT (WIN32 OR APPLE))
    return()
endif()

set(CPACK_PACKAGE_NAME velkaro)
set(CPACK_PACKAGE_VENDOR "The Velkaro developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Straightness and flatness tolerance reference (GB/T 1184)")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(NOT CPACK_GENERATOR)
    if(APPLE)
        set(CPACK_GENERATOR DragNDrop)
    else()
        set(CPACK_GENERATOR ZIP)
    endif()
endif()
include(CPack)
