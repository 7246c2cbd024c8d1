// SPDX-License-Identifier: MIT
#include "qt_workarounds/pointer_after_keys.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace velkaro::ui {
namespace {

using namespace std::chrono_literals;

// How long a key's copy is looked for. The bridge answers within its D-Bus call's 100 ms unless
// the event loop was busy; a consumed key kept longer could be taken for the same key typed later.
constexpr std::chrono::milliseconds forget_after = 1s;

bool is_key(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

// What the bridge's copy of a key keeps of it.
bool same_key(const QKeyEvent& taken, const QKeyEvent& copy) {
    return taken.type() == copy.type() && taken.key() == copy.key() &&
           taken.modifiers() == copy.modifiers() &&
           taken.nativeScanCode() == copy.nativeScanCode() &&
           taken.nativeVirtualKey() == copy.nativeVirtualKey() && taken.text() == copy.text() &&
           taken.isAutoRepeat() == copy.isAutoRepeat();
}

// Whether a filter let `event` through to the object it is installed on.
class Arrival : public QObject {
  public:
    explicit Arrival(const QEvent* event) : event_(event) {}
    [[nodiscard]] bool seen() const { return seen_; }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        seen_ = seen_ || event == event_;
        return false;
    }

  private:
    const QEvent* event_;
    bool seen_ = false;
};

// What sends a mouse, wheel, enter or leave event again, later; empty for another kind. The event
// is made anew as it is sent, not copied now: an event shares its point with the pointing device,
// which Qt moves on with each event that follows.
std::function<void(QWindow&)> resender(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto& mouse = static_cast<const QMouseEvent&>(event);
            return
                [type = mouse.type(), position = mouse.position(),
                 scene_position = mouse.scenePosition(), global_position = mouse.globalPosition(),
                 button = mouse.button(), buttons = mouse.buttons(), modifiers = mouse.modifiers(),
                 device = mouse.pointingDevice(), timestamp = mouse.timestamp()](QWindow& window) {
                    QMouseEvent again(type, position, scene_position, global_position, button,
                                      buttons, modifiers, device);
                    again.setTimestamp(timestamp);
                    QCoreApplication::sendEvent(&window, &again);
                };
        }
        case QEvent::Wheel: {
            const auto& wheel = static_cast<const QWheelEvent&>(event);
            return
                [position = wheel.position(), global_position = wheel.globalPosition(),
                 pixels = wheel.pixelDelta(), angle = wheel.angleDelta(), buttons = wheel.buttons(),
                 modifiers = wheel.modifiers(), phase = wheel.phase(), inverted = wheel.inverted(),
                 source = wheel.source(), device = wheel.pointingDevice(),
                 timestamp = wheel.timestamp()](QWindow& window) {
                    QWheelEvent again(position, global_position, pixels, angle, buttons, modifiers,
                                      phase, inverted, source, device);
                    again.setTimestamp(timestamp);
                    QCoreApplication::sendEvent(&window, &again);
                };
        }
        case QEvent::Enter: {
            const auto& enter = static_cast<const QEnterEvent&>(event);
            return [position = enter.position(), scene_position = enter.scenePosition(),
                    global_position = enter.globalPosition(),
                    device = enter.pointingDevice()](QWindow& window) {
                QEnterEvent again(position, scene_position, global_position, device);
                QCoreApplication::sendEvent(&window, &again);
            };
        }
        case QEvent::Leave:
            return [](QWindow& window) {
                QEvent again(QEvent::Leave);
                QCoreApplication::sendEvent(&window, &again);
            };
        default:
            return {};
    }
}

}  // namespace

PointerAfterKeys::PointerAfterKeys(bool (*listening)()) : listening_(listening) {
    send_next_.setSingleShot(true);
    send_next_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&send_next_, &QTimer::timeout, [this] { send_held(); });
}

// The bridge is Linux's AT-SPI one; seen and measured with Qt 6.4.2 and 6.8.2.
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 8, 2)
constexpr bool bridge_takes_keys = true;
#else
constexpr bool bridge_takes_keys = false;
#endif

