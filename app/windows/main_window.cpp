// SPDX-License-Identifier: MIT
#include "windows/main_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <string>

#include "resources/control_names.h"
#include "tolerance/explanation.h"
#include "tolerance/query.h"
#include "widgets/box_palette.h"
#include "widgets/enter_push_button.h"
#include "widgets/grade_combo_box.h"
#include "widgets/number_line_edit.h"
#include "widgets/result_speech.h"
#include "windows/examples_window.h"
#include "windows/fixed_window.h"
#include "windows/placement.h"

namespace velkaro::ui {
namespace {

// A control of the fixed layout: its objectName and its place in the client area, in pixels
// (the designer's twips / 15, at 96 dpi).
template <typename Control>
Control* place(Control* control, const char* name, QRect geometry) {
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(geometry);
    return control;
}

// A caption that names `box`, for the mnemonic and for screen readers.
void name_box(QLabel& label, QWidget& box) {
    label.setBuddy(&box);
    box.setAccessibleName(label.text());
}

}  // namespace

// The controls are made in the designed order, which is also the order of the window's
// children that screen readers and the system tests walk.
MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    set_up_fixed_window(*this, names::main_window, {174, 111});

    main_parameter_box_ = place(new NumberLineEdit(QStringLiteral("50"), this),
                                names::main_parameter_box, {104, 8, 65, 18});

    grade_box_ = new GradeComboBox(this);
    for (int grade = 1; grade <= 12; ++grade) {
        grade_box_->addItem(QString::number(grade));
    }
    // Grade 7 selected, so that the arrow keys step on from it.
    grade_box_->setCurrentIndex(grade_box_->findText(QStringLiteral("7")));
    place(grade_box_, names::grade_box, {104, 32, 65, 20});
    set_box_palette(*grade_box_, QColor(192, 255, 192));

    auto* examples_button = place(new EnterPushButton(QStringLiteral("应用举例"), this),
                                  names::examples_button, {8, 80, 65, 25});
    auto* exit_button = place(new EnterPushButton(QStringLiteral("退出"), this), names::exit_button,
                              {120, 80, 49, 25});
    auto* query_button = place(new EnterPushButton(QStringLiteral("查询"), this),
                               names::query_button, {72, 80, 49, 25});

    result_box_ = new NumberLineEdit(QString(), this);
    result_box_->setReadOnly(true);
    place(result_box_, names::result_box, {104, 56, 65, 18});
    set_box_palette(*result_box_, QColor(255, 192, 192));

    auto* main_parameter_label = place(new QLabel(QStringLiteral("主参数(mm)"), this),
                                       names::main_parameter_label, {40, 8, 65, 17});
    auto* grade_label =
        place(new QLabel(QStringLiteral("公差等级"), this), names::grade_label, {48, 32, 49, 17});
    auto* result_label = place(new QLabel(QStringLiteral("公差值(mm)"), this), names::result_label,
                               {40, 56, 65, 17});
    name_box(*main_parameter_label, *main_parameter_box_);
    grade_label->setBuddy(grade_box_);
    grade_box_->set_accessible_text(grade_label->text());
    name_box(*result_label, *result_box_);

    // Tab goes from the result to the buttons, then back up to the grade and the main
    // parameter; the window opens with the result box focused.
    setTabOrder(result_box_, query_button);
    setTabOrder(query_button, exit_button);
    setTabOrder(exit_button, examples_button);
    setTabOrder(examples_button, grade_box_);
    setTabOrder(grade_box_, main_parameter_box_);
    result_box_->setFocus(Qt::OtherFocusReason);

    connect(query_button, &QPushButton::clicked, this, &MainWindow::query);
    connect(exit_button, &QPushButton::clicked, this, &MainWindow::exit_program);
    connect(examples_button, &QPushButton::clicked, this, &MainWindow::open_examples);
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
    apply_heard(*result_box_, [this, &outcome] {
        switch (outcome.action) {
            case ResultAction::show:
                result_box_->setText(QString::fromUtf8(
                    outcome.text.data(), static_cast<qsizetype>(outcome.text.size())));
                break;
            case ResultAction::clear:
                result_box_->clear();
                break;
            case ResultAction::leave_unchanged:
                break;
        }
    });
}

void MainWindow::exit_program() {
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
