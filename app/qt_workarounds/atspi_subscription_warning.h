// SPDX-License-Identifier: MIT
#pragma once

namespace velkaro::ui {

// Qt 6.8's AT-SPI bridge warns, on standard error, of every event kind a screen reader listens
// for that it does not know: Orca 48 listens for windows being destroyed, and the program
// prints `qt.accessibility.atspi: Subscription string not handled: "Window:Destroy:"` while Orca
// runs. Qt sends no such event whatever the listener, so the message says nothing a user can act
// on. Seen with Qt 6.8.2 and Orca 48 (Debian 13; tests/system/orca_test.sh fails on any line on
// standard error); Qt 6.4.2 logs it at debug level, which is off. Only that message of that
// category is dropped; every other goes where it went.
void drop_unhandled_subscription_warning();

}  // namespace velkaro::ui
