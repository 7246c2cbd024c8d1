// SPDX-License-Identifier: MIT
// The main window, shown afresh for each test function, and its controls, for the Qt tests that
// drive it. Qt Test runs the private slots init() and cleanup() it finds by name, those of a base
// class too, around each test function of the class derived from this one; a derived class that
// needs more around each test defines its own and calls show_main_window() and
// close_main_window(). Everything else here is an ordinary member, never a slot, so that it does
// not become a test function.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "resources/control_names.h"
#include "ui_driver.h"
#include "windows/main_window.h"

namespace velkaro::testing_support {

class MainWindowFixture : public QObject {
    Q_OBJECT

  public:
    // What init() waits for: the window active (it has the keyboard focus), or only exposed,
    // where a test needs no focus.
    enum class Shown { active, exposed };

  protected:
    explicit MainWindowFixture(Shown shown = Shown::active) : shown_(shown) {}

    velkaro::ui::MainWindow* main_window() { return window_.get(); }
    QLineEdit* main_parameter_box() {
        return named<QLineEdit>(*window_, velkaro::ui::names::main_parameter_box);
    }
    QComboBox* grade_box() { return named<QComboBox>(*window_, velkaro::ui::names::grade_box); }
    QLineEdit* result_box() { return named<QLineEdit>(*window_, velkaro::ui::names::result_box); }
    QPushButton* button(const char* name) { return named<QPushButton>(*window_, name); }
    void click_query() {
        QTest::mouseClick(button(velkaro::ui::names::query_button), Qt::LeftButton);
    }

    void show_main_window() {
        window_ = std::make_unique<velkaro::ui::MainWindow>();
        window_->show();
        if (shown_ == Shown::active) {
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        } else {
            QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        }
    }
    void close_main_window() { window_.reset(); }

  private Q_SLOTS:
    void init() { show_main_window(); }
    void cleanup() { close_main_window(); }

  private:
    Shown shown_;
    std::unique_ptr<velkaro::ui::MainWindow> window_;
};

}  // namespace velkaro::testing_support
