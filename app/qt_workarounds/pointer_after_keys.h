// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <functional>

namespace velkaro::ui {

// Keeps typed keys and the clicks after them in order while an assistive technology listens.
// Qt's AT-SPI bridge (an application event filter) takes every key the window system delivers
// to a window, asks the accessibility registry over D-Bus whether a listener consumes it (an
// asynchronous call, answered in 7 to 88 ms while Orca speaks, 100 ms at most) and posts a copy
// to the window when the answer comes; the window hands the copy to whichever control has the
// focus by then. Clicks are not held, so one that comes meanwhile moves the focus first: "50"
// typed into the main parameter and 查询 clicked at once showed the result for 5 mm, and a
// click into the grade box took the "0". Seen with Qt 6.4.2 and Orca 43 (Debian 12): 9 and 14
// of 20 runs right alone, 4 to 8 and 0 to 3 of 20 with a second session beside it. With Qt 6.8.2
// and Orca 48 (Debian 13) the bridge takes every key all the same (210 in one run of the test), but
// the registry answers before the click comes, and 20 of 20 were right. Measured by
// tests/system/key_order_check.py (run by orca_test.sh), which types and clicks through the X
// server with Orca running, and by tests/ui/pointer_after_keys_test.cpp with a stand-in bridge.
// Called from QApplication::notify(), which runs before every event filter, the bridge's
// included: it counts the keys the bridge takes on their way to a window, holds the pointer
// events (clicks, moves, the wheel, the pointer entering) that come while any is outstanding, and
// sends each, in their order, once the keys taken before it have been delivered, or 250 ms after
// the last key was taken (a key the screen reader consumed is never delivered). Without an
// assistive technology it passes every event straight on.
class PointerAfterKeys {
  public:
    // `listening` tells whether an assistive technology listens (the tests stand one in).
    explicit PointerAfterKeys(bool (*listening)() = &QAccessible::isActive);

    // Delivers `event` to `receiver` through QApplication::notify() of `application`, or holds
    // it for later (and returns true, as an event taken).
    bool notify(QApplication& application, QObject* receiver, QEvent* event);

  private:
    bool deliver_key(QApplication& application, QWindow& window, QEvent* event);
    // Whether it holds `event` (to send it again later): those of a mouse, the wheel and the
    // pointer entering.
    bool hold(QWindow& window, const QEvent& event);
    void send_held();

    bool (*listening_)();
    struct Held {
        QPointer<QWindow> window;
        QEvent::Type type;
        std::function<void(QWindow&)> send;
        long long keys_before;  // the keys taken before it came
    };

    // Keys taken by the bridge, and those of them delivered (or given up on), since the start.
    long long keys_taken_ = 0;
    long long keys_delivered_ = 0;
    // The held pointer events, oldest first.
    std::deque<Held> held_;
    QTimer give_up_;
};

}  // namespace velkaro::ui
