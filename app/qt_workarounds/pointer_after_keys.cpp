// SPDX-License-Identifier: MIT
#include "qt_workarounds/pointer_after_keys.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <chrono>
#include <functional>
#include <utility>

namespace velkaro::ui {
namespace {

bool is_key(const QEvent& event) {
    return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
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

// What sends a mouse, wheel or enter event again, later; empty for another kind. The event is
// made anew as it is sent, not copied now: an event shares its point with the pointing device,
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
        default:
            return {};
    }
}

}  // namespace

PointerAfterKeys::PointerAfterKeys(bool (*listening)()) : listening_(listening) {
    using namespace std::chrono_literals;
    give_up_.setSingleShot(true);
    give_up_.setInterval(250ms);
    QObject::connect(&give_up_, &QTimer::timeout, [this] {
        keys_delivered_ = keys_taken_;
        send_held();
    });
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
    if (!is_key(*event) && !event->isPointerEvent()) {
        return application.QApplication::notify(receiver, event);
    }
    auto* window = qobject_cast<QWindow*>(receiver);
    if (window == nullptr || (!listening_() && held_.empty())) {
        return application.QApplication::notify(receiver, event);
    }
    if (is_key(*event)) {
        return deliver_key(application, *window, event);
    }
    if (event->spontaneous() && event->isPointerEvent() &&
        (keys_delivered_ < keys_taken_ || !held_.empty()) && hold(*window, *event)) {
        return true;
    }
    return application.QApplication::notify(receiver, event);
}

bool PointerAfterKeys::deliver_key(QApplication& application, QWindow& window, QEvent* event) {
    if (!event->spontaneous()) {
        // The bridge's copy of a key it took, posted once the registry answered.
        const bool result = application.QApplication::notify(&window, event);
        if (keys_delivered_ < keys_taken_) {
            if (++keys_delivered_ == keys_taken_) {
                give_up_.stop();
            }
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
        ++keys_taken_;
        give_up_.start();
    }
    return result;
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
    held_.push_back({&window, event.type(), std::move(send), keys_taken_});
    return true;
}

// Sent in order, each once the keys before it are in; the keys after it wait in the bridge.
void PointerAfterKeys::send_held() {
    while (!held_.empty() && held_.front().keys_before <= keys_delivered_) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.window != nullptr) {
            next.send(*next.window);
        }
    }
}

}  // namespace velkaro::ui
