// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

namespace velkaro::ui {

// A sunken box that shows a picture unscaled at the top-left of its inner
// area and reports double-clicks.
class PictureBox : public QLabel {
    Q_OBJECT

  public:
    explicit PictureBox(QWidget* parent = nullptr);

  Q_SIGNALS:
    void doubleClicked();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace velkaro::ui
