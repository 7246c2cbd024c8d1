// SPDX-License-Identifier: MIT
#include "startup/platform.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#if defined(VELKARO_UNIX_DESKTOP) && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// From Qt 6.8 on, a native Wayland window keeps what X gave it on GNOME (doc/desktops.md).
#define VELKARO_NATIVE_WHERE_X_SCALED
#endif

#ifdef VELKARO_UNIX_DESKTOP
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>

#include "startup/environment.h"
#endif

namespace velkaro::ui {
namespace {

void add_problem(std::string& problems, std::string_view problem) {
    if (!problems.empty()) {
        problems += ", and ";
    }
    problems += problem;
}

// The socket Qt's Wayland plugin connects to: WAYLAND_DISPLAY, else wayland-0.
std::string wayland_socket_name(const std::string& wayland_display) {
    return wayland_display.empty() ? std::string("wayland-0") : wayland_display;
}

#ifdef VELKARO_UNIX_DESKTOP

// A server that takes the connection but never answers (stopped, frozen,
// a remote display whose link has gone) counts as not answering after this.
constexpr std::chrono::seconds kAnswerTime{5};

// The same connection Qt's X11 plugin makes, so that a display name it cannot
// parse or a server that refuses us (authorization) count as missing too.
// Keeps the connection in `keep` when it is made. xcb_connect has no time
// limit, so it runs on a thread of its own, left behind when the server does
// not answer in time; it closes the connection if one comes later.
Reach reach_x_server(const std::string& display, std::shared_ptr<void>& keep) {
    struct Attempt {
        std::mutex mutex;
        std::condition_variable done;
        std::shared_ptr<xcb_connection_t> connection;
    };
    const auto attempt = std::make_shared<Attempt>();
    std::thread([attempt, display] {
        std::shared_ptr<xcb_connection_t> connection(xcb_connect(display.c_str(), nullptr),
                                                     xcb_disconnect);
        const std::lock_guard lock(attempt->mutex);
        attempt->connection = std::move(connection);
        attempt->done.notify_one();
    }).detach();
    std::unique_lock lock(attempt->mutex);
    if (!attempt->done.wait_for(lock, kAnswerTime,
                                [&] { return attempt->connection != nullptr; })) {
        return Reach::unreachable;
    }
    const int error = xcb_connection_has_error(attempt->connection.get());
    if (error == 0) {
        keep = attempt->connection;
        return Reach::reachable;
    }
    return error == XCB_CONN_CLOSED_PARSE_ERR ? Reach::malformed : Reach::unreachable;
}

// Connected to the compositor's socket: WAYLAND_DISPLAY as a path, or as a name in
// XDG_RUNTIME_DIR. The socket, or -1 with why there is none in `why` (malformed: a path too long
// for a socket's).
int connect_to_compositor(const std::string& name, Reach& why) {
    why = Reach::unreachable;
    std::string path = name;
    if (path.empty()) {
        return -1;
    }
    if (path.front() != '/') {
        const std::string runtime_dir = environment("XDG_RUNTIME_DIR");
        if (runtime_dir.empty()) {
            return -1;
        }
        path = runtime_dir + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        why = Reach::malformed;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd >= 0 &&
        ::connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket_fd);
        return -1;
    }
    return socket_fd;
}

// The compositor answers when it replies to a wl_display.sync within kAnswerTime: one that takes
// the connection but is stopped or frozen would keep Qt's first round trip waiting for good.
Reach reach_wayland_compositor(const std::string& name) {
    Reach why = Reach::unreachable;
    const int socket_fd = connect_to_compositor(name, why);
    if (socket_fd < 0) {
        return why;
    }
    // wl_display@1.sync(new wl_callback@2): object, message size << 16 | opcode, new id.
    const std::array<std::uint32_t, 3> sync = {1, sizeof(std::uint32_t) * 3 << 16U, 2};
    pollfd reply{.fd = socket_fd, .events = POLLIN, .revents = 0};
    char byte = 0;
    const bool answered =
        ::send(socket_fd, sync.data(), sizeof sync, MSG_NOSIGNAL) == sizeof sync &&
        ::poll(&reply, 1, std::chrono::milliseconds(kAnswerTime).count()) == 1 &&
        ::recv(socket_fd, &byte, 1, 0) == 1;
    ::close(socket_fd);
    return answered ? Reach::reachable : Reach::unreachable;
}

// A connection to the compositor that speaks just enough of the wire protocol to list its
// outputs' current modes: wl_display.get_registry, wl_registry.bind of each wl_output, and
// wl_display.sync to know when the answers are in. Every message is 32-bit words: the object,
// the size in bytes << 16 | the opcode, the arguments; a string is its length with the NUL,
// then its bytes padded to a word.
class OutputLister {
  public:
    // The outputs only refine a choice X would do for: a compositor slower than this to tell
    // them leaves the program on X rather than keep its start waiting.
    static constexpr std::chrono::seconds kOutputsTime{2};

