# SPDX-License-Identifier: MIT
# The caption font and Qt's Simplified Chinese translation, made by the build from their sources on
# this system (doc/assets.md); nothing compiled is committed. Sets, for app/ and bench/:
#   VELKARO_CAPTION_FONT        the font, in the build tree (the target velkaro_caption_font)
#   VELKARO_CAPTION_FONT_LICENCE  its licence text with the font's copyright line
#   VELKARO_QT_TRANSLATION      qtbase_zh_CN.qm, which the font's menu texts are read from
#   VELKARO_EMBED_QT_TRANSLATION  whether the program carries that translation (Windows, macOS)
#                               or loads Qt's own (Linux, where it is installed with Qt)

# Debian's python3, whose fontTools is python3-fonttools; another python3 on PATH has its own modules.
find_program(VELKARO_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(VELKARO_NOTO_CJK "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" CACHE FILEPATH
    "The Noto Sans CJK collection the caption font is a subset of (Debian: fonts-noto-cjk)")
find_program(VELKARO_FC_QUERY fc-query NO_CMAKE_FIND_ROOT_PATH)
set(velkaro_missing)
if(NOT VELKARO_SYSTEM_PYTHON)
    list(APPEND velkaro_missing "/usr/bin/python3 (Debian: python3)")
else()
    execute_process(COMMAND "${VELKARO_SYSTEM_PYTHON}" -c "import fontTools.subset"
        RESULT_VARIABLE velkaro_no_fonttools OUTPUT_QUIET ERROR_QUIET)
    if(velkaro_no_fonttools)
        list(APPEND velkaro_missing "fontTools for ${VELKARO_SYSTEM_PYTHON} (Debian: python3-fonttools)")
    endif()
endif()
if(NOT EXISTS "${VELKARO_NOTO_CJK}")
    list(APPEND velkaro_missing "${VELKARO_NOTO_CJK} (Debian: fonts-noto-cjk)")
endif()
if(NOT VELKARO_FC_QUERY)
    list(APPEND velkaro_missing "fc-query (Debian: fontconfig)")
endif()

# Qt's translation. On Linux the one installed with Qt, in the folder QLibraryInfo names, which the
# program loads at run time. Elsewhere the program carries it, compiled here with lrelease from Qt's
# translation sources (VELKARO_QT_TRANSLATIONS_SOURCE, an unpacked qttranslations source, as
# packaging/windows/build/qt_translations.sh fetches Debian's).
if(UNIX AND NOT APPLE)
    set(VELKARO_EMBED_QT_TRANSLATION OFF)
    get_target_property(velkaro_qtpaths Qt6::qtpaths LOCATION)
    execute_process(COMMAND "${velkaro_qtpaths}" --query QT_INSTALL_TRANSLATIONS
        OUTPUT_VARIABLE velkaro_qt_translations_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(VELKARO_QT_TRANSLATION "${velkaro_qt_translations_dir}/qtbase_zh_CN.qm")
    if(NOT EXISTS "${VELKARO_QT_TRANSLATION}")
        list(APPEND velkaro_missing "${VELKARO_QT_TRANSLATION}, Qt's Simplified Chinese translation "
            "(Debian: qt6-translations-l10n)")
    endif()
else()
    set(VELKARO_EMBED_QT_TRANSLATION ON)
    set(VELKARO_QT_TRANSLATIONS_SOURCE "" CACHE PATH
        "Qt's translation sources, the unpacked qttranslations source (its translations/*.ts)")
    find_program(VELKARO_LRELEASE lrelease PATHS /usr/lib/qt6/bin NO_DEFAULT_PATH
        NO_CMAKE_FIND_ROOT_PATH)
    set(velkaro_qt_translation_source "${VELKARO_QT_TRANSLATIONS_SOURCE}/translations/qtbase_zh_CN.ts")
    if(NOT VELKARO_QT_TRANSLATIONS_SOURCE OR NOT EXISTS "${velkaro_qt_translation_source}")
        list(APPEND velkaro_missing "Qt's translation source qtbase_zh_CN.ts: set "
            "VELKARO_QT_TRANSLATIONS_SOURCE to the unpacked qttranslations source "
            "(packaging/windows/build/qt_translations.sh fetches it; ./dev windows does)")
    endif()
    if(NOT VELKARO_LRELEASE)
        list(APPEND velkaro_missing "Qt 6's lrelease (Debian: qt6-l10n-tools)")
    endif()
    set(VELKARO_QT_TRANSLATION "${PROJECT_BINARY_DIR}/generated/translations/qtbase_zh_CN.qm")
    add_custom_command(OUTPUT "${VELKARO_QT_TRANSLATION}"
        COMMAND "${VELKARO_LRELEASE}" -silent "${velkaro_qt_translation_source}"
            -qm "${VELKARO_QT_TRANSLATION}"
        DEPENDS "${velkaro_qt_translation_source}"
        COMMENT "Compiling Qt's Simplified Chinese translation"
        VERBATIM)
endif()

# The characters of the core's explanations, printed by a tool the font script runs. A cross build
# cannot run its own: it is given one built for this machine (VELKARO_HOST_EXPLANATION_CHARACTERS;
# ./dev windows builds it with the host_tools preset).
if(CMAKE_CROSSCOMPILING)
    set(VELKARO_HOST_EXPLANATION_CHARACTERS "" CACHE FILEPATH
        "explanation_characters built for the build machine, for the caption font")
    if(NOT EXISTS "${VELKARO_HOST_EXPLANATION_CHARACTERS}")
        list(APPEND velkaro_missing "explanation_characters built for this machine: set "
            "VELKARO_HOST_EXPLANATION_CHARACTERS (cmake --preset host_tools && cmake --build "
            "--preset host_tools; ./dev windows does)")
    endif()
    set(velkaro_explanation_characters "${VELKARO_HOST_EXPLANATION_CHARACTERS}")
    set(velkaro_explanation_characters_file "${VELKARO_HOST_EXPLANATION_CHARACTERS}")
else()
    include("${PROJECT_SOURCE_DIR}/tools/explanation_characters.cmake")
    set(velkaro_explanation_characters explanation_characters)
    set(velkaro_explanation_characters_file "$<TARGET_FILE:explanation_characters>")
endif()

if(velkaro_missing)
    list(JOIN velkaro_missing "\n  " velkaro_missing)
    message(FATAL_ERROR "The caption font and Qt's translation are made by the build, which needs:"
        "\n  ${velkaro_missing}")
endif()

set(VELKARO_CAPTION_FONT "${PROJECT_BINARY_DIR}/generated/fonts/VelkaroCaption-Regular.otf")
set(VELKARO_CAPTION_FONT_LICENCE "${PROJECT_BINARY_DIR}/generated/fonts/OFL.txt")
set(velkaro_font_script "${PROJECT_SOURCE_DIR}/tools/make_caption_font")
add_custom_command(OUTPUT "${VELKARO_CAPTION_FONT}" "${VELKARO_CAPTION_FONT_LICENCE}"
    COMMAND "${VELKARO_SYSTEM_PYTHON}" "${velkaro_font_script}" "${velkaro_explanation_characters_file}"
        "${VELKARO_QT_TRANSLATION}" "${VELKARO_CAPTION_FONT}" "${VELKARO_CAPTION_FONT_LICENCE}"
        "${VELKARO_NOTO_CJK}"
    DEPENDS "${velkaro_font_script}" ${velkaro_explanation_characters} "${VELKARO_QT_TRANSLATION}"
        "${VELKARO_NOTO_CJK}" "${PROJECT_SOURCE_DIR}/app/windows/main_window.cpp"
        "${PROJECT_SOURCE_DIR}/app/windows/examples_window.cpp"
    COMMENT "Making the caption font from ${VELKARO_NOTO_CJK}"
    VERBATIM)
# The one target these outputs belong to: the resources that embed them depend on it.
add_custom_target(velkaro_caption_font ALL
    DEPENDS "${VELKARO_CAPTION_FONT}" "${VELKARO_CAPTION_FONT_LICENCE}" "${VELKARO_QT_TRANSLATION}")
