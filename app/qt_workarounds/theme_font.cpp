// SPDX-License-Identifier: MIT
// The fault: a platform theme plugin can call QApplication::setFont with its
// own font after start-up and whenever its settings change (qt6ct 0.7 does).
// That replaces the program's application font and drops every font given
// for a class (QMenu, QTipLabel), and Qt sends ApplicationFontChange before it
// drops them, so an answer given at once is lost. Seen with Qt 6.4.2 and
// 6.8.2 (caption_font_test makes the theme's call); the trigger is qt6ct 0.7
// (Debian 12), while Debian 13's qt6ct 0.10 no longer makes the call, and
// another theme may. Figures: doc/qt_workarounds.md.
#include "qt_workarounds/theme_font.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>

namespace velkaro::ui {

#if QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
namespace {

// Gives the fonts again from the event loop, once the setter has returned.
class FontKeeper : public QObject {
  public:
    FontKeeper(void (*give_fonts)(), QObject* parent) : QObject(parent), give_fonts_(give_fonts) {}

    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == qApp && event->type() == QEvent::ApplicationFontChange && !pending_) {
            pending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    pending_ = false;
                    give_fonts_();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void (*give_fonts_)();
    bool pending_ = false;
};

}  // namespace

void keep_fonts_against_themes(void (*give_fonts)()) {
    qApp->installEventFilter(new FontKeeper(give_fonts, qApp));
}
#else
void keep_fonts_against_themes(void (*give_fonts)()) {
    static_cast<void>(give_fonts);
}
#endif

}  // namespace velkaro::ui
