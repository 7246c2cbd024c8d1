// SPDX-License-Identifier: MIT
// Form1: the main window, with the two input boxes, the result box and the
// Query, Exit and Application examples buttons.
#pragma once

#include <QPointer>
#include <QWidget>

namespace velkaro {
struct QueryOutcome;
}

namespace velkaro::ui {

class ExamplesWindow;
class GradeComboBox;
class NumberLineEdit;

class MainWindow : public QWidget {
    Q_OBJECT

  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

  private:
    void query();
    void exit_program();
    void open_examples();
    void apply(const QueryOutcome& outcome);

    NumberLineEdit* main_parameter_box_;
    GradeComboBox* grade_box_;
    NumberLineEdit* result_box_;
    // Deletes itself on close; the guard turns null when it does.
    QPointer<ExamplesWindow> examples_window_;
};

}  // namespace velkaro::ui
