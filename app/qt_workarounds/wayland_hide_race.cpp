// SPDX-License-Identifier: MIT
// The fault: Qt's Wayland plugin can crash when it hides a window.
// QWaylandWindow::reset() destroys the window's pending frame callback
// without the lock under which the plugin's frame-event thread, receiving it
// at that moment, destroys it too (wl_proxy_unref's assertion, SIGABRT, or
// "QMutex: destroying locked mutex"). Seen with Qt 6.4.2 under a headless
// weston 10 with the CPUs loaded, not with 6.8.2 (doc/qt_workarounds.md).
#include "qt_workarounds/wayland_hide_race.h"

#include <QtGlobal>

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION <= QT_VERSION_CHECK(6, 4, 2)
#define VELKARO_WAYLAND_HIDE_RACE
#endif

#ifdef VELKARO_WAYLAND_HIDE_RACE
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "qt_workarounds/wayland.h"
#endif

namespace velkaro::ui {

#ifdef VELKARO_WAYLAND_HIDE_RACE
namespace {

// A window that keeps the program running while it is open, as QApplication
// counts them for lastWindowClosed: no popup, tooltip or owned dialog.
bool keeps_program_running(const QWidget& widget) {
    return widget.isWindow() && widget.isVisible() && widget.parentWidget() == nullptr &&
           widget.testAttribute(Qt::WA_QuitOnClose);
}

// Sees every close event before the window takes it; the program's windows
// accept every close. When the one closing is the last that keeps the
// program running, the program ends before the window is hidden: nothing is
// left to race with. Any other is hidden once no frame callback of its is on
// its way: QWindow delivers an update request only then (at once when none
// was asked for), so the close is held back until one comes. Should none come
// (a compositor that has stopped sending frame callbacks to it), it is hidden
// after kUpdateWait all the same.
class WindowClose : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            return close_held(watched);
        }
        if (event->type() != QEvent::Close || !watched->isWidgetType()) {
            return false;
        }
        auto& closing = static_cast<QWidget&>(*watched);
        if (!keeps_program_running(closing)) {
            return false;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool last = std::none_of(windows.begin(), windows.end(), [&](const QWidget* window) {
            return window != &closing && keeps_program_running(*window);
        });
        if (last) {
            end_without_teardown(0);
        }
        QWindow* window = closing.windowHandle();
        if (&closing == releasing_ || window == nullptr) {
            return false;
        }
        held_.insert(window, &closing);
        window->requestUpdate();
        QTimer::singleShot(kUpdateWait, this, [this, guard = QPointer<QWindow>(window)] {
            if (guard != nullptr) {
                close_held(guard);
            }
        });
        event->ignore();
        return true;
    }

  private:
    static constexpr std::chrono::milliseconds kUpdateWait{250};

    // Closes the window held back for `watched`, if any; true when it did.
    bool close_held(QObject* watched) {
        const auto held = held_.find(watched);
        if (held == held_.end()) {
            return false;
        }
        const QPointer<QWidget> widget = held.value();
        held_.erase(held);
        // The plugin hands a frame callback over while its frame-event thread
        // still holds the window's frame lock, and that lock dies with the
        // window (the examples window is deleted on close). Asking for an
        // update takes the lock, so once that returns the thread has let go.
        static_cast<QWindow*>(watched)->requestUpdate();
        if (widget != nullptr) {
            releasing_ = widget;
            widget->close();
            releasing_ = nullptr;
        }
        return true;  // nothing to draw: the window is hidden
    }

    QHash<QObject*, QPointer<QWidget>> held_;
    QWidget* releasing_ = nullptr;
};

}  // namespace

void guard_window_closes() {
    if (on_native_wayland()) {
        qApp->installEventFilter(new WindowClose(qApp));
    }
}
#else
void guard_window_closes() {}
#endif

}  // namespace velkaro::ui
