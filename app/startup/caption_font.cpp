// SPDX-License-Identifier: MIT
#include "startup/caption_font.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace velkaro::ui {
namespace {

// The layout is fixed in pixels, so the captions are sized in pixels too.
// With the font known, one size serves every platform: the longest caption,
// "主参数(mm)", takes 61 of its label's 65 pixels.
constexpr int kCaptionPixelSize = 11;

QString register_caption_font() {
    const int id = QFontDatabase::addApplicationFont(
        QStringLiteral(":/velkaro/fonts/VelkaroCaption-Regular.otf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // Only a build without its resources lacks the font; the system's
    // default font then stands in.
    return families.isEmpty() ? QString() : families.front();
}

// QGuiApplication's setter leaves the fonts given for classes alone;
// QApplication's own would drop them. Context menus and tooltips are
// windows of their own and take the font given for their class, a theme's if
// it gives one: the caption font is given for them too.
void give_caption_font() {
    QGuiApplication::setFont(caption_font());
    QApplication::setFont(caption_font(), "QMenu");
    QApplication::setFont(caption_font(), "QTipLabel");
}

// A desktop theme may set an application font of its own after start-up and
// whenever its settings change (qt6ct does). QApplication's setter tells of
// the change before it drops the fonts given for classes, so the caption
// font is given again once the setter has returned.
class CaptionFontKeeper : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == qApp && event->type() == QEvent::ApplicationFontChange && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    give_caption_font();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    bool pending_ = false;
};

}  // namespace

void use_caption_font_everywhere() {
    give_caption_font();
    qApp->installEventFilter(new CaptionFontKeeper(qApp));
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
