// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

#include "qt_workarounds/qt_workarounds.h"

namespace velkaro::ui {

// The program's QApplication: Qt's, with every event passed through what keeps keys and
// clicks in order while a screen reader runs.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override {
        return pointer_after_keys_.notify(*this, receiver, event);
    }

  private:
    PointerAfterKeys pointer_after_keys_;
};

// Sets up the running QApplication for the windows: its name and version, Qt's Chinese
// texts, the caption font for every text and the program icon; and installs the mends of Qt's
// faults.
void set_up_application();

}  // namespace velkaro::ui
