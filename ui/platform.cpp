// SPDX-License-Identifier: MIT
#include "ui/platform.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifdef VELKARO_UNIX_DESKTOP
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstring>
#endif

namespace velkaro::ui {
namespace {

void add_problem(std::string& problems, std::string_view problem) {
    if (!problems.empty()) {
        problems += ", and ";
    }
    problems += problem;
}

#ifdef VELKARO_UNIX_DESKTOP

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The same connection Qt's X11 plugin makes, so that a display name it cannot
// parse or a server that refuses us (authorization) count as missing too.
// Keeps the connection in `keep` when it is made.
Reach reach_x_server(const std::string& display, std::shared_ptr<void>& keep) {
    std::shared_ptr<xcb_connection_t> connection(xcb_connect(display.c_str(), nullptr),
                                                 xcb_disconnect);
    const int error = xcb_connection_has_error(connection.get());
    if (error == 0) {
        keep = connection;
        return Reach::reachable;
    }
    return error == XCB_CONN_CLOSED_PARSE_ERR ? Reach::malformed : Reach::unreachable;
}

// The compositor's socket: WAYLAND_DISPLAY as a path, or as a name in
// XDG_RUNTIME_DIR. Connecting and closing costs the compositor nothing.
Reach reach_wayland_compositor(const std::string& name) {
    std::string path = name;
    if (path.front() != '/') {
        const std::string runtime_dir = environment("XDG_RUNTIME_DIR");
        if (runtime_dir.empty()) {
            return Reach::unreachable;
        }
        path = runtime_dir + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return Reach::malformed;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) {
        return Reach::unreachable;
    }
    const bool connected =
        ::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket_fd);
    return connected ? Reach::reachable : Reach::unreachable;
}

#endif

}  // namespace

PlatformChoice choose_platform(const Session& session) {
    if (session.platform_chosen) {
        return {};
    }
    if (session.display.empty() && session.wayland_display.empty()) {
        return {.platform = {}, .problem = "DISPLAY and WAYLAND_DISPLAY are unset"};
    }
    std::string problems;
    if (!session.display.empty()) {
        switch (session.reach_x()) {
            case Reach::reachable:
                return {.platform = "xcb", .problem = {}};
            case Reach::malformed:
                add_problem(problems, "DISPLAY=" + session.display + " is not a display name");
                break;
            case Reach::unreachable:
                add_problem(problems, "no X server answers at DISPLAY=" + session.display);
                break;
        }
    }
    if (!session.wayland_display.empty()) {
        if (session.reach_wayland() == Reach::reachable) {
            return {.platform = "wayland", .problem = {}};
        }
        add_problem(problems,
                    "no Wayland compositor answers at WAYLAND_DISPLAY=" + session.wayland_display);
    }
    return {.platform = {}, .problem = problems};
}

PlatformSetup::PlatformSetup(bool platform_argument, const std::string& display_argument) {
#ifdef VELKARO_UNIX_DESKTOP
    Session session;
    session.platform_chosen = platform_argument || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    session.display = display_argument.empty() ? environment("DISPLAY") : display_argument;
    session.wayland_display = environment("WAYLAND_DISPLAY");
    session.reach_x = [this, &session] {
        return reach_x_server(session.display, probe_connection_);
    };
    session.reach_wayland = [&session] {
        return reach_wayland_compositor(session.wayland_display);
    };
    const PlatformChoice choice = choose_platform(session);
    if (!choice.problem.empty()) {
        std::fprintf(stderr, "velkaro: cannot open a display: %s\n", choice.problem.c_str());
        display_found_ = false;
        return;
    }
    if (!choice.platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    }
#else
    // Windows and macOS have one window system, always there.
    static_cast<void>(platform_argument);
    static_cast<void>(display_argument);
#endif
}

namespace {

// Ends the process with `status`, without tearing down the windows or the
// connection to the window system: the compositor frees a client's
// resources when its socket closes.
[[noreturn]] void end_process(int status) {
    std::fflush(nullptr);
    std::quick_exit(status);
}

#ifdef VELKARO_UNIX_DESKTOP
bool on_wayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
#endif

// Qt 6.4's Wayland plugin can crash when it hides a window: QWaylandWindow::
// reset() destroys the window's pending frame callback without the lock
// under which the plugin's frame-event thread, receiving it at that moment,
// destroys it too (wl_proxy_unref's assertion, SIGABRT, or "QMutex:
// destroying locked mutex"). Ending the process before the last window is
// hidden leaves nothing to race with.
bool ends_before_hiding() {
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    return on_wayland();
#else
    return false;
#endif
}

// A window that keeps the program running while it is open, as QApplication
// counts them for lastWindowClosed: no popup, tooltip or owned dialog.
bool keeps_program_running(const QWidget& widget) {
    return widget.isWindow() && widget.isVisible() && widget.parentWidget() == nullptr &&
           widget.testAttribute(Qt::WA_QuitOnClose);
}

// Sees every close event before the window takes it; the program's windows
// accept every close. When the one closing is the last that keeps the
// program running, the program ends before the window is hidden.
class LastWindowEnd : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close || !watched->isWidgetType()) {
            return false;
        }
        const auto& closing = static_cast<const QWidget&>(*watched);
        if (!keeps_program_running(closing)) {
            return false;
        }
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool last = std::none_of(windows.begin(), windows.end(), [&](const QWidget* window) {
            return window != &closing && keeps_program_running(*window);
        });
        if (last) {
            end_process(0);
        }
        return false;
    }
};

}  // namespace

void end_before_hiding(int status) {
    if (ends_before_hiding()) {
        end_process(status);
    }
}

void end_at_last_window_close() {
    if (ends_before_hiding()) {
        qApp->installEventFilter(new LastWindowEnd(qApp));
    }
}

// Qt 6.4's Wayland plugin can also hang in the QApplication destructor for
// good: ~QWaylandDisplay waits for its event thread, which sleeps in
// wl_display_read_events and is never woken. Under a headless weston 10, six
// programs at a time, 23 of 1500 shutdowns hung so. When exec() has returned
// every window is closed and the program holds no data, so it ends here
// without tearing the connection down: 0 of 1500 hung. X11 and the other
// platforms keep the ordinary shutdown.
int finish_session(int status) {
#ifdef VELKARO_UNIX_DESKTOP
    if (on_wayland()) {
        end_process(status);
    }
#endif
    return status;
}

}  // namespace velkaro::ui
