// SPDX-License-Identifier: MIT
// Form应用举例: the table of typical applications per tolerance grade.
// A double-click on the picture closes it.
#pragma once

#include <QWidget>

namespace velkaro::ui {

class PictureBox;

class ExamplesWindow : public QWidget {
    Q_OBJECT

  public:
    // Top-level and owner-less; deletes itself when closed.
    ExamplesWindow();

  protected:
    bool event(QEvent* event) override;

  private:
    PictureBox* picture_box_;
};

}  // namespace velkaro::ui
