// SPDX-License-Identifier: MIT
#pragma once

#include <QPushButton>

namespace velkaro::ui {

// A push button that Enter (Return or the keypad's Enter) presses while it
// has the focus, as Space does, on every platform. It never becomes a
// default button: Enter elsewhere in the window presses nothing, and the
// button keeps the look of a plain one.
class EnterPushButton : public QPushButton {
    Q_OBJECT

  public:
    explicit EnterPushButton(const QString& text, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velkaro::ui
