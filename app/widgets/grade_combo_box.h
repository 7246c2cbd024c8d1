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

    // The box's accessible name and description, given to its line edit too: Windows' UI
    // Automation puts the focus of an editable combo box on that edit, which a screen reader
    // would otherwise find unnamed.
    void set_accessible_text(const QString& name, const QString& description = QString());

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void select_typed_entry();
};

}  // namespace velkaro::ui
