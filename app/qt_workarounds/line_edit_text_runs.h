// SPDX-License-Identifier: MIT
// What a screen reader reads of the boxes, where Qt's own reading of a
// line edit makes it drop the last character.
#pragma once

namespace velkaro::ui {

// Gives the program's text boxes an accessible interface of their own, as
// Qt's but for the runs of text attributes. Does nothing with a Qt that
// reports them whole.
void mend_line_edit_accessibility();

}  // namespace velkaro::ui