    explicit OutputLister(int socket_fd)
        : socket_fd_(socket_fd), deadline_(std::chrono::steady_clock::now() + kOutputsTime) {}

    std::optional<std::vector<PixelSize>> current_modes() {
        constexpr std::uint32_t display = 1;
        constexpr std::uint32_t registry = 2;
        if (!send({display, 1, registry}) || !round_trip()) {  // get_registry
            return std::nullopt;
        }
        for (const std::uint32_t name : output_names_) {
            const std::uint32_t output = next_id_++;
            outputs_.push_back(output);
            // bind(name, "wl_output", version 1, new id): the string is 10 bytes with its NUL.
            std::uint32_t interface_name[3] = {};
            std::memcpy(interface_name, "wl_output", 10);
            if (!send({registry, 0, name, 10, interface_name[0], interface_name[1],
                       interface_name[2], 1, output})) {
                return std::nullopt;
            }
        }
        if (!round_trip()) {
            return std::nullopt;
        }
        return modes_;
    }

    // The outputs' sizes in the compositor's logical pixels (xdg-output), after current_modes;
    // none where the compositor has no xdg-output.
    std::vector<PixelSize> logical_sizes() {
        if (output_manager_name_ == 0) {
            return {};
        }
        const std::uint32_t manager = next_id_++;
        // bind(name, "zxdg_output_manager_v1", version 1, new id): 23 bytes with the NUL.
        std::uint32_t interface_name[6] = {};
        std::memcpy(interface_name, kOutputManager, sizeof kOutputManager);
        if (!send({2, 0, output_manager_name_, sizeof kOutputManager, interface_name[0],
                   interface_name[1], interface_name[2], interface_name[3], interface_name[4],
                   interface_name[5], 1, manager})) {
            return {};
        }
        for (const std::uint32_t output : outputs_) {
            const std::uint32_t xdg_output = next_id_++;
            xdg_outputs_.push_back(xdg_output);
            if (!send({manager, 1, xdg_output, output})) {  // get_xdg_output
                return {};
            }
        }
        if (!round_trip()) {
            return {};
        }
        return logical_sizes_;
    }

  private:
    // The message's header word for its size is filled in here.
    bool send(std::vector<std::uint32_t> words) {
        words[1] |= static_cast<std::uint32_t>(words.size() * sizeof(std::uint32_t)) << 16U;
        const std::size_t bytes = words.size() * sizeof(std::uint32_t);
        return ::send(socket_fd_, words.data(), bytes, MSG_NOSIGNAL) == static_cast<ssize_t>(bytes);
    }

    // Sends wl_display.sync and reads every event until its callback's done.
    bool round_trip() {
        const std::uint32_t callback = next_id_++;
        if (!send({1, 0, callback})) {
            return false;
        }
        for (;;) {
            while (received_.size() >= 2) {
                const std::uint32_t size = received_[1] >> 16U;
                if (size < 8 || size % 4 != 0) {
                    return false;
                }
                if (received_.size() < size / 4) {
                    break;
                }
                const std::vector<std::uint32_t> message(received_.begin(),
                                                         received_.begin() + size / 4);
                received_.erase(received_.begin(), received_.begin() + size / 4);
                if (message[0] == callback) {
                    return true;
                }
                take(message);
            }
            if (!receive()) {
                return false;
            }
        }
    }

