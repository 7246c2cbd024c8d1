// SPDX-License-Identifier: MIT
#include "ui/picture_box.h"

#include <QMouseEvent>

namespace velkaro::ui {

// Sets a QLabel up as a framed picture area and turns left double-clicks into a signal.
PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked();
    }
    // Double-clicks of every button get here, after any directly connected slots have run.
    QLabel::mouseDoubleClickEvent(event);
}

}  // namespace velkaro::ui
