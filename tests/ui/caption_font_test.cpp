// SPDX-License-Identifier: MIT
// Every text the program shows is drawn by its own caption font, whatever
// fonts the system has: the windows' fixed texts, the open list, the Chinese
// texts Qt shows in the boxes' context menus, and the result box's tooltip
// with every kind of explanation the core gives.
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRawFont>
#include <QToolTip>

#include <string>

#include "main_window_fixture.h"
#include "resources/control_names.h"
#include "startup/application.h"
#include "support/explanation_texts.h"
#include "ui_driver.h"
#include "windows/main_window.h"

using velkaro::testing_support::commit_over;
using velkaro::testing_support::MainWindowFixture;
using velkaro::testing_support::named;
namespace names = velkaro::ui::names;
using namespace Qt::StringLiterals;

namespace {

const QString kFamily = QStringLiteral("Velkaro Caption");

// The characters of `text` that `font` has no glyph for. An '&' marks a
// mnemonic and a tab a menu entry's shortcut; neither is drawn.
QString missing_glyphs(const QFont& font, const QString& text) {
    const QRawFont raw = QRawFont::fromFont(font);
    QString missing;
    for (const QChar c : text) {
        if (c != QLatin1Char('&') && c != QLatin1Char('\t') && !raw.supportsCharacter(c)) {
            missing += c;
        }
    }
    return missing;
}

// The tooltip window on screen, if one is.
QWidget* shown_tooltip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

// The pointer comes to rest in the middle of `widget`, which brings up its tooltip.
void hover_over(QWidget* widget) {
    QHelpEvent hover(QEvent::ToolTip, widget->rect().center(),
                     widget->mapToGlobal(widget->rect().center()));
    QApplication::sendEvent(widget, &hover);
}

}  // namespace

VELKARO_QTRY_BEGIN
class CaptionFontTest : public MainWindowFixture {
    Q_OBJECT

  public:
    CaptionFontTest() : MainWindowFixture(Shown::exposed) {}

  private Q_SLOTS:
    void initTestCase() { velkaro::ui::set_up_application(); }
    void cleanup() {
        QToolTip::hideText();
        close_main_window();
    }

    // What is not set for a class is drawn in the default font: no system
    // font is looked up for it. The font covers English, so one instance of
    // it draws the Latin and the Chinese text.
    void captionFontIsTheDefaultAndTheMenusAndTooltipsFont() {
        QVERIFY(QFontDatabase::writingSystems(kFamily).contains(QFontDatabase::Latin));
        QCOMPARE(QFontInfo(QGuiApplication::font()).family(), kFamily);
        QCOMPARE(QFontInfo(QApplication::font("QMenu")).family(), kFamily);
        QCOMPARE(QFontInfo(QToolTip::font()).family(), kFamily);
    }

