// SPDX-License-Identifier: MIT
// Runs a command on an X display (no window manager needed) and prints three
// figures: milliseconds from its start until its first top-level window is
// mapped, milliseconds until that window's first drawing reaches the server,
// and the command's peak resident memory in KiB, taken when it is ended
// SETTLE milliseconds after that (default 0). Gives up after 60 seconds
// without that drawing.
//   DISPLAY=:N mapwait [-s SETTLE] CMD [ARGS...]
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Windows come and go while they are watched: an InputOnly window (such as
// the one dbus-launch makes) has nothing to damage, and a window can be
// destroyed before its damage is asked for. Neither concerns the window
// being timed, so no X error ends the measurement.
int ignore_error(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int settle_ms = 0;
    if (argc > 2 && std::strcmp(argv[1], "-s") == 0) {
        settle_ms = std::atoi(argv[2]);
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: mapwait [-s SETTLE_MS] CMD [ARGS...]\n");
        return 2;
    }
    // On a busy shared machine the first connection to a new server has
    // been seen to fail now and then: it is tried for five seconds.
    Display* display = XOpenDisplay(nullptr);
    for (int tries = 1; display == nullptr && tries < 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display = XOpenDisplay(nullptr);
    }
    int damage_event = 0;
    int damage_error = 0;
    if (display == nullptr || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
        const char* name = std::getenv("DISPLAY");
        std::fprintf(stderr, "mapwait: cannot open display %s, or it has no DAMAGE extension\n",
                     name != nullptr ? name : "(DISPLAY unset)");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    // Damage is watched from each window's creation, so no drawing is missed.
    Window mapped = None;
    clock::time_point map_time;
    const auto deadline = start + std::chrono::seconds(60);
    for (XEvent event;;) {
        if (XPending(display) == 0) {
            pollfd x_connection{ConnectionNumber(display), POLLIN, 0};
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0 || poll(&x_connection, 1, static_cast<int>(left.count())) == 0) {
                std::fprintf(stderr, "mapwait: no window drawn within 60 seconds\n");
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
                return 1;
            }
        }
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
        } else if (event.type == MapNotify && event.xmap.event == root && mapped == None) {
            mapped = event.xmap.window;
            map_time = clock::now();
        } else if (event.type == damage_event + XDamageNotify && mapped != None &&
                   reinterpret_cast<XDamageNotifyEvent*>(&event)->drawable == mapped) {
            break;
        }
    }
    const auto paint_time = clock::now();
    using ms = std::chrono::duration<double, std::milli>;

    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::printf("%.1f %.1f %ld\n", ms(map_time - start).count(), ms(paint_time - start).count(),
                usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
