// SPDX-License-Identifier: MIT
#include <QApplication>

#include "startup/application.h"
#include "startup/command_line.h"
#include "startup/fontconfig_preload.h"
#include "startup/platform.h"
#include "windows/main_window.h"

// Starts the program in stages, where a bad command line, a missing display or leftover arguments
// each return an exit status before any window exists; past these it waits for the fonts, shows
// the main window and returns the event loop's result.
int main(int argc, char* argv[]) {
    const velkaro::ui::CommandLine command_line = velkaro::ui::read_command_line(argc, argv);
    // Tests whether a status is present, not its value, so a status of 0 ends the program here
    // too.
    if (command_line.exit_status) {
        return *command_line.exit_status;
    }
    velkaro::ui::FontconfigPreload fontconfig;
    velkaro::ui::PlatformSetup platform(command_line.platform, command_line.display);
    if (!platform.display_found()) {
        // A mistyped option is named before the missing display.
        if (const auto status = velkaro::ui::reject_unknown_arguments(argc, argv)) {
            return *status;
        }
        platform.tell_problem();
        return 1;
    }
    velkaro::ui::draw_whole_at_inexact_scales(platform.wayland_scale());
    velkaro::ui::Application app(argc, argv);
    platform.release();
    // QApplication has by now taken out the options it knows, so this check can only follow its
    // construction.
    if (const auto status = velkaro::ui::reject_leftover_arguments(QApplication::arguments())) {
        return *status;
    }
    fontconfig.wait();  // the caption font is the first font used
    velkaro::ui::set_up_application();

    velkaro::ui::MainWindow window;
    window.show();
    fontconfig.load_system_fonts_after_first_paint(window);
    return QApplication::exec();
}
