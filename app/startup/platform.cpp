// SPDX-License-Identifier: MIT
#include "startup/platform.h"

#include <QGuiApplication>
#include <QtGlobal>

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

// Qt 6.4's Wayland plugin can hang in the QApplication destructor for good: ~QWaylandDisplay
// waits for its event thread, asleep in wl_display_read_events and never woken. Once exec() has
// returned every window is closed and nothing is left to save, so the process ends here and the
// compositor frees the client's resources when its socket closes. Other platforms, and other
// Qt versions until they are found to hang too, keep the ordinary shutdown.
int quick_exit_on_wayland(int status) {
#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::quick_exit(status);
    }
#endif
    return status;
}

}  // namespace velkaro::ui
