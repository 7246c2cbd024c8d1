// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>

namespace velkaro::ui {

// A line edit for numbers. A double-click selects the whole number under
// the pointer as a query reads it ("0.012", "-1.5e+3", "１０。５", "5 0"),
// where a plain line edit stops at the decimal point; elsewhere it selects a
// word as usual. The keypad's
// decimal key types "." whatever the keyboard layout gives it (a comma on
// German layouts), since "." is the only decimal point the boxes read.
class NumberLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit NumberLineEdit(const QString& text, QWidget* parent = nullptr);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace velkaro::ui
