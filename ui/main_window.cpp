// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <string>

#include "tolerance/explanation.h"
#include "tolerance/query.h"
#include "ui/examples_window.h"
#include "ui/form_builder.h"
#include "ui/placement.h"

namespace velkaro::ui {
namespace {

constexpr std::array<const char*, 12> kGrades = {"1", "2", "3", "4",  "5",  "6",
                                                 "7", "8", "9", "10", "11", "12"};

// In creation order. Pixels are the designer's twips / 15 (96 dpi).
constexpr std::array kControls = {
    ControlLayout{"TD", ControlKind::text_box, "50", {104, 8, 65, 18}, 5},
    ControlLayout{
        "Cdj", ControlKind::combo_box, "7", {104, 32, 65, 20}, 4, qRgb(192, 255, 192), kGrades},
    ControlLayout{"Command应用举例", ControlKind::button, "应用举例", {8, 80, 65, 25}, 3},
    ControlLayout{"Command退出", ControlKind::button, "退出", {120, 80, 49, 25}, 2},
    ControlLayout{"Command查询", ControlKind::button, "查询", {72, 80, 49, 25}, 1},
    ControlLayout{
        "Tgcz", ControlKind::read_only_text_box, "", {104, 56, 65, 18}, 0, qRgb(255, 192, 192)},
    ControlLayout{"Label1", ControlKind::label, "主参数(mm)", {40, 8, 65, 17}, 8, {}, {}, "TD"},
    ControlLayout{"Label2", ControlKind::label, "公差等级", {48, 32, 49, 17}, 7, {}, {}, "Cdj"},
    ControlLayout{"Label3", ControlKind::label, "公差值(mm)", {40, 56, 65, 17}, 6, {}, {}, "Tgcz"},
};

constexpr WindowLayout kForm1{"Form1", "Velkaro", {174, 111}, kControls};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
    build_window(*this, kForm1);
    td_ = &control<QLineEdit>(*this, "TD");
    cdj_ = &control<QComboBox>(*this, "Cdj");
    tgcz_ = &control<QLineEdit>(*this, "Tgcz");
    connect(&control<QPushButton>(*this, "Command查询"), &QPushButton::clicked, this,
            &MainWindow::query);
    connect(&control<QPushButton>(*this, "Command退出"), &QPushButton::clicked, this,
            &MainWindow::exitProgram);
    connect(&control<QPushButton>(*this, "Command应用举例"), &QPushButton::clicked, this,
            &MainWindow::openExamples);
    center_on_screen(*this);
}

// The examples window has no owner; it goes with the program.
MainWindow::~MainWindow() {
    delete examples_.data();
}

void MainWindow::query() {
    const std::string main_parameter = td_->text().toStdString();
    apply(evaluate(main_parameter, cdj_->currentText().toStdString()));
}

void MainWindow::apply(const QueryOutcome& outcome) {
    // Says what the shown value rests on, or why it is stale or missing.
    const QString explanation = QString::fromStdString(explain(outcome, tgcz_->text().isEmpty()));
    tgcz_->setToolTip(explanation);
    tgcz_->setAccessibleDescription(explanation);
    switch (outcome.action) {
        case ResultAction::show:
            tgcz_->setText(QString::fromUtf8(outcome.text.data(),
                                             static_cast<qsizetype>(outcome.text.size())));
            break;
        case ResultAction::clear:
            tgcz_->clear();
            break;
        case ResultAction::leave_unchanged:
            break;
    }
}

void MainWindow::exitProgram() {
    QApplication::closeAllWindows();
    // exit() rather than quit(): it ends every running event loop at once.
    QCoreApplication::exit(0);
}

void MainWindow::openExamples() {
    if (examples_ == nullptr) {
        examples_ = new ExamplesWindow;
        center_on_screen(*examples_);
    }
    examples_->setWindowState(examples_->windowState() & ~Qt::WindowMinimized);
    examples_->show();
    examples_->raise();
    examples_->activateWindow();
}

}  // namespace velkaro::ui
