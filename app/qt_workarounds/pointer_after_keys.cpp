// SPDX-License-Identifier: MIT
#include "qt_workarounds/pointer_after_keys.h"

#include <QEvent>

#include <chrono>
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
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && \
    QT_VERSION < QT_VERSION_CHECK(6, 9, 0)
constexpr bool bridge_takes_keys = true;
#else
constexpr bool bridge_takes_keys = false;
#endif

bool PointerAfterKeys::notify(QApplication& application, QObject* receiver, QEvent* event) {
    if constexpr (!bridge_takes_keys) {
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
        (keys_delivered_ < keys_taken_ || !held_.empty())) {
        hold(*window, *event);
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

void PointerAfterKeys::hold(QWindow& window, const QEvent& event) {
    held_.push_back({&window, std::unique_ptr<QEvent>(event.clone()), keys_taken_});
}

// Sent in order, each once the keys before it are in; the keys after it wait in the bridge.
void PointerAfterKeys::send_held() {
    while (!held_.empty() && held_.front().keys_before <= keys_delivered_) {
        Held next = std::move(held_.front());
        held_.pop_front();
        if (next.window != nullptr) {
            QCoreApplication::sendEvent(next.window, next.event.get());
        }
    }
}

}  // namespace velkaro::ui
