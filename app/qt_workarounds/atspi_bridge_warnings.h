// SPDX-License-Identifier: MIT
#pragma once

namespace velkaro::ui {

// Qt's AT-SPI bridge warns on standard error of what it has handled, none of which a user can
// act on:
// - Qt 6.8 of every event kind a screen reader listens for that the bridge does not know:
//   Orca 48 listens for windows being destroyed, and the program prints
//   `qt.accessibility.atspi: Subscription string not handled: "Window:Destroy:"` as Orca
//   starts. Qt sends no such event, whatever the listener. Seen with Qt 6.8.2 and Orca 48
//   (Debian 13); Qt 6.4.2 logs it at debug level, which is off.
// - Qt 6.8 of a question about an object that is gone (`Could not find accessible on path:
//   "/org/a11y/atspi/accessible/..."`): Orca 48 asks after the examples window as it closes, and
//   the bridge answers with an error, as it should. Seen with Qt 6.8.2 and Orca 48; Qt 6.4.2
//   logs it at debug level.
// - of a key whose question to the accessibility registry got no answer within its 100 ms
//   (`QSpiApplication::keyEventError "org.freedesktop.DBus.Error.NoReply" ...`): the bridge
//   then delivers the keys it held. Seen with Qt 6.4.2 and Orca 43 when keys are typed fast
//   while Orca speaks. The late answer that can follow finds no key left and says so
//   ("notifyKeyboardListenerCallback with no queued key called", read in the bridge's code).
// Measured by tests/system/orca_test.sh, which fails on any line on the program's standard
// error. Only these messages are dropped; every other goes where it went.
void drop_handled_atspi_warnings();

}  // namespace velkaro::ui
