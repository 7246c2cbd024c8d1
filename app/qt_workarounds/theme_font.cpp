// SPDX-License-Identifier: MIT
// The fault: a platform theme plugin (qt6ct) calls QApplication::setFont with
// its own font after start-up and whenever its settings change. That replaces
// the program's application font and drops every font given for a class
// (QMenu, QTipLabel), and Qt sends ApplicationFontChange before it drops
// them, so an answer given at once is lost. Seen with Qt 6.4.2 under
// qt6ct; caption_font_test plays the theme's call.
#include "qt_workarounds/theme_font.h"

#include <QApplication>
#include <QEvent>
#include <QObject>

namespace velkaro::ui {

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

}  // namespace velkaro::ui