    void take(const std::vector<std::uint32_t>& message) {
        const std::uint32_t object = message[0];
        const std::uint32_t opcode = message[1] & 0xffffU;
        if (object == 2 && opcode == 0 && message.size() >= 5) {  // wl_registry.global
            const std::uint32_t length = message[3];
            const std::size_t string_words = (length + 3) / 4;
            if (length == 10 && message.size() >= 4 + string_words &&
                std::memcmp(&message[4], "wl_output", 10) == 0) {
                output_names_.push_back(message[2]);
            } else if (length == sizeof kOutputManager && message.size() >= 4 + string_words &&
                       std::memcmp(&message[4], kOutputManager, sizeof kOutputManager) == 0) {
                output_manager_name_ = message[2];
            }
        } else if (opcode == 1 && message.size() >= 4 &&
                   std::find(xdg_outputs_.begin(), xdg_outputs_.end(), object) !=
                       xdg_outputs_.end()) {  // zxdg_output_v1.logical_size
            logical_sizes_.push_back({static_cast<int>(message[2]), static_cast<int>(message[3])});
        } else if (opcode == 1 && message.size() >= 6 &&
                   std::find(outputs_.begin(), outputs_.end(), object) != outputs_.end() &&
                   (message[2] & 1U) != 0) {  // wl_output.mode, the current one
            modes_.push_back({static_cast<int>(message[3]), static_cast<int>(message[4])});
        }
    }

    bool receive() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        pollfd ready{.fd = socket_fd_, .events = POLLIN, .revents = 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) != 1) {
            return false;
        }
        // Whole words only: a partial one waits in `partial_` for the rest.
        std::array<char, 4096> buffer{};
        const ssize_t got = ::recv(socket_fd_, buffer.data(), buffer.size(), 0);
        if (got <= 0) {
            return false;
        }
        partial_.append(buffer.data(), static_cast<std::size_t>(got));
        const std::size_t words = partial_.size() / 4;
        const std::size_t old = received_.size();
        received_.resize(old + words);
        std::memcpy(&received_[old], partial_.data(), words * 4);
        partial_.erase(0, words * 4);
        return true;
    }

    static constexpr char kOutputManager[] = "zxdg_output_manager_v1";

    int socket_fd_;
    std::chrono::steady_clock::time_point deadline_;
    std::uint32_t next_id_ = 3;
    std::vector<std::uint32_t> received_;
    std::string partial_;
    std::vector<std::uint32_t> output_names_;
    std::vector<std::uint32_t> outputs_;
    std::vector<PixelSize> modes_;
    std::uint32_t output_manager_name_ = 0;
    std::vector<std::uint32_t> xdg_outputs_;
    std::vector<PixelSize> logical_sizes_;
};

struct OutputSizes {
    std::vector<PixelSize> modes;
    std::vector<PixelSize> logical;  // empty unless asked for
};

// The outputs' current modes as the compositor at `path` tells them, and with `logical` their
// logical sizes; none when it does not.
OutputSizes list_output_sizes(const std::string& name, bool logical) {
    Reach why = Reach::unreachable;
    const int socket_fd = connect_to_compositor(name, why);
    if (socket_fd < 0) {
        return {};
    }
    OutputSizes sizes;
    OutputLister lister(socket_fd);
    sizes.modes = lister.current_modes().value_or(std::vector<PixelSize>{});
    if (logical && !sizes.modes.empty()) {
        sizes.logical = lister.logical_sizes();
    }
    ::close(socket_fd);
    return sizes;
}

#ifdef VELKARO_NATIVE_WHERE_X_SCALED
PixelSize x_screen_size(const std::shared_ptr<void>& connection) {
    if (connection == nullptr) {
        return {};
    }
    const xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(static_cast<xcb_connection_t*>(connection.get())))
            .data;
    return screen == nullptr ? PixelSize{}
                             : PixelSize{screen->width_in_pixels, screen->height_in_pixels};
}
#endif

#endif

// Asks the X server at the session's display; when it does not answer, adds why.
bool x_answers(const Session& session, std::string& problems) {
    switch (session.reach_x()) {
        case Reach::reachable:
            return true;
        case Reach::malformed:
            add_problem(problems, "DISPLAY=" + session.display + " is not a display name");
            break;
        case Reach::unreachable:
            add_problem(problems, "no X server answers at DISPLAY=" + session.display);
            break;
    }
    return false;
}

