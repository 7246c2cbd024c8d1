// SPDX-License-Identifier: MIT
// What a screen reader reads of the boxes, where Qt's own reading of a
// line edit makes it drop the last character.
#pragma once

namespace velkaro::ui {

// Gives the program's text boxes an accessible interface of their own, as
// Qt's but for the runs of text attributes. Qt 6.4's line edits report an
// empty run at every offset, and Orca 43, which reads a line by its runs,
// stops one character short ("0.01" for "0.012"). Does nothing with a Qt
// that reports them whole.
void mend_line_edit_accessibility();

}  // namespace velkaro::ui
