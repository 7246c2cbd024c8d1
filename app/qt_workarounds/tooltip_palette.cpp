// SPDX-License-Identifier: MIT
// The fault: Qt's Windows styles draw a tooltip's panel from the visual
// style's theme but its text in the palette's ToolTipText, taken from the
// system colours; where the two disagree the text all but vanishes (Wine's
// default theme: grey 166 on white, 2.4:1). Seen with Qt 6.4.2 cross-built
// for Windows, under Wine 8, by reading the drawn tooltip's pixels
// (tooltip_contrast_test, which also plays a theme that pairs them badly);
// not with 6.8.2 under Wine 10, whose vista style sets the text black.
// It mends only what it measures at each show, so it stays for every Qt: a
// style and theme that agree are left as they are.
#include "qt_workarounds/tooltip_palette.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <cmath>

namespace velkaro::ui {
namespace {

constexpr double minimum_contrast = 7.0;

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// A tooltip is a QTipLabel, made anew by QToolTip for each tip; the style
// has set its palette by the time it shows.
class TooltipContrast : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->inherits("QTipLabel")) {
            mend(*static_cast<QWidget*>(object));
        }
        return false;
    }

  private:
    static void mend(QWidget& tooltip) {
        const QColor background = tooltip_background(tooltip);
        if (contrast_ratio(tooltip.palette().color(QPalette::ToolTipText), background) >=
            minimum_contrast) {
            return;
        }
        const QColor text =
            contrast_ratio(Qt::black, background) >= contrast_ratio(Qt::white, background)
                ? QColor(Qt::black)
                : QColor(Qt::white);
        QPalette palette = tooltip.palette();
        for (const auto role : {QPalette::ToolTipText, QPalette::WindowText, QPalette::Text}) {
            palette.setColor(QPalette::All, role, text);
        }
        tooltip.setPalette(palette);
    }
};

}  // namespace

double contrast_ratio(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor tooltip_background(const QWidget& tooltip) {
    // Drawn as the tooltip draws itself, over its palette's base, and read
    // in the middle, away from the frame.
    constexpr int side = 32;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(tooltip.palette().color(QPalette::ToolTipBase));
    QStyleOptionFrame option;
    option.initFrom(&tooltip);
    option.rect = image.rect();
    {
        QPainter painter(&image);
        tooltip.style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, &tooltip);
    }
    return image.pixelColor(side / 2, side / 2);
}

void keep_tooltips_readable() {
    qApp->installEventFilter(new TooltipContrast(qApp));
}

}  // namespace velkaro::ui
