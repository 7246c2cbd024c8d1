// SPDX-License-Identifier: MIT
#include "widgets/number_line_edit.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringView>

#include <string_view>

#include "tolerance/number_span.h"

namespace velkaro::ui {
namespace {

// The texts a keypad's decimal key gives: ".", ",", or the Arabic decimal
// separator.
bool is_keypad_decimal_key(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::KeypadModifier)) {
        return false;
    }
    const QString text = event.text();
    return text == QLatin1String(".") || text == QLatin1String(",") ||
           text == QStringView(u"\u066B");
}

}  // namespace

NumberLineEdit::NumberLineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void NumberLineEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // First the line edit's own handling: it ends an input method's
    // composition, selects a word and arms the triple click.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QString shown = text();
    const QStringView view(shown);
    const auto position = cursorPositionAt(event->position().toPoint());
    if (const auto span =
            number_span(std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())),
                        static_cast<std::size_t>(position))) {
        setSelection(static_cast<int>(span->begin), static_cast<int>(span->end - span->begin));
    }
}

void NumberLineEdit::keyPressEvent(QKeyEvent* event) {
    if (!is_keypad_decimal_key(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QStringLiteral("."),
                    event->isAutoRepeat(), static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&point);
    event->setAccepted(point.isAccepted());
}

}  // namespace velkaro::ui
