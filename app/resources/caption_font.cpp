// SPDX-License-Identifier: MIT
#include "resources/caption_font.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace velkaro::ui {
namespace {

// The layout is fixed in pixels, so the captions are sized in pixels too.
// With the font known, one size serves every platform: the longest caption,
// "主参数(mm)", takes 61 of its label's 65 pixels.
constexpr int kCaptionPixelSize = 11;

int caption_font_id = -1;

QString register_caption_font() {
    caption_font_id = QFontDatabase::addApplicationFont(
        QStringLiteral(":/velkaro/fonts/VelkaroCaption-Regular.otf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(caption_font_id);
    // Only a build without its resources lacks the font; the system's
    // default font then stands in.
    return families.isEmpty() ? QString() : families.front();
}

}  // namespace

void rebuild_font_database() {
    // Removing an application font is Qt's public way to have its database read anew; the
    // font is added again at once, under the same family.
    if (caption_font_id >= 0 && QFontDatabase::removeApplicationFont(caption_font_id)) {
        register_caption_font();
    }
}

QFont caption_font() {
    static const QString family = register_caption_font();
    QFont font;
    if (!family.isEmpty()) {
        font.setFamilies({family});
    }
    font.setPixelSize(kCaptionPixelSize);
    return font;
}

}  // namespace velkaro::ui
