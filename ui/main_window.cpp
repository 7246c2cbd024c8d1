// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>

#include "tolerance/explanation.h"
#include "tolerance/query.h"
#include "ui/control_names.h"
#include "ui/examples_window.h"
#include "ui/form_builder.h"
#include "ui/placement.h"
#include "ui/platform.h"

namespace velkaro::ui {
namespace {

constexpr std::array<const char*, 12> kGrades = {"1", "2", "3", "4",  "5",  "6",
                                                 "7", "8", "9", "10", "11", "12"};

// The main form's controls, as the table below makes them.
struct MainForm {
    NumberLineEdit* main_parameter_box;
    ListComboBox* grade_box;
    EnterPushButton* examples_button;
    EnterPushButton* exit_button;
    EnterPushButton* query_button;
    NumberLineEdit* result_box;
    QLabel* main_parameter_label;
    QLabel* grade_label;
    QLabel* result_label;
};
using Control = ControlLayout<MainForm>;

// In creation order. Pixels are the designer's twips / 15 (96 dpi).
// clang-format off
constexpr std::array kControls = {
    Control{&MainForm::main_parameter_box, names::main_parameter_box, ControlKind::text_box, "50", {104, 8, 65, 18}, 5},
    Control{&MainForm::grade_box, names::grade_box, ControlKind::combo_box, "7", {104, 32, 65, 20}, 4, qRgb(192, 255, 192), kGrades},
    Control{&MainForm::examples_button, names::examples_button, ControlKind::button, "应用举例", {8, 80, 65, 25}, 3},
    Control{&MainForm::exit_button, names::exit_button, ControlKind::button, "退出", {120, 80, 49, 25}, 2},
    Control{&MainForm::query_button, names::query_button, ControlKind::button, "查询", {72, 80, 49, 25}, 1},
    Control{&MainForm::result_box, names::result_box, ControlKind::read_only_text_box, "", {104, 56, 65, 18}, 0, qRgb(255, 192, 192)},
    Control{&MainForm::main_parameter_label, names::main_parameter_label, ControlKind::label, "主参数(mm)", {40, 8, 65, 17}, 8, {}, {}, &MainForm::main_parameter_box},
    Control{&MainForm::grade_label, names::grade_label, ControlKind::label, "公差等级", {48, 32, 49, 17}, 7, {}, {}, &MainForm::grade_box},
    Control{&MainForm::result_label, names::result_label, ControlKind::label, "公差值(mm)", {40, 56, 65, 17}, 6, {}, {}, &MainForm::result_box},
};
// clang-format on

constexpr WindowLayout<MainForm> kMainForm{names::main_window, "Velkaro", {174, 111}, kControls};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    const MainForm form = build_window(*this, kMainForm);
    main_parameter_box_ = form.main_parameter_box;
    grade_box_ = form.grade_box;
    result_box_ = form.result_box;
    connect(form.query_button, &QPushButton::clicked, this, &MainWindow::query);
    connect(form.exit_button, &QPushButton::clicked, this, &MainWindow::exit_program);
    connect(form.examples_button, &QPushButton::clicked, this, &MainWindow::open_examples);
    center_on_screen(*this);
}

// The examples window has no owner; it goes with the program.
MainWindow::~MainWindow() {
    delete examples_window_.data();
}

void MainWindow::query() {
    const std::string main_parameter = main_parameter_box_->text().toStdString();
    apply(evaluate(main_parameter, grade_box_->currentText().toStdString()));
}

void MainWindow::apply(const QueryOutcome& outcome) {
    // Says what the shown value rests on, or why it is stale or missing.
    const bool was_empty = result_box_->text().isEmpty();
    result_box_->setToolTip(QString::fromStdString(explain(outcome, was_empty)));
    result_box_->setAccessibleDescription(
        QString::fromStdString(spoken_explanation(outcome, was_empty)));
    // Screen readers speak a change only where the focus is (Qt 6.4 has no
    // announcements): while one may listen, the focus goes to the result box,
    // which it reads once this handler has returned. Before the text changes,
    // or Orca learns of the focus from the caret's move and says nothing.
    if (QAccessible::isActive()) {
        result_box_->setFocus(Qt::OtherFocusReason);
    }
    switch (outcome.action) {
        case ResultAction::show:
            result_box_->setText(QString::fromUtf8(outcome.text.data(),
                                                   static_cast<qsizetype>(outcome.text.size())));
            break;
        case ResultAction::clear:
            result_box_->clear();
            break;
        case ResultAction::leave_unchanged:
            break;
    }
}

void MainWindow::exit_program() {
    end_before_hiding(0);
    QApplication::closeAllWindows();
    // exit() rather than quit(): it ends every running event loop at once.
    QCoreApplication::exit(0);
}

void MainWindow::open_examples() {
    if (examples_window_ == nullptr) {
        examples_window_ = new ExamplesWindow;
        center_on_screen(*examples_window_);
    }
    examples_window_->setWindowState(examples_window_->windowState() & ~Qt::WindowMinimized);
    examples_window_->show();
    examples_window_->raise();
    examples_window_->activateWindow();
}

}  // namespace velkaro::ui
