// SPDX-License-Identifier: MIT
// What a screen reader reads of the boxes, where Qt's own reading of a line edit makes it drop
// the last character (line_edit_text_runs.cpp).
#pragma once

namespace velkaro::ui {

// With the Qt versions the fault was seen in, gives the program's text boxes an accessible
// interface of their own, as Qt's but for the runs of text attributes; elsewhere does nothing.
void mend_line_edit_accessibility();

}  // namespace velkaro::ui
