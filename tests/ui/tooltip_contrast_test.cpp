// SPDX-License-Identifier: MIT
// The result box's tooltip must be readable, at least 7:1 between its text
// and its background as they are drawn: with the platform's own style and
// theme (run under Wine: Windows' visual style with Wine's theme), and with
// tooltip colours that pair badly, as some themes choose them.
#include "startup/application.h"
#include "windows/main_window.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QPushButton>
#include <QToolTip>

#include <memory>

#include "colour_measure.h"
#include "resources/control_names.h"
#include "ui_driver.h"

using velkaro::testing_support::measure_text;
using velkaro::testing_support::named;
namespace names = velkaro::ui::names;

namespace {

// QToolTip gives no access to its label widget, so the label is found by its class name among the
// top-level windows. The result is null while no tip is visible, which both the test and cleanup()
// poll for.
QWidget* shown_tooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

}  // namespace

VELKARO_QTRY_BEGIN
class TooltipContrastTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The palette is saved after the set-up, so cleanup() puts back the tooltip colours as they
    // stand once the application is configured.
    void initTestCase() {
        velkaro::ui::set_up_application();
        original_ = QToolTip::palette();
    }
    // Runs after each row, also a failed one. Qt may hide a tip with a delay, so this waits until
    // it is gone; otherwise the next row could find and measure the old one.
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
        // By the WCAG formula this pair is only about 2.2:1, so the row needs the tip drawn in
        // other colours than these two.
        QTest::newRow("grey on white (Wine's theme)") << QColor(174, 174, 174) << QColor(Qt::white);
        QTest::newRow("dark grey on black") << QColor(60, 60, 60) << QColor(Qt::black);
        QTest::newRow("yellow on white") << QColor(255, 255, 0) << QColor(255, 255, 225);
    }
    void resultTooltipIsReadable() {
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        // A default QColor is invalid, so the first row skips this and keeps the saved palette.
        if (text.isValid()) {
            QPalette palette = original_;
            palette.setColor(QPalette::All, QPalette::ToolTipText, text);
            palette.setColor(QPalette::All, QPalette::ToolTipBase, base);
            QToolTip::setPalette(palette);
        }
        window_ = std::make_unique<velkaro::ui::MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // The result box has no tooltip until a query has run.
        QTest::mouseClick(named<QPushButton>(*window_, names::query_button), Qt::LeftButton);
        QWidget* box = named(*window_, names::result_box);
        QVERIFY(!box->toolTip().isEmpty());

        const QPoint middle = box->rect().center();
        QHelpEvent help(QEvent::ToolTip, middle, box->mapToGlobal(middle));
        QApplication::sendEvent(box, &help);
        QTRY_VERIFY(shown_tooltip() != nullptr);
        QWidget* tooltip = shown_tooltip();
        const QImage image = tooltip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Inside the frame: the panel behind the text, and the text.
        const auto found = measure_text(image, image.rect().adjusted(2, 2, -2, -2));
        const double ratio = found.ratio;
        // Logged before the check, so a failing row also shows the palette's colour beside the
        // drawn ones.
        qInfo("style %s: text %s in the palette, drawn %s on %s: %.1f:1",
              qPrintable(tooltip->style()->name()),
              qPrintable(tooltip->palette().color(QPalette::ToolTipText).name()),
              qPrintable(QColor(found.text).name()), qPrintable(QColor(found.background).name()),
              ratio);
        // The unrounded ratio is compared: 6.96 fails, although the message prints it as 7.0:1.
        QVERIFY2(ratio >= 7.0, qPrintable(QStringLiteral("%1:1").arg(ratio, 0, 'f', 1)));
    }

  private:
    // A member, so the window outlives the test function and cleanup() can hide the tip first.
    std::unique_ptr<velkaro::ui::MainWindow> window_;
    QPalette original_;
};
VELKARO_QTRY_END

QTEST_MAIN(TooltipContrastTest)
#include "tooltip_contrast_test.moc"