    // A desktop theme (qt6ct) sets its own application font after start-up
    // and again when its settings change; the menus and tooltips opened
    // after it keep the caption font at its size.
    void themesFontAfterStartUpChangesNothing() {
        const QFont caption = QGuiApplication::font();
        for (const int size : {16, 7}) {
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), size));
            QTRY_COMPARE(QGuiApplication::font(), caption);
            for (const char* kind : {"QMenu", "QTipLabel"}) {
                QCOMPARE(QApplication::font(kind), caption);
            }
            QMenu menu;
            QCOMPARE(menu.font(), caption);
            click_query();
            hover_over(result_box());
            QTRY_VERIFY(shown_tooltip() != nullptr);
            QCOMPARE(shown_tooltip()->font(), caption);
            QCOMPARE(QFontInfo(shown_tooltip()->font()).pixelSize(),
                     QFontInfo(caption).pixelSize());
            QToolTip::hideText();
            QTRY_VERIFY(shown_tooltip() == nullptr);
        }
    }

    void fixedTextsUseTheCaptionFont_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {
                 names::main_parameter_label,
                 names::grade_label,
                 names::result_label,
                 names::query_button,
                 names::exit_button,
                 names::examples_button,
                 names::main_parameter_box,
                 names::grade_box,
                 names::result_box,
             }) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void fixedTextsUseTheCaptionFont() {
        QFETCH(QString, name);
        auto* control = named(*main_window(), name.toUtf8().constData());
        QCOMPARE(QFontInfo(control->font()).family(), kFamily);
        QString texts = control->property("text").toString();
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts += combo->itemText(i);
            }
        }
        // What the boxes typically hold: numbers, and a unit typed after
        // them, also as a Chinese input method types them, in full width
        // and with an ideographic full stop for the decimal point.
        texts += QStringLiteral(
            "0123456789.+-eE mm ０１２３４５６７８９．＋－ｅＥｍ，\u3000\u3002\uff61");
        QCOMPARE(missing_glyphs(control->font(), texts), QString());
    }

    void openListUsesTheCaptionFont() {
        auto* grades = grade_box();
        grades->showPopup();
        QAbstractItemView* list = grades->view();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(QFontInfo(list->font()).family(), kFamily);
        QString texts;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            texts += list->model()->index(row, 0).data().toString();
        }
        QCOMPARE(texts, QStringLiteral("123456789101112"));
        QCOMPARE(missing_glyphs(list->font(), texts), QString());
        grades->hidePopup();
    }

    // A read-only box offers Copy and Select All; the editable ones every entry.
    void contextMenusAreChineseInTheCaptionFont_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("one_entry");
        // clang-format off
        QTest::newRow("result") << QString::fromUtf8(names::result_box) << QStringLiteral("全选\tCtrl+A");
        QTest::newRow("main parameter") << QString::fromUtf8(names::main_parameter_box) << QStringLiteral("粘贴(&P)\tCtrl+V");
        QTest::newRow("grade") << QString::fromUtf8(names::grade_box) << QStringLiteral("粘贴(&P)\tCtrl+V");
        // clang-format on
    }
    void contextMenusAreChineseInTheCaptionFont() {
        QFETCH(QString, name);
        QFETCH(QString, one_entry);
        QWidget* box = named(*main_window(), name.toUtf8().constData());
        if (auto* combo = qobject_cast<QComboBox*>(box)) {
            box = combo->lineEdit();
        }
        QContextMenuEvent event(QContextMenuEvent::Mouse, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts += action->text();
            }
        }
        QVERIFY2(texts.contains(one_entry), qPrintable(texts.join(QLatin1Char('|'))));
        if (name == QString::fromUtf8(names::result_box)) {
            QCOMPARE(texts, QStringList({QStringLiteral("复制(&C)\tCtrl+C"), one_entry}));
        }
        QCOMPARE(QFontInfo(menu->font()).family(), kFamily);
        QCOMPARE(missing_glyphs(menu->font(), texts.join(QString())), QString());
        menu->close();
    }

    // Every kind of explanation the core gives, with every number text it
    // can hold, has its glyphs in the tooltip's font.
    void everyExplanationHasItsGlyphs() {
        const auto explanations = velkaro::testing_support::every_explanation_kind();
        QVERIFY(explanations.size() > 100);
        for (const std::string& explanation : explanations) {
            const QString text = QString::fromStdString(explanation);
            QVERIFY2(missing_glyphs(QToolTip::font(), text).isEmpty(),
                     qPrintable(QStringLiteral("%1 lacks %2")
                                    .arg(text, missing_glyphs(QToolTip::font(), text))));
        }
    }

    // The tooltip as a person brings it up, after queries that end in each
    // kind of outcome: queries are "main parameter/grade", one after another.
    void tooltipShowsEveryKindInTheCaptionFont_data() {
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QString>("tooltip");
        const auto row = [](const char* name, std::initializer_list<QString> queries,
                            const char* tooltip) {
            QTest::newRow(name) << QStringList(queries) << QString::fromUtf8(tooltip);
        };
        row("shown", {u"50/7"_s}, "L = 50 mm（40 < L ≤ 63），7 级：0.012 mm = 12 µm");
        row("out of the table", {u"2000/7"_s}, "L = 2000 mm 不在 0 < L ≤ 1000 mm 之内");
        row("beyond float", {u"1e39/7"_s}, "L = ∞ mm 不在 0 < L ≤ 1000 mm 之内");
        row("no number", {u"abc/7"_s},
            "主参数开头没有数，读作 L = 0 mm，不在 0 < L ≤ 1000 mm 之内");
        row("stale, grade outside", {u"50/7"_s, u"50/13"_s},
            "公差等级 13 不是 1–12 的等级；显示的仍是之前查询的结果");
        row("stale, grade no number", {u"50/7"_s, u"50/七"_s},
            "公差等级不是数字；显示的仍是之前查询的结果");
        row("empty, grade outside", {u"50/13"_s}, "公差等级 13 不是 1–12 的等级，查不到公差值");
        row("empty, grade no number", {u"50/七"_s}, "公差等级不是数字，查不到公差值");
        row("digits unread", {u"40,5/7"_s},
            "主参数只读了“40”，没有读“,5”；L = 40 mm（25 < L ≤ 40），7 级：0.01 mm = 10 µm");
    }
    void tooltipShowsEveryKindInTheCaptionFont() {
        QFETCH(QStringList, queries);
        QFETCH(QString, tooltip);
        for (const QString& query : queries) {
            commit_over(main_parameter_box(), query.section(QLatin1Char('/'), 0, 0));
            commit_over(grade_box()->lineEdit(), query.section(QLatin1Char('/'), 1));
            click_query();
        }
        hover_over(result_box());
        QTRY_VERIFY(shown_tooltip() != nullptr);
        QWidget* shown = shown_tooltip();
        QCOMPARE(shown->property("text").toString(), tooltip);
        QCOMPARE(QFontInfo(shown->font()).family(), kFamily);
        QCOMPARE(missing_glyphs(shown->font(), tooltip), QString());
    }
};
VELKARO_QTRY_END

QTEST_MAIN(CaptionFontTest)
#include "caption_font_test.moc"