// Asks the Wayland compositor; when it does not answer, adds why.
bool wayland_answers(const Session& session, std::string& problems) {
    if (session.reach_wayland() == Reach::reachable) {
        return true;
    }
    add_problem(problems, "no Wayland compositor answers at WAYLAND_DISPLAY=" +
                              wayland_socket_name(session.wayland_display));
    return false;
}

// Qt aborts when the first platform of the request it can load finds no
// server, so one that needs a server is asked first and, when it does not
// answer, the next one named is tried, as Qt tries them.
PlatformChoice requested_server(const Session& session, const std::vector<std::string>& names,
                                const std::vector<std::string>& plugins) {
    std::string problems;
    for (const std::string& name : names) {
        if (std::find(plugins.begin(), plugins.end(), name) == plugins.end()) {
            continue;
        }
        if (name == "xcb") {
            if (session.display.empty()) {
                add_problem(problems, "DISPLAY is unset");
                continue;
            }
            if (x_answers(session, problems)) {
                return {};
            }
        } else if (name.rfind("wayland", 0) == 0) {
            if (wayland_answers(session, problems)) {
                return {};
            }
        } else {
            return {};  // needs no server of ours to ask
        }
    }
    return {.platform = {}, .problem = "cannot open a display: " + problems};
}

}  // namespace

std::vector<std::string> requested_platforms(std::string_view request) {
    std::vector<std::string> names;
    while (!request.empty()) {
        const std::string_view entry = request.substr(0, request.find(';'));
        request.remove_prefix(std::min(request.size(), entry.size() + 1));
        std::string name(entry.substr(0, entry.find(':')));
        if (name.empty()) {
            continue;
        }
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<PixelSize> wayland_output_modes(const std::string& socket_name) {
#ifdef VELKARO_UNIX_DESKTOP
    return list_output_sizes(socket_name, false).modes;
#else
    static_cast<void>(socket_name);
    return {};
#endif
}

double output_scale(const std::vector<PixelSize>& modes, const std::vector<PixelSize>& logical) {
    if (modes.empty() || modes.size() != logical.size()) {
        return 0;
    }
    double scale = 0;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (logical[i].width <= 0) {
            return 0;
        }
        const double own = static_cast<double>(modes[i].width) / logical[i].width;
        if (scale != 0 && std::abs(own - scale) > 1e-9) {
            return 0;
        }
        scale = own;
    }
    return scale;
}

double wayland_output_scale(const std::string& socket_name) {
#ifdef VELKARO_UNIX_DESKTOP
    const OutputSizes sizes = list_output_sizes(socket_name, true);
    return output_scale(sizes.modes, sizes.logical);
#else
    static_cast<void>(socket_name);
    return 0;
#endif
}

bool fewer_x_pixels(PixelSize x_screen, const std::vector<PixelSize>& outputs) {
    const auto area = [](PixelSize size) {
        return static_cast<long long>(std::max(size.width, 0)) * std::max(size.height, 0);
    };
    long long output_area = 0;
    for (const PixelSize output : outputs) {
        output_area += area(output);
    }
    // Outputs side by side span an X screen at least as large: with no scaling, never fewer.
    return area(x_screen) > 0 && area(x_screen) < output_area;
}

PlatformChoice choose_platform(const Session& session) {
    if (!session.platform_request.empty()) {
        const std::vector<std::string> names = requested_platforms(session.platform_request);
        std::vector<std::string> plugins = session.platform_plugins();
        const bool known = std::any_of(names.begin(), names.end(), [&](const std::string& name) {
            return std::find(plugins.begin(), plugins.end(), name) != plugins.end();
        });
        // With no plugin found where they are looked for, Qt may know better.
        if (plugins.empty()) {
            return {};
        }
        if (known) {
            return requested_server(session, names, plugins);
        }
        std::sort(plugins.begin(), plugins.end());
        std::string problem = "unknown platform '" + session.platform_request + "'; this build has";
        for (const std::string& plugin : plugins) {
            problem += (&plugin == plugins.data() ? " " : ", ") + plugin;
        }
        return {.platform = {}, .problem = problem};
    }
    if (session.display.empty() && session.wayland_display.empty()) {
        return {.platform = {},
                .problem = "cannot open a display: DISPLAY and WAYLAND_DISPLAY are unset"};
    }
    std::string problems;
    if (!session.display.empty() && x_answers(session, problems)) {
        // The compositor's own surfaces are drawn at the screen's scale; X's would be blurred.
        if (!session.wayland_display.empty() && session.x_scaled_up && session.x_scaled_up()) {
            return {.platform = "wayland", .problem = {}};
        }
        return {.platform = "xcb", .problem = {}};
    }
    if (!session.wayland_display.empty() && wayland_answers(session, problems)) {
        return {.platform = "wayland", .problem = {}};
    }
    return {.platform = {}, .problem = "cannot open a display: " + problems};
}

std::vector<std::string> platform_plugins() {
    QStringList folders;
    const auto add_folders = [&folders](const QString& list, const QString& below) {
        for (const QString& folder : list.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
            folders.append(folder + below);
        }
    };
    add_folders(qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"), QString());
    add_folders(qEnvironmentVariable("QT_PLUGIN_PATH"), QStringLiteral("/platforms"));
    folders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    // And beside the program, where a bundled Qt keeps them.
    folders.append(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                   QStringLiteral("/platforms"));
    std::vector<std::string> keys;
    const auto add_keys = [&keys](const QJsonObject& plugin) {
        if (plugin.value(QStringLiteral("IID")).toString() !=
            QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3")) {
            return;
        }
        const QJsonArray plugin_keys = plugin.value(QStringLiteral("MetaData"))
                                           .toObject()
                                           .value(QStringLiteral("Keys"))
                                           .toArray();
        for (const auto& key : plugin_keys) {
            std::string name = key.toString().toLower().toStdString();
            if (std::find(keys.begin(), keys.end(), name) == keys.end()) {
                keys.push_back(std::move(name));
            }
        }
    };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            // Reads the plugin's metadata from the file; nothing is loaded.
            add_keys(QPluginLoader(dir.filePath(file)).metaData());
        }
    }
    for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
        add_keys(plugin.metaData());
    }
    return keys;
}

