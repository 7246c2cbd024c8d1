// SPDX-License-Identifier: MIT
#include "widgets/grade_combo_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <string>

#include "tolerance/number_reader.h"
#include "widgets/number_line_edit.h"

namespace velkaro::ui {

GradeComboBox::GradeComboBox(QWidget* parent) : QComboBox(parent) {
    // A line edit of its own rather than setEditable(true), which would also build the
    // drop-down list at once; this way it is built when first opened.
    setLineEdit(new NumberLineEdit(QString(), this));
    // Enter must not add what was typed, and no completion may change it.
    setInsertPolicy(QComboBox::NoInsert);
#if QT_CONFIG(completer)  // the Windows build's Qt has no completer at all
    setCompleter(nullptr);
#endif
}

void GradeComboBox::set_accessible_text(const QString& name, const QString& description) {
    for (QWidget* named : {static_cast<QWidget*>(this), static_cast<QWidget*>(lineEdit())}) {
        named->setAccessibleName(name);
        named->setAccessibleDescription(description);
    }
}

void GradeComboBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
                select_typed_entry();
            }
            break;
        default:
            break;
    }
    QComboBox::keyPressEvent(event);
}

void GradeComboBox::wheelEvent(QWheelEvent* event) {
    select_typed_entry();
    QComboBox::wheelEvent(event);
}

// The entry whose number equals the typed one, read by the same strict
// reader as the query, becomes the current one; other texts step as before.
void GradeComboBox::select_typed_entry() {
    const auto typed = to_number(currentText().toStdString());
    if (!typed) {
        return;
    }
    for (int index = 0; index < count(); ++index) {
        if (to_number(itemText(index).toStdString()) == typed) {
            if (index != currentIndex()) {
                setCurrentIndex(index);
            }
            return;
        }
    }
}

}  // namespace velkaro::ui
