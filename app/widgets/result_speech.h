// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <functional>

namespace velkaro::ui {

// Makes `change` to `box` (its text, its description) heard by a screen reader at once, the
// user staying where they are. Qt 6.8 announces the box's name, value and description
// (QAccessibleAnnouncementEvent) and the focus stays on the control the user pressed.
// Qt before 6.8 has no announcement, and screen readers speak a change only at the focus
// (seen with Qt 6.4.2 and Orca 43: a query's result was not said): there, while an assistive
// technology listens, the focus moves to `box` before the change, which the screen reader reads
// once the event handler has returned; moved after it, Orca 43 learns of the focus from the
// caret's move and says nothing. Measured by tests/system/orca_test.sh (Orca 43 with Qt 6.4.2 on
// Debian 12, Orca 48 with Qt 6.8.2 on Debian 13, where the focus move leaves a cleared or an
// unchanged result unsaid).
void apply_heard(QWidget& box, const std::function<void()>& change);

}  // namespace velkaro::ui
