// SPDX-License-Identifier: MIT
#include <QApplication>

#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/fontconfig_start.h"
#include "ui/main_window.h"
#include "ui/platform.h"

// Settles the command line and the display before QApplication exists, then runs the main window;
// a step that yields an exit status ends the program early.
int main(int argc, char* argv[]) {
    const velkaro::ui::CommandLine command_line = velkaro::ui::read_command_line(argc, argv);
    if (command_line.exit_status) {
        return *command_line.exit_status;
    }
    velkaro::ui::FontconfigStart fontconfig;
    // Must precede QApplication, which reads the QT_QPA_PLATFORM this may set.
    velkaro::ui::PlatformSetup platform(command_line.platform, command_line.display);
    if (!platform.display_found()) {
        return 1;
    }
    QApplication app(argc, argv);
    platform.release();
    if (const auto status = velkaro::ui::reject_leftover_arguments(QApplication::arguments())) {
        return *status;
    }
    fontconfig.wait();  // the caption font is the first font used
    velkaro::ui::set_up_application();
    velkaro::ui::guard_window_closes();

    velkaro::ui::MainWindow window;
    window.show();
    // On a Wayland desktop this call does not return, so window and app are never destroyed.
    return velkaro::ui::finish_session(QApplication::exec());
}