bool PointerAfterKeys::notify(QApplication& application, QObject* receiver, QEvent* event) {
    if constexpr (!bridge_takes_keys) {
        return application.QApplication::notify(receiver, event);
    }
    if (!is_key(*event) && !event->isPointerEvent() && event->type() != QEvent::Leave) {
        return application.QApplication::notify(receiver, event);
    }
    auto* window = qobject_cast<QWindow*>(receiver);
    if (window == nullptr || (!listening_() && held_.empty())) {
        return application.QApplication::notify(receiver, event);
    }
    if (is_key(*event)) {
        return deliver_key(application, *window, event);
    }
    const bool keys_unanswered = keys_answered_ < keys_taken_ && !last_key_given_up_.hasExpired();
    if (event->spontaneous() && (keys_unanswered || !held_.empty()) && hold(*window, *event)) {
        return true;
    }
    return application.QApplication::notify(receiver, event);
}

bool PointerAfterKeys::deliver_key(QApplication& application, QWindow& window, QEvent* event) {
    if (!event->spontaneous()) {
        // The bridge's copy of a key it took, posted once the registry answered. The timer is
        // aimed first: the key's handler may run an event loop, in which it sends what waited.
        const bool answered = answer(static_cast<const QKeyEvent&>(*event));
        if (answered) {
            aim_timer();
        }
        const bool result = application.QApplication::notify(&window, event);
        if (answered) {
            send_held();
        }
        return result;
    }
    QPointer<QWindow> guard(&window);
    Arrival arrival(event);
    window.installEventFilter(&arrival);
    const bool result = application.QApplication::notify(&window, event);
    if (guard != nullptr) {
        guard->removeEventFilter(&arrival);
    }
    if (!arrival.seen()) {
        while (!unanswered_.empty() && unanswered_.front().forgotten.hasExpired()) {
            unanswered_.pop_front();
        }
        unanswered_.push_back({++keys_taken_,
                               std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(event)->clone()),
                               QDeadlineTimer(forget_after)});
        last_key_given_up_ = QDeadlineTimer(limit, Qt::PreciseTimer);
    }
    return result;
}

// The oldest key of its kind is the one answered: the bridge answers in order. The keys before
// it with no copy were consumed.
bool PointerAfterKeys::answer(const QKeyEvent& copy) {
    const auto taken = std::find_if(unanswered_.begin(), unanswered_.end(),
                                    [&copy](const Taken& key) { return same_key(*key.key, copy); });
    if (taken == unanswered_.end()) {
        return false;
    }
    keys_answered_ = std::max(keys_answered_, taken->number);
    unanswered_.erase(unanswered_.begin(), std::next(taken));
    return true;
}

bool PointerAfterKeys::hold(QWindow& window, const QEvent& event) {
    std::function<void(QWindow&)> send = resender(event);
    if (!send) {
        return false;
    }
    // The window gives the widgets a double-click's second press as the double-click alone,
    // after it: the press is known by a flag that an event made anew cannot carry, and goes.
    if (event.type() == QEvent::MouseButtonDblClick && !held_.empty() &&
        held_.back().type == QEvent::MouseButtonPress && held_.back().window == &window) {
        held_.pop_back();
    }
    held_.push_back({&window, event.type(), std::move(send), keys_taken_, last_key_given_up_});
    aim_timer();
    return true;
}

bool PointerAfterKeys::due(const Held& held) const {
    return held.keys_before <= keys_answered_ || held.deadline.hasExpired();
}

// Sent in order, each once it is due; the keys after it wait in the bridge.
void PointerAfterKeys::send_held() {
    while (!held_.empty() && due(held_.front())) {
        Held next = std::move(held_.front());
        held_.pop_front();
        // Before it is sent: its handler may run an event loop (QDialog::exec), in which the
        // timer sends the rest.
        aim_timer();
        if (next.window != nullptr) {
            next.send(*next.window);
        }
    }
    aim_timer();
}

// At once for a held event already due, else at its deadline.
void PointerAfterKeys::aim_timer() {
    if (held_.empty()) {
        send_next_.stop();
        return;
    }
    const Held& next = held_.front();
    send_next_.start(due(next) ? 0ms
                               : std::chrono::ceil<std::chrono::milliseconds>(
                                     next.deadline.remainingTimeAsDuration()));
}

}  // namespace velkaro::ui
