// SPDX-License-Identifier: MIT
// Where the command line's answers go on Windows. A program built for the
// Windows GUI subsystem starts without a console: from cmd.exe or
// PowerShell it can attach to its parent's, but from Explorer, a shortcut
// or a file dropped on it there is none, and a line on standard error would
// be lost.
#pragma once

#include <QString>

namespace velkaro::ui::windows_console {

enum class Kind { information, error };

// Writes text to the standard handle given to the program (a file or pipe
// it was redirected to) or else to the parent's console; when there is
// neither, shows it in a message box. Returns once the box is closed.
void tell_user(const QString& text, Kind kind);

}  // namespace velkaro::ui::windows_console
