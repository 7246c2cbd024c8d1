// SPDX-License-Identifier: MIT
// Every character that a control of the main window shows can be drawn in the font that control
// uses, with the fallbacks that font has on this platform: no box stands in for a character.
#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "ui/application.h"
#include "ui/main_window.h"
#include "ui_driver.h"

using velkaro::testing_support::named;

namespace {

// What `control` shows as text: its caption, its contents, a combo box's list.
QStringList shown_texts(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return {label->text()};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return {button->text()};
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) {
        return {edit->text()};
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        QStringList texts{combo->currentText()};
        for (int i = 0; i < combo->count(); ++i) {
            texts += combo->itemText(i);
        }
        return texts;
    }
    return {};
}

// The characters of `texts` that `font` cannot draw. An '&' marks a mnemonic and is not drawn.
QString missing_characters(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    QString missing;
    for (const QString& text : texts) {
        for (const char32_t c : text.toUcs4()) {
            const QString character = QString::fromUcs4(&c, 1);
            if (c != U'&' && !metrics.inFontUcs4(c) && !missing.contains(character)) {
                missing += character;
            }
        }
    }
    return missing;
}

}  // namespace

class CaptionGlyphsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase() { velkaro::ui::set_up_application(); }

    void everyShownCharacterHasAGlyph_data() {
        QTest::addColumn<QString>("name");
        const velkaro::ui::MainWindow window;
        for (const QWidget* control :
             window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!shown_texts(*control).join(QString()).isEmpty()) {
                QTest::newRow(control->objectName().toUtf8().constData()) << control->objectName();
            }
        }
    }
    void everyShownCharacterHasAGlyph() {
        QFETCH(QString, name);
        velkaro::ui::MainWindow window;
        const QWidget* control = named(window, name.toUtf8().constData());
        QCOMPARE(missing_characters(control->font(), shown_texts(*control)), QString());
    }
};

QTEST_MAIN(CaptionGlyphsTest)
#include "caption_glyphs_test.moc"
