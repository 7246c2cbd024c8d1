// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

namespace velkaro::ui {

// Keeps typed keys and the clicks after them in order while an assistive technology listens.
// Qt's AT-SPI bridge (an application event filter) takes every key the window system delivers
// to a window, asks the accessibility registry over D-Bus whether a listener consumes it (an
// asynchronous call, answered in 7 to 88 ms while Orca speaks, 100 ms at most) and posts a copy
// to the window when the answer comes; the window hands the copy to whichever control has the
// focus by then. Clicks are not held, so one that comes meanwhile moves the focus first: "50"
// typed into the main parameter and 查询 clicked at once showed the result for 5 mm, and a
// click into the grade box took the "0". Seen with Qt 6.4.2 and Orca 43; with Qt 6.8.2 and
// Orca 48 the registry mostly answers before the click, but clicks still come while a key is
// unanswered, where the misorder starts, so the guard keeps 6.8.2. Measured by
// tests/system/key_order_check.py (run by orca_test.sh) and tests/ui/pointer_after_keys_test.cpp;
// the figures are in doc/qt_workarounds.md. Called from QApplication::notify(), which runs before
// every event filter, the bridge's included: it notes each key the bridge takes on its way to a
// window, and holds the pointer events (presses, releases, moves, the wheel, the pointer entering
// and leaving) that come while one of those keys is unanswered, or while others are held, behind
// those, so that their order stays. Each is sent once the copies of the keys taken before it have
// come, and at the latest `limit` after the last of those keys was taken: a key the screen reader
// consumed has no copy, however often it repeats. A copy is known by its key, so that one coming
// after the limit is not counted for a newer key. A timer sends the next held event, also in an
// event loop that the handler of one sent runs (QDialog::exec, QMenu::exec). Without an assistive
// technology it passes every event straight on.
class PointerAfterKeys {
  public:
    // `listening` tells whether an assistive technology listens (the tests stand one in).
    explicit PointerAfterKeys(bool (*listening)() = &QAccessible::isActive);

    // The longest a pointer event is held.
    static constexpr std::chrono::milliseconds limit{250};

    // Delivers `event` to `receiver` through QApplication::notify() of `application`, or holds
    // it for later (and returns true, as an event taken).
    bool notify(QApplication& application, QObject* receiver, QEvent* event);

  private:
    struct Taken {
        long long number;
        std::unique_ptr<QKeyEvent> key;
        QDeadlineTimer forgotten;  // when a copy is no longer looked for
    };
    struct Held {
        QPointer<QWindow> window;
        QEvent::Type type;
        std::function<void(QWindow&)> send;
        long long keys_before;    // the number of the last key taken before it came
        QDeadlineTimer deadline;  // `limit` after that key was taken
    };

    bool deliver_key(QApplication& application, QWindow& window, QEvent* event);
    // Whether `copy` is the bridge's copy of a key taken; then the keys up to it are answered.
    bool answer(const QKeyEvent& copy);
    // Whether it holds `event` (to send it again later): those named above.
    bool hold(QWindow& window, const QEvent& event);
    [[nodiscard]] bool due(const Held& held) const;
    void send_held();
    void aim_timer();

    bool (*listening_)();
    // Keys taken by the bridge since the start, and the last of them answered: by its copy, or
    // by the copy of a later one (the bridge answers in order).
    long long keys_taken_ = 0;
    long long keys_answered_ = 0;
    QDeadlineTimer last_key_given_up_;
    // The keys taken whose copies have not come, oldest first.
    std::deque<Taken> unanswered_;
    // The held pointer events, oldest first.
    std::deque<Held> held_;
    QTimer send_next_;
};

}  // namespace velkaro::ui
