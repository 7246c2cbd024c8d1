// SPDX-License-Identifier: MIT
// The command line: --help and --version, which need no display, and the
// toolkit's standard options (-platform, -geometry, -reverse, ...), which
// the QApplication takes. Nothing else.
#pragma once

#include <QStringList>

#include <optional>
#include <string>

namespace velkaro::ui {

struct CommandLine {
    std::optional<int> exit_status;  // set when the program ends at once: help or version printed
    std::optional<std::string> platform;  // -platform NAME
    std::string display;                  // -display NAME, empty when not given
};

// Reads argv before any QApplication exists, so that --help and --version
// work without a display. Prints the help or the version on standard output.
[[nodiscard]] CommandLine read_command_line(int argc, char** argv);

// After the QApplication has taken the toolkit's options: an unknown option
// or an argument left over is an error. Prints it on standard error and
// returns the exit status 1; nullopt when there is nothing left over.
[[nodiscard]] std::optional<int> reject_leftover_arguments(const QStringList& arguments);

// Where no QApplication can be made (no display), the same check against
// the toolkit's standard options, so that a mistyped option is named before
// the missing display. Prints the error and returns 1; nullopt when every
// argument is ours or one of these.
[[nodiscard]] std::optional<int> reject_unknown_arguments(int argc, char** argv);

}  // namespace velkaro::ui
