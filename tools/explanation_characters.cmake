# SPDX-License-Identifier: MIT
# Every character of every kind of explanation the core gives, read by tools/make_caption_font when
# the build makes the caption font. The kinds are listed once, for this and for the caption font's
# test, in tests/support/. Needs the core alone, so a cross build's own machine builds it quickly
# (the host_tools preset).
if(NOT TARGET velkaro::explanation_texts)
    add_subdirectory("${PROJECT_SOURCE_DIR}/tests/support" "${PROJECT_BINARY_DIR}/tests/support")
endif()
add_executable(explanation_characters "${PROJECT_SOURCE_DIR}/tools/explanation_characters.cpp")
target_link_libraries(explanation_characters PRIVATE velkaro::explanation_texts velkaro::warnings)
set_target_properties(explanation_characters PROPERTIES AUTOMOC OFF)
