// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

#include <optional>

namespace velkaro::ui {

// A sunken box that shows a picture unscaled at the top-left of its inner
// area and reports double-clicks that began on it.
class PictureBox : public QLabel {
    Q_OBJECT

  public:
    explicit PictureBox(QWidget* parent = nullptr);

  Q_SIGNALS:
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    // When the last left press on the picture came, in event time.
    std::optional<quint64> left_press_time_;
};

}  // namespace velkaro::ui
