// SPDX-License-Identifier: MIT
#include "widgets/result_speech.h"

#include <QAccessible>

namespace velkaro::ui {

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void apply_heard(QWidget& box, const std::function<void()>& change) {
    change();
    if (!QAccessible::isActive()) {
        return;
    }
    // What a screen reader says at the box: its name, its value and what the value rests on.
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    if (accessible == nullptr) {
        return;
    }
    const QString value = accessible->text(QAccessible::Value);
    const QString description = accessible->text(QAccessible::Description);
    const QString message = value.isEmpty()
                                ? description
                                : QStringLiteral("%1：%2。%3")
                                      .arg(accessible->text(QAccessible::Name), value, description);
    QAccessibleAnnouncementEvent announcement(&box, message);
    // The answer to what the user just asked: said at once, not after what is queued.
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&announcement);
}

#else

void apply_heard(QWidget& box, const std::function<void()>& change) {
    if (QAccessible::isActive()) {
        box.setFocus(Qt::OtherFocusReason);
    }
    change();
}

#endif

}  // namespace velkaro::ui
