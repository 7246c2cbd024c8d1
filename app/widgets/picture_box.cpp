// SPDX-License-Identifier: MIT
#include "widgets/picture_box.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace velkaro::ui {

PictureBox::PictureBox(QWidget* parent) : QLabel(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
    // The window's one control takes the focus, as its tab index says, so
    // that a screen reader reads the picture's name and description as the
    // window opens. A label draws no focus frame: nothing shows it.
    setFocusPolicy(Qt::StrongFocus);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        left_press_time_ = event->timestamp();
    }
    QLabel::mousePressEvent(event);
}

// Qt pairs two presses into a double-click wherever the first one landed: a
// double-click on the button that opens this window would put its second
// press here, on a window that was not there at the first. Only a pair whose
// first press came to the picture, within the double-click time, counts.
void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mouseDoubleClickEvent(event);
        return;
    }
    const auto interval =
        static_cast<quint64>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool began_here = left_press_time_ && event->timestamp() - *left_press_time_ <= interval;
    left_press_time_.reset();
    if (began_here) {
        Q_EMIT doubleClicked();
    } else {
        // The second press of someone else's pair is this box's first.
        mousePressEvent(event);
    }
}

}  // namespace velkaro::ui
