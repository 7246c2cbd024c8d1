// SPDX-License-Identifier: MIT
// The light boxes stay readable under a dark colour scheme: the contrast
// between their background and their text, measured from what the widgets
// draw, in every state and in the styles users meet.
#include <QAbstractItemView>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "colour_measure.h"
#include "resources/control_names.h"
#include "ui_driver.h"
#include "windows/main_window.h"

using velkaro::testing_support::measure_text;
using velkaro::testing_support::named;
namespace names = velkaro::ui::names;

namespace {

// qt6ct's "darker" scheme: light text on dark grey, its colours in the
// order of QPalette's roles; disabled text grey.
QPalette darker_scheme() {
    // The index is the role's number, so an entry added or dropped in the middle shifts all those
    // after it. The last colour is half transparent, which is why the loop reads them with
    // fromRgba.
    constexpr std::array<QRgb, 21> kColors = {
        0xffffffff, 0xff424245, 0xff979797, 0xff5e5c5b, 0xff302f2e, 0xff4a4947, 0xffffffff,
        0xffffffff, 0xffffffff, 0xff3d3d3d, 0xff222020, 0xffe7e4e0, 0xff12608a, 0xfff9f9f9,
        0xff0986d3, 0xffa70b06, 0xff5c5b5a, 0xffffffff, 0xff3f3f36, 0xffffffff, 0x80ffffff};
    QPalette palette;
    for (std::size_t role = 0; role < kColors.size(); ++role) {
        palette.setColor(static_cast<QPalette::ColorRole>(role), QColor::fromRgba(kColors[role]));
    }
    // The loop above sets each role for all colour groups, disabled included, so these overrides
    // have to come after it.
    for (const auto role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Disabled, role, QColor::fromRgb(0x808080));
    }
    return palette;
}

// The part of `image` inside `widget`'s frame, where its text is drawn;
// `right` limits it, to a selection's end.
QRect text_area(const QImage& image, int right = -1) {
    constexpr int kFrame = 3;
    QRect area = image.rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
    if (right >= 0) {
        // Taking the smaller edge means `right` can only narrow the area. A value below 3, the
        // left edge, leaves it empty, which measure_text reports as ratio 1 and the test then
        // fails.
        area.setRight(std::min(area.right(), right));
    }
    return area;
}

QImage grab(QWidget* widget) {
    QImage image = widget->grab().toImage();
    // Resets only the ratio and keeps the pixels: a widget 100 wide grabbed at 2x still gives an
    // image 200 wide.
    image.setDevicePixelRatio(1);
    return image;
}

enum class State {
    grade,
    grade_selected,
    grade_disabled,
    list,
    list_highlighted_row,
    result,
    result_selected,
    result_disabled
};

}  // namespace

// Every row sets style and palette anew and builds its own window, so a box disabled or selected
// in one row does not affect the next.
class ColorSchemeTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The palette belongs to the whole application and outlives each row's window, so it is put
    // back once, after the last row.
    void cleanupTestCase() { QApplication::setPalette(QPalette()); }

    void lightBoxesKeepDarkText_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<State>("state");
        const std::array<std::pair<const char*, State>, 8> states = {{
            {"grade", State::grade},
            {"grade, text selected", State::grade_selected},
            {"grade, disabled", State::grade_disabled},
            {"grade list", State::list},
            {"grade list, highlighted row", State::list_highlighted_row},
            {"result", State::result},
            {"result, text selected", State::result_selected},
            {"result, disabled", State::result_disabled},
        }};
        // Two styles by eight states make 16 rows, named like "Fusion: grade, disabled".
        for (const char* style : {"Fusion", "Windows"}) {
            for (const auto& [name, state] : states) {
                QTest::addRow("%s: %s", style, name) << QString::fromLatin1(style) << state;
            }
        }
    }
    void lightBoxesKeepDarkText() {
        QFETCH(QString, style);
        QFETCH(State, state);
        // Style and palette are in place before the window is built, so its boxes are set up under
        // the dark scheme from the start.
        QApplication::setStyle(QStyleFactory::create(style));
        QApplication::setPalette(darker_scheme());
        auto window = std::make_unique<velkaro::ui::MainWindow>();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::mouseClick(named<QPushButton>(*window, names::query_button), Qt::LeftButton);
        auto* cdj = named<QComboBox>(*window, names::grade_box);
        auto* tgcz = named<QLineEdit>(*window, names::result_box);
        // The click on the query button fills the result box. Checking its text here makes sure
        // the result states have glyphs to measure.
        QCOMPARE(tgcz->text(), QStringLiteral("0.012"));

        // Measures only the selected stretch. After selectAll the cursor stands at the text's end,
        // so the area stops one pixel left of its centre: centre x 40 gives a right edge of 39.
        // Without that limit the unselected box beyond the text could be the most common colour
        // and pass for the background.
        const auto selected = [](QLineEdit* edit) {
            edit->setFocus();
            edit->selectAll();
            const QImage image = grab(edit);
            return measure_text(
                image,
                text_area(image,
                          edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x() - 1));
        };
        velkaro::testing_support::TextColours found{};
        switch (state) {
            case State::grade:
                // Only the box's line edit is grabbed, which leaves the drop-down arrow out of the
                // count. The second grab serves just for its size.
                found = measure_text(grab(cdj->lineEdit()), text_area(grab(cdj->lineEdit())));
                break;
            case State::grade_selected:
                found = selected(cdj->lineEdit());
                break;
            case State::grade_disabled:
                // Disabling the combo box disables its line edit too, which is then drawn from the
                // palette's disabled group.
                cdj->setEnabled(false);
                found = measure_text(grab(cdj->lineEdit()), text_area(grab(cdj->lineEdit())));
                break;
            case State::list:
            case State::list_highlighted_row: {
                cdj->showPopup();
                QAbstractItemView* list = cdj->view();
                // The popup is a window of its own, so it has to be waited for separately from the
                // main window.
                QVERIFY(QTest::qWaitForWindowExposed(list->window()));
                // Row 1 stands for a plain row, which holds only while the box's current row is a
                // different one.
                const int row = state == State::list ? 1 : cdj->currentIndex();
                const QModelIndex index = list->model()->index(row, 0);
                QCOMPARE(list->currentIndex().row(), cdj->currentIndex());
                const QImage image = grab(list->viewport());
                // visualRect is in the viewport's coordinates, hence the grab of the viewport
                // rather than the list. Two pixels come off each side, so a row 20 high is
                // measured over 16 and its edges stay out.
                found = measure_text(image, list->visualRect(index).adjusted(2, 2, -2, -2));
                cdj->hidePopup();
                break;
            }
            case State::result:
                found = measure_text(grab(tgcz), text_area(grab(tgcz)));
                break;
            case State::result_selected:
                found = selected(tgcz);
                break;
            case State::result_disabled:
                tgcz->setEnabled(false);
                found = measure_text(grab(tgcz), text_area(grab(tgcz)));
                break;
        }
        // 7:1 is WCAG 2's AAA level for normal text. On failure the message names the text colour
        // first, then the background and the ratio measured.
        QVERIFY2(found.ratio >= 7.0, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                    .arg(QColor::fromRgb(found.text).name(),
                                                         QColor::fromRgb(found.background).name())
                                                    .arg(found.ratio, 0, 'f', 2)));
    }
};

// Widgets need a QApplication, which this macro creates.
QTEST_MAIN(ColorSchemeTest)
#include "colour_scheme_test.moc"
