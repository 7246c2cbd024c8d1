// SPDX-License-Identifier: MIT
// Form应用举例: the table of typical applications per tolerance grade.
// A double-click on the picture closes it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace velkaro::ui {

class PictureBox;

class ExamplesWindow : public QWidget {
    Q_OBJECT

  public:
    // Top-level and owner-less; deletes itself when closed. Sized for the
    // screen it opens on.
    ExamplesWindow();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // As designed where that fits the screen's available area, frame
    // included; smaller, with the picture scaled down, where it does not.
    void fit_to_screen();

    qreal picture_scale_ = 0;
    qreal picture_ratio_ = 0;

    PictureBox* picture_box_;
    // The native window whose screen changes refit the window.
    QPointer<QWindow> watched_window_;
};

}  // namespace velkaro::ui
