// SPDX-License-Identifier: MIT
// The fault: Qt's accessible interface of a QLineEdit reports an empty run
// of text attributes at every offset (QAccessibleLineEdit::attributes), and
// Orca, which reads a line run by run, stops one character short: "0.01"
// for 0.012, also with the text selected. Seen with Qt 6.4.2 and Orca 43, by
// what Orca spoke in the program's Orca test (speech-dispatcher's utterances);
// and with Qt 6.8.2, whose line edit still gives the run (0, 0) at offset 0
// of "0.012" (result_explanation_test without this interface). Qt 6.8.2 also
// reports a read-only line edit as editable; this interface does not.
#include "qt_workarounds/line_edit_text_runs.h"

#include <QtGlobal>

#if QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#endif

namespace velkaro::ui {

#if QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
namespace {

// Qt's line edit interface, through the line edit's public API, with the
// text's one run of (no) attributes reported over the whole text.
class LineEditAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        const QString value = type == QAccessible::Value ? edit()->text() : QString();
        return value.isEmpty() ? QAccessibleWidget::text(type) : value;
    }
    void setText(QAccessible::Text type, const QString& text) override {
        if (type != QAccessible::Value) {
            QAccessibleWidget::setText(type, text);
        } else if (!edit()->isReadOnly()) {
            edit()->setText(text);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = edit()->isReadOnly();
        state.editable = !edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *start = edit()->selectionStart();
            *end = edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            edit()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            edit()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return edit()->text().mid(start, qMax(0, end - start));
    }
    int characterCount() const override { return static_cast<int>(edit()->text().size()); }
    // Where the box draws the character: after its frame and margins, left
    // aligned; the boxes' numbers fit, so the text never scrolls.
    QRect characterRect(int offset) const override {
        const QLineEdit* box = edit();
        const QString shown = box->text();
        if (offset < 0 || offset >= shown.size()) {
            return {};
        }
        const QFontMetrics metrics(box->font());
        const QRect inner = box->contentsRect().marginsRemoved(box->textMargins());
        const int frame =
            box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        constexpr int kLineEditMargin = 2;  // QLineEdit's own, between frame and text
        const int x =
            inner.x() + frame + kLineEditMargin + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(x, inner.y() + (inner.height() - metrics.height()) / 2,
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return local.translated(box->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        edit()->setCursorPosition(end);
        edit()->setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        const int count = characterCount();
        const bool inside = offset >= 0 && offset < count;
        *start = inside ? 0 : offset;
        *end = inside ? count : offset;
        return {};
    }

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        if (!edit()->isReadOnly()) {
            edit()->setText(edit()->text().replace(start, end - start, text));
        }
    }

  private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The program's text boxes, of classes derived from QLineEdit, asked for by their own class name
// (Qt asks each factory for every class of an object, the most derived first); a plain QLineEdit
// keeps Qt's interface.
QAccessibleInterface* line_edit_accessible(const QString& class_name, QObject* object) {
    auto* edit = qobject_cast<QLineEdit*>(object);
    if (edit == nullptr || class_name == QLatin1String("QLineEdit") ||
        class_name != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return new LineEditAccessible(edit);
}

}  // namespace

void mend_line_edit_accessibility() {
    QAccessible::installFactory(line_edit_accessible);
}
#else
void mend_line_edit_accessibility() {}
#endif

}  // namespace velkaro::ui
