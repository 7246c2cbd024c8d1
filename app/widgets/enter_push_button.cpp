// SPDX-License-Identifier: MIT
#include "widgets/enter_push_button.h"

#include <QKeyEvent>

namespace velkaro::ui {

EnterPushButton::EnterPushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // An auto-default button would be drawn with room for the default frame.
    setAutoDefault(false);
}

void EnterPushButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    // Held down it presses once, as Space does.
    if (!event->isAutoRepeat()) {
        click();
    }
    event->accept();
}

}  // namespace velkaro::ui
