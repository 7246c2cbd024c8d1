// SPDX-License-Identifier: MIT
// What the Wayland mends share: whether they are needed, and the end they give the process.
#pragma once

namespace velkaro::ui {

// Whether the program talks to a Wayland compositor itself; call once the QApplication exists.
[[nodiscard]] bool on_native_wayland();

// Ends the process with `status` at once, without tearing down the windows or the connection to
// the window system: the compositor frees a client's resources when its socket closes.
[[noreturn]] void end_without_teardown(int status);

}  // namespace velkaro::ui
