// SPDX-License-Identifier: MIT
// What a user does to the windows, for the Qt tests: find a control by its
// name, replace a box's text by typing or through an input method, click and
// double-click, find the open windows.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Qt 6.8's QTRY_VERIFY and QTRY_COMPARE keep their std::chrono timeout's count, a long, in an int
// inside the macro (QTRY_IMPL in qtestcase.h): -Wconversion at every use, from Qt's own code. Seen
// with Qt 6.8.2 (GCC 14, clang 19), not with 6.4.2, whose build keeps checking the tests' own
// conversions. A test class that uses them stands between these two.
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#define VELKARO_QTRY_BEGIN                                 \
    QT_WARNING_PUSH QT_WARNING_DISABLE_GCC("-Wconversion") \
        QT_WARNING_DISABLE_CLANG("-Wshorten-64-to-32")
#define VELKARO_QTRY_END QT_WARNING_POP
#else
#define VELKARO_QTRY_BEGIN
#define VELKARO_QTRY_END
#endif

namespace velkaro::testing_support {

// The control of `window` named `name` (one of resources/control_names.h); a
// missing one ends the test, naming it, in every build.
template <typename Widget = QWidget>
Widget* named(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromUtf8(name));
    if (widget == nullptr) {
        qFatal("no control named %s", name);
    }
    return widget;
}

// Selects everything in the box and types `text` over it, key by key.
inline void type_over(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// Replaces the box's text as an input method does: the text arrives whole,
// committed, not key by key (full-width digits have no keys of their own).
inline void commit_over(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}

inline void type_over(QComboBox* combo, const QString& text) {
    type_over(combo->lineEdit(), text);
}

// A double-click on the middle of `widget` (or at `at`) as the window system reports one:
// two presses that Qt itself pairs, so the widget sees the first press too.
// `at` is in the widget's coordinates.
inline void double_click(QWidget* widget, QPoint at) {
    QWidget* window = widget->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}
inline void double_click(QWidget* widget) {
    double_click(widget, widget->rect().center());
}

// The named control of `window` that holds the keyboard focus (a combo
// box's inner edit field counts as the combo box).
inline QString focused_control(const QWidget& window) {
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (widget->parentWidget() == &window) {
            return widget->objectName();
        }
    }
    return {};
}

// The top-level windows of type `Window` that are still alive, once those
// closed with Qt::WA_DeleteOnClose have been deleted.
template <typename Window>
QList<Window*> live_windows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget)) {
            found.append(window);
        }
    }
    return found;
}

// Clicks `button` from inside a running event loop: true if the click ends
// the loop, false if it is still running five seconds later.
inline bool click_ends_event_loop(QAbstractButton* button) {
    QEventLoop loop;
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    return loop.exec() == 0;
}

}  // namespace velkaro::testing_support
