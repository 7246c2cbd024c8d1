// SPDX-License-Identifier: MIT
// The result box's tooltip must be readable, at least 7:1 between its text
// and its background as they are drawn: with the platform's own style and
// theme (run under Wine: Windows' visual style with Wine's theme), and with
// tooltip colours that pair badly, as some themes choose them.
#include "qt_workarounds/tooltip_palette.h"
#include "startup/application.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QHash>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QToolTip>

#include <memory>

#include "resources/control_names.h"
#include "ui_driver.h"

using velkaro::testing_support::named;
using velkaro::ui::contrast_ratio;
namespace names = velkaro::ui::names;

namespace {

QWidget* shown_tooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The most common colour inside the frame: the panel behind the text.
QColor background_of(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    QRgb most = 0;
    int count = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > count) {
            most = it.key();
            count = it.value();
        }
    }
    return QColor(most);
}

// The pixel that stands out most from the background: the text's colour
// where a stroke covers a whole pixel.
QColor text_of(const QImage& image, const QColor& background) {
    QColor best = background;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor colour(image.pixel(x, y));
            if (contrast_ratio(colour, background) > contrast_ratio(best, background)) {
                best = colour;
            }
        }
    }
    return best;
}

}  // namespace

VELKARO_QTRY_BEGIN
class TooltipContrastTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() {
        velkaro::ui::set_up_application();
        original_ = QToolTip::palette();
    }
    void cleanup() {
        QToolTip::hideText();
        QTRY_VERIFY(shown_tooltip() == nullptr);
        QToolTip::setPalette(original_);
        window_.reset();
    }

    void resultTooltipIsReadable_data() {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        QTest::newRow("the platform's colours") << QColor() << QColor();
        QTest::newRow("grey on white (Wine's theme)") << QColor(174, 174, 174) << QColor(Qt::white);
        QTest::newRow("dark grey on black") << QColor(60, 60, 60) << QColor(Qt::black);
        QTest::newRow("yellow on white") << QColor(255, 255, 0) << QColor(255, 255, 225);
    }
    void resultTooltipIsReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        if (text.isValid()) {
            QPalette palette = original_;
            palette.setColor(QPalette::All, QPalette::ToolTipText, text);
            palette.setColor(QPalette::All, QPalette::ToolTipBase, base);
            QToolTip::setPalette(palette);
        }
        window_ = std::make_unique<velkaro::ui::MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QTest::mouseClick(named<QPushButton>(*window_, names::query_button), Qt::LeftButton);
        QWidget* box = named(*window_, names::result_box);
        QVERIFY(!box->toolTip().isEmpty());

        const QPoint middle = box->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, box->mapToGlobal(middle));
        QApplication::sendEvent(box, &help);
        QTRY_VERIFY(shown_tooltip() != nullptr);
        QWidget* tooltip = shown_tooltip();
        const QImage image = tooltip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor background = background_of(image);
        const QColor drawn = text_of(image, background);
        const double ratio = contrast_ratio(drawn, background);
        qInfo("style %s: text %s in the palette, drawn %s on %s: %.1f:1",
              qPrintable(tooltip->style()->name()),
              qPrintable(tooltip->palette().color(QPalette::ToolTipText).name()),
              qPrintable(drawn.name()), qPrintable(background.name()), ratio);
        QVERIFY2(ratio >= 7.0, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 1)));
    }

  private:
    std::unique_ptr<velkaro::ui::MainWindow> window_;
    QPalette original_;
};
VELKARO_QTRY_END

QTEST_MAIN(TooltipContrastTest)
#include "tooltip_contrast_test.moc"
