// SPDX-License-Identifier: MIT
// The windows' fixed texts, and the Chinese texts Qt shows in the boxes'
// context menus, are drawn by the program's own caption font, whatever
// fonts the system has.
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QMenu>
#include <QRawFont>

#include <memory>

#include "ui/application.h"
#include "ui/main_window.h"
#include "ui_driver.h"

using velkaro::testing_support::named;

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

}  // namespace

class CaptionFontTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { velkaro::ui::set_up_application(); }
    void init() { window_ = std::make_unique<velkaro::ui::MainWindow>(); }
    void cleanup() { window_.reset(); }

    void fixedTextsUseTheCaptionFont_data() {
        QTest::addColumn<QString>("name");
        for (const char* name : {"Label1", "Label2", "Label3", "Command查询", "Command退出",
                                 "Command应用举例", "TD", "Cdj", "Tgcz"}) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void fixedTextsUseTheCaptionFont() {
        QFETCH(QString, name);
        auto* control = named(*window_, name.toUtf8().constData());
        QCOMPARE(QFontInfo(control->font()).family(), kFamily);
        QString texts = control->property("text").toString();
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts += combo->itemText(i);
            }
        }
        // What the boxes typically hold: numbers, and a unit typed after
        // them, also as a Chinese input method types them, in full width.
        texts += QStringLiteral("0123456789.+-eE mm ０１２３４５６７８９．＋－ｅＥｍ，\u3000");
        QCOMPARE(missing_glyphs(control->font(), texts), QString());
    }

    // A read-only box offers Copy and Select All, each with its shortcut.
    void contextMenusAreChineseInTheCaptionFont() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        auto* tgcz = named<QLineEdit>(*window_, "Tgcz");
        QContextMenuEvent event(QContextMenuEvent::Mouse, tgcz->rect().center(),
                                tgcz->mapToGlobal(tgcz->rect().center()));
        QApplication::sendEvent(tgcz, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QStringList texts;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                texts += action->text();
            }
        }
        QCOMPARE(texts,
                 QStringList({QStringLiteral("复制(&C)\tCtrl+C"), QStringLiteral("全选\tCtrl+A")}));
        QCOMPARE(QFontInfo(menu->font()).family(), kFamily);
        QCOMPARE(missing_glyphs(menu->font(), texts.join(QString())), QString());
        menu->close();
    }

  private:
    std::unique_ptr<velkaro::ui::MainWindow> window_;
};

QTEST_MAIN(CaptionFontTest)
#include "caption_font_test.moc"