void PlatformSetup::tell_problem() const {
    std::fprintf(stderr, "velkaro: %s\n", problem_.c_str());
}

PlatformSetup::PlatformSetup(const std::optional<std::string>& platform_argument,
                             const std::string& display_argument) {
#ifdef VELKARO_UNIX_DESKTOP
    Session session;
    // As the toolkit reads them: -platform before the environment.
    session.platform_request = platform_argument.value_or(environment("QT_QPA_PLATFORM"));
    session.platform_plugins = platform_plugins;
    session.display = display_argument.empty() ? environment("DISPLAY") : display_argument;
    session.wayland_display = environment("WAYLAND_DISPLAY");
    session.reach_x = [this, &session] {
        return reach_x_server(session.display, probe_connection_);
    };
    session.reach_wayland = [&session] {
        return reach_wayland_compositor(wayland_socket_name(session.wayland_display));
    };
#ifdef VELKARO_NATIVE_WHERE_X_SCALED
    session.x_scaled_up = [this, &session] {
        return fewer_x_pixels(x_screen_size(probe_connection_),
                              wayland_output_modes(wayland_socket_name(session.wayland_display)));
    };
#endif
    const PlatformChoice choice = choose_platform(session);
    if (!choice.problem.empty()) {
        problem_ = choice.problem;
        return;
    }
#ifdef VELKARO_NATIVE_WHERE_X_SCALED
    const std::vector<std::string> requested = requested_platforms(session.platform_request);
    if (choice.platform == "wayland" || (choice.platform.empty() && !requested.empty() &&
                                         requested.front().rfind("wayland", 0) == 0)) {
        wayland_scale_ = wayland_output_scale(wayland_socket_name(session.wayland_display));
    }
#endif
    if (!choice.platform.empty()) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(choice.platform));
    }
#else
    // Windows and macOS have one window system, always there.
    static_cast<void>(platform_argument);
    static_cast<void>(display_argument);
#endif
}

}  // namespace velkaro::ui
