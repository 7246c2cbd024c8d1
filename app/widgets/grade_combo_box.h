// SPDX-License-Identifier: MIT
#pragma once

#include <QComboBox>

namespace velkaro::ui {

// An editable combo box over a fixed list of numbers, typed into as a
// NumberLineEdit. What is typed never joins the list. The arrow keys, Page
// Up/Down and the wheel step on from the entry that the typed text names,
// not from the last entry picked: with "9" typed (or " 9 ", "09", as the
// query reads them), Down gives "10".
class GradeComboBox : public QComboBox {
    Q_OBJECT

  public:
    explicit GradeComboBox(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void select_typed_entry();
};

}  // namespace velkaro::ui
