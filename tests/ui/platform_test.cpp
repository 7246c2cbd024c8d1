// SPDX-License-Identifier: MIT
#include "startup/platform.h"

#include "qt_workarounds/wayland_inexact_scale.h"

#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>
#endif

using velkaro::ui::choose_platform;
using velkaro::ui::Reach;
using velkaro::ui::Session;

// Checks how a platform is chosen from a request, the display variables and what the servers
// answer, and how outputs' modes and scales are worked out and read from a Wayland socket. The
// choice and arithmetic tests are table-driven: each _data method fills columns that the method of
// the same name fetches by name. The socket tests bind a listener in a temporary directory, mostly
// with a thread playing the compositor, call the code under test on the same path, then join the
// thread and close the listener. Reach is registered as a metatype because it is a column type in
// the choice table.
Q_DECLARE_METATYPE(Reach)

class PlatformTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // An empty platform together with an empty problem means the request stands as the user made
    // it; a nonempty problem is the whole message expected, compared word for word. The reach
    // columns hold what a server would answer, whether or not it is asked.
    void choice_data() {
        QTest::addColumn<QString>("request");  // -platform or QT_QPA_PLATFORM
        QTest::addColumn<QString>("display");
        QTest::addColumn<Reach>("x");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<Reach>("compositor");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("asked");  // the servers asked, in order
        QTest::addColumn<int>("scaled");     // X scaled up: 1, not: 0, not asked: -1
        constexpr Reach yes = Reach::reachable;
        constexpr Reach no = Reach::unreachable;
        // clang-format off
        QTest::newRow("the user's choice wins, even with nothing to reach") << "offscreen" << "" << no << "" << no << "" << "" << "" << -1;
        QTest::newRow("X alone") << "" << ":0" << yes << "" << no << "xcb" << "" << "x" << -1;
        // With -1 the scaling callback is left unset, so this row also covers a session that
        // cannot tell whether X is scaled: X is then kept.
        QTest::newRow("Wayland with XWayland: X") << "" << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x" << -1;
        QTest::newRow("XWayland as sharp as Wayland: X") << "" << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x scaled" << 0;
        // Differs from the row above only in the scaling answer, and that alone turns the choice
        // to Wayland. The compositor is not asked even though it is chosen: WAYLAND_DISPLAY being
        // set is enough here.
        QTest::newRow("XWayland scaled up: Wayland") << "" << ":0" << yes << "wayland-0" << yes << "wayland" << "" << "x scaled" << 1;
        // The callback is there and would answer yes, but without a Wayland display there is
        // nothing to switch to, so "scaled" must be missing from the servers asked.
        QTest::newRow("X alone is never asked about scaling") << "" << ":0" << yes << "" << no << "xcb" << "" << "x" << 1;
        // An explicit xcb is checked for a server that answers but not for sharpness, so the
        // scaling callback stays uncalled even with Wayland at hand.
        QTest::newRow("the user's X, even scaled up") << "xcb" << ":0" << yes << "wayland-0" << yes << "" << "" << "x" << 1;
        QTest::newRow("Wayland alone") << "" << "" << no << "wayland-0" << yes << "wayland" << "" << "wayland" << -1;
        QTest::newRow("Wayland, X server gone") << "" << ":1" << no << "wayland-0" << yes << "wayland" << "" << "x wayland" << -1;
        QTest::newRow("nothing set") << "" << "" << no << "" << no << "" << "cannot open a display: DISPLAY and WAYLAND_DISPLAY are unset" << "" << -1;
        QTest::newRow("no X server") << "" << ":798" << no << "" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x" << -1;
        // A malformed name gets a message of its own, as no server could be looked for under it;
        // "no X server answers" would point the user the wrong way.
        QTest::newRow("malformed display name") << "" << "nonsense" << Reach::malformed << "" << no << "" << "cannot open a display: DISPLAY=nonsense is not a display name" << "x" << -1;
        QTest::newRow("neither answers") << "" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9" << "x wayland" << -1;
        QTest::newRow("the user's choice with options") << "xcb:nograb" << ":0" << yes << "" << no << "" << "" << "x" << -1;
        // Names are matched without regard to case, and the unknown one before the semicolon is no
        // error as long as a known one follows. The compositor is asked although WAYLAND_DISPLAY
        // is empty.
        QTest::newRow("a list: the first known name is enough") << "nonsense;Wayland" << "" << no << "" << yes << "" << "" << "wayland" << -1;
        QTest::newRow("the user's X, no X server") << "xcb" << ":798" << no << "wayland-0" << yes << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x" << -1;
        // An unset DISPLAY is a problem by itself, so X is not asked. Wayland differs, as the next
        // row shows: there an unset variable stands for wayland-0, which is asked and named in the
        // message.
        QTest::newRow("the user's X, DISPLAY unset") << "xcb" << "" << no << "" << no << "" << "cannot open a display: DISPLAY is unset" << "" << -1;
        QTest::newRow("the user's Wayland, no compositor") << "wayland" << "" << no << "" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-0" << "wayland" << -1;
        // offscreen needs no server, so the X server's silence is no problem while the list can
        // still fall back to it.
        QTest::newRow("a list falls back as Qt does") << "xcb;offscreen" << ":798" << no << "" << no << "" << "" << "x" << -1;
        // Both the asking and the two halves of the message follow the list's order, Wayland
        // first, where the row without a request has X first.
        QTest::newRow("a list of servers, none answers") << "wayland;xcb" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9, and no X server answers at DISPLAY=:798" << "wayland x" << -1;
        QTest::newRow("unknown platform") << "nonsense" << ":0" << yes << "" << no << "" << "unknown platform 'nonsense'; this build has offscreen, wayland, xcb" << "" << -1;
        // Options after a colon and empty entries are skipped when looking for a known name, yet
        // the message quotes the request whole.
        QTest::newRow("a list of unknown names") << "nonsense:a=1;;other" << "" << no << "" << no << "" << "unknown platform 'nonsense:a=1;;other'; this build has offscreen, wayland, xcb" << "" << -1;
        QTest::newRow("no name at all") << ":a=1" << "" << no << "" << no << "" << "unknown platform ':a=1'; this build has offscreen, wayland, xcb" << "" << -1;
        // clang-format on
    }
    // A server is asked only when the choice depends on it.
    void choice() {
        QFETCH(QString, request);
        QFETCH(QString, display);
        QFETCH(Reach, x);
        QFETCH(QString, wayland);
        QFETCH(Reach, compositor);
        QFETCH(QString, platform);
        QFETCH(QString, problem);
        QFETCH(QString, asked);
        QFETCH(int, scaled);
        QStringList servers;
        Session session;
        session.platform_request = request.toStdString();
        // Given in another order than the messages list them (offscreen, wayland, xcb), so the
        // expected texts also check that order.
        session.platform_plugins = [] {
            return std::vector<std::string>{"xcb", "wayland", "offscreen"};
        };
        session.display = display.toStdString();
        session.wayland_display = wayland.toStdString();
        // The callbacks record each call before they answer. They capture locals by reference,
        // which holds because the session is used only within this method.
        session.reach_x = [&] {
            servers.append(QStringLiteral("x"));
            return x;
        };
        session.reach_wayland = [&] {
            servers.append(QStringLiteral("wayland"));
            return compositor;
        };
        // With -1 the function stays empty instead of answering no, so the rows with -1 also check
        // that an empty one is coped with.
        if (scaled >= 0) {
            session.x_scaled_up = [&] {
                servers.append(QStringLiteral("scaled"));
                return scaled == 1;
            };
        }
        const auto choice = choose_platform(session);
        QCOMPARE(QString::fromStdString(choice.platform), platform);
        QCOMPARE(QString::fromStdString(choice.problem), problem);
        // Comparing the joined list checks the order, that no server was asked needlessly and that
        // none was asked twice.
        QCOMPARE(servers.join(QLatin1Char(' ')), asked);
    }

    // X screen and output modes in pixels.
    void fewerXPixels_data() {
        QTest::addColumn<QSize>("x_screen");
        QTest::addColumn<QList<QSize>>("outputs");
        QTest::addColumn<bool>("fewer");
        // clang-format off
        QTest::newRow("GNOME's fractional 150 % on 1920 x 1080") << QSize(1280, 720) << QList<QSize>{{1920, 1080}} << true;
        QTest::newRow("GNOME's fractional 200 %") << QSize(960, 540) << QList<QSize>{{1920, 1080}} << true;
        QTest::newRow("KWin, X scaling itself") << QSize(1920, 1080) << QList<QSize>{{1920, 1080}} << false;
        // The X screen is the rectangle around both outputs: 1920 + 1366 = 3286 wide and as high
        // as the taller. Its 3548880 pixels exceed the outputs' 3122688 by the empty strip beside
        // the lower one, which must not count as scaling.
        QTest::newRow("two outputs side by side") << QSize(3286, 1080) << QList<QSize>{{1920, 1080}, {1366, 768}} << false;
        QTest::newRow("two outputs, both at 150 %") << QSize(2560, 720) << QList<QSize>{{1920, 1080}, {1920, 1080}} << true;
        // Without outputs or without an X screen there is nothing to compare, and the answer must
        // be no, so missing information does not pass for scaling.
        QTest::newRow("no output told") << QSize(1280, 720) << QList<QSize>{} << false;
        QTest::newRow("no X screen told") << QSize(0, 0) << QList<QSize>{{1920, 1080}} << false;
        // clang-format on
    }
    void fewerXPixels() {
        QFETCH(QSize, x_screen);
        QFETCH(QList<QSize>, outputs);
        QFETCH(bool, fewer);
        std::vector<velkaro::ui::PixelSize> modes;
        for (const QSize output : outputs) {
            modes.push_back({output.width(), output.height()});
        }
        QCOMPARE(velkaro::ui::fewer_x_pixels({x_screen.width(), x_screen.height()}, modes), fewer);
    }

    // Outputs' modes and logical sizes in pixels; whether the scale is one Qt 6.8 draws at
    // itself or, no whole number of 120ths, at the whole scale above (wayland_inexact_scale).
    void outputScale_data() {
        QTest::addColumn<QList<QSize>>("modes");
        QTest::addColumn<QList<QSize>>("logical");
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("beyond_120ths");
        // clang-format off
        QTest::newRow("GNOME's 125 % on 1920 x 1080") << QList<QSize>{{1920, 1080}} << QList<QSize>{{1536, 864}} << 1.25 << false;
        QTest::newRow("GNOME's 150 %") << QList<QSize>{{1920, 1080}} << QList<QSize>{{1280, 720}} << 1.5 << false;
        // 1920 / 1104 = 40/23, about 1.739; times 120 that is about 208.7, no whole number. The
        // height agrees: 1080 / 621 is 40/23 too.
        QTest::newRow("GNOME's 175 %: 1104 logical pixels, 40/23") << QList<QSize>{{1920, 1080}} << QList<QSize>{{1104, 621}} << 40.0 / 23 << true;
        QTest::newRow("GNOME's 200 %") << QList<QSize>{{1920, 1080}} << QList<QSize>{{960, 540}} << 2.0 << false;
        QTest::newRow("unscaled") << QList<QSize>{{1366, 768}} << QList<QSize>{{1366, 768}} << 1.0 << false;
        QTest::newRow("two outputs at 40/23") << QList<QSize>{{1920, 1080}, {1920, 1200}} << QList<QSize>{{1104, 621}, {1104, 690}} << 40.0 / 23 << true;
        // One output is at 40/23, the other at 1. No single scale describes both, so the result is
        // 0, which stands for no scale told and is not beyond 120ths.
        QTest::newRow("two outputs at other scales") << QList<QSize>{{1920, 1080}, {1920, 1080}} << QList<QSize>{{1104, 621}, {1920, 1080}} << 0.0 << false;
        QTest::newRow("no logical size told (no xdg-output)") << QList<QSize>{{1920, 1080}} << QList<QSize>{} << 0.0 << false;
        // Guards the division: a logical size of 0 must give no scale, not an infinite one.
        QTest::newRow("a logical size of nothing") << QList<QSize>{{1920, 1080}} << QList<QSize>{{0, 0}} << 0.0 << false;
        // clang-format on
    }
    void outputScale() {
        QFETCH(QList<QSize>, modes);
        QFETCH(QList<QSize>, logical);
        QFETCH(double, scale);
        QFETCH(bool, beyond_120ths);
        const auto pixel_sizes = [](const QList<QSize>& sizes) {
            std::vector<velkaro::ui::PixelSize> pixels;
            for (const QSize size : sizes) {
                pixels.push_back({size.width(), size.height()});
            }
            return pixels;
        };
        const double told = velkaro::ui::output_scale(pixel_sizes(modes), pixel_sizes(logical));
        QCOMPARE(told, scale);
        QCOMPARE(velkaro::ui::scale_beyond_120ths(told), beyond_120ths);
    }

#ifdef Q_OS_LINUX
    // A stand-in compositor with two outputs, each with a mode that is not the current one
    // and other events around it, that answers in pieces: first a message's first 6 bytes.
    void outputModesFromTheCompositor() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string path = dir.filePath(QStringLiteral("wayland-test")).toStdString();
        // Listening before the thread starts lets the client connect at once; the connection waits
        // in the queue until the thread accepts it.
        const int listener = listening_socket(path);
        QVERIFY(listener >= 0);
        std::thread compositor([listener] { serve_two_outputs(listener); });
        const std::vector<velkaro::ui::PixelSize> modes = velkaro::ui::wayland_output_modes(path);
        // The thread serves until its read fails, so this returns only once wayland_output_modes
        // has closed its end of the connection.
        compositor.join();
        ::close(listener);
        // One size for each output, in the order announced. The 1024 x 768 mode, sent before the
        // current one, must not turn up.
        QCOMPARE(modes.size(), 2U);
        QCOMPARE(QSize(modes[0].width, modes[0].height), QSize(1920, 1080));
        QCOMPARE(QSize(modes[1].width, modes[1].height), QSize(1366, 768));
    }

    // The scale from the outputs' modes and their logical sizes; none from a compositor without
    // xdg-output.
    void outputScaleFromTheCompositor() {
        for (const bool xdg_output : {true, false}) {
            // A new directory for each round, since bind fails on a path where a socket file
            // already exists.
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const std::string path = dir.filePath(QStringLiteral("wayland-test")).toStdString();
            const int listener = listening_socket(path);
            QVERIFY(listener >= 0);
            std::thread compositor(
                [listener, xdg_output] { serve_two_outputs(listener, xdg_output); });
            const double scale = velkaro::ui::wayland_output_scale(path);
            compositor.join();
            ::close(listener);
            QCOMPARE(scale, xdg_output ? 2.0 : 0.0);
        }
    }

    // One that hangs up, a socket nobody listens on, no name: no modes, at once.
    void noModesWithoutACompositor() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("wayland-test")).toStdString();
        const int listener = listening_socket(path);
        QVERIFY(listener >= 0);
        // Accepts and closes without reading, so the client meets the end of the connection where
        // it expects an answer.
        std::thread compositor([listener] { ::close(::accept(listener, nullptr, nullptr)); });
        const auto start = std::chrono::steady_clock::now();
        QVERIFY(velkaro::ui::wayland_output_modes(path).empty());
        compositor.join();
        ::close(listener);
        // Closing the listener leaves its socket file in place: the path still exists, but
        // connecting to it is refused.
        QVERIFY(velkaro::ui::wayland_output_modes(path).empty());
        QVERIFY(velkaro::ui::wayland_output_modes(std::string()).empty());
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(2));
    }

    // One that takes the connection and never answers: no modes, after a wait of seconds.
    void noModesFromAFrozenCompositor() {
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("wayland-test")).toStdString();
        const int listener = listening_socket(path);
        QVERIFY(listener >= 0);
        const auto start = std::chrono::steady_clock::now();
        // The kernel completes the connection from the listen queue, so connecting succeeds and
        // only the wait for an answer can end the call.
        QVERIFY(velkaro::ui::wayland_output_modes(path).empty());  // queued, never accepted
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(4));
        ::close(listener);
    }

  private:
    using Words = std::vector<std::uint32_t>;

    // Returns a listening descriptor that the caller closes, or -1 with the descriptor already
    // closed. The path must fit into sun_path along with its terminating null, which the + 1
    // copies.
    static int listening_socket(const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 1) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    // OBJECT, OPCODE, ARGUMENTS, with the size in the header; a string as its words.
    static Words message(std::uint32_t object, std::uint32_t opcode, Words arguments) {
        // The size in the upper 16 bits counts bytes and includes the two header words: two
        // arguments give (2 + 2) * 4 = 16, so with opcode 1 the word is 0x00100001. The shift
        // binds tighter than the |.
        Words words{object, opcode | static_cast<std::uint32_t>((arguments.size() + 2) * 4) << 16U};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }
    static Words string_words(const char* text) {
        const std::size_t length = std::strlen(text) + 1;
        // One word for the length, then the text rounded up to whole words; the zero fill is the
        // padding. "Maker" has length 6 with its null, so (6 + 3) / 4 = 2 words of text and 3 in
        // all.
        Words words(1 + (length + 3) / 4, 0);
        words[0] = static_cast<std::uint32_t>(length);
        std::memcpy(&words[1], text, length);
        return words;
    }
    static Words global(std::uint32_t name, const char* interface, std::uint32_t version) {
        Words arguments{name};
        const Words text = string_words(interface);
        arguments.insert(arguments.end(), text.begin(), text.end());
        arguments.push_back(version);
        return message(2, 0, arguments);
    }

    // Reads exactly one request, header first, as only the header tells how much follows. False
    // means the client hung up or a read came up short, and ends the serving loop.
    static bool read_message(int fd, Words& words) {
        std::uint32_t header[2];
        if (::recv(fd, header, sizeof header, MSG_WAITALL) != sizeof header) {
            return false;
        }
        words.assign(header, header + 2);
        // Resizing keeps the header and makes room for the arguments: a size of 12 bytes gives 3
        // words, of which 4 bytes are still to be read. With none left, the second read is
        // skipped.
        words.resize((header[1] >> 16U) / 4);
        const auto rest = static_cast<ssize_t>((words.size() - 2) * 4);
        return rest == 0 ||
               ::recv(fd, &words[2], static_cast<std::size_t>(rest), MSG_WAITALL) == rest;
    }
    static void send_in_pieces(int fd, const Words& words) {
        const auto* bytes = reinterpret_cast<const char*>(words.data());
        ::send(fd, bytes, 6, MSG_NOSIGNAL);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::send(fd, bytes + 6, words.size() * 4 - 6, MSG_NOSIGNAL);
    }

    // wl_output 7 has 1024 x 768 and, current, 1920 x 1080; wl_output 9 1366 x 768, current
    // and preferred.
    // With `xdg_output`, also xdg-output's manager, which gives the outputs' logical sizes: both
    // outputs at a scale of 2.
    static void serve_two_outputs(int listener, bool xdg_output = false) {
        const int fd = ::accept(listener, nullptr, nullptr);
        Words request;
        std::vector<std::uint32_t> bound;
        std::uint32_t manager = 0;
        std::uint32_t first_output = 0;
        // Requests are answered strictly one after another, so the answer to a sync comes after
        // the events of all requests before it.
        while (read_message(fd, request)) {
            const std::uint32_t opcode = request[1] & 0xffffU;
            Words reply;
            const auto add = [&reply](const Words& words) {
                reply.insert(reply.end(), words.begin(), words.end());
            };
            if (request[0] == 1 && opcode == 1) {  // get_registry
                // The compositor and the seat are there to be passed over, and the outputs' names
                // 7 and 9 are neither first nor adjacent, so the client has to go by the
                // interface.
                add(global(1, "wl_compositor", 6));
                add(global(7, "wl_output", 4));
                add(global(8, "wl_seat", 9));
                add(global(9, "wl_output", 3));
                if (xdg_output) {
                    add(global(10, "zxdg_output_manager_v1", 3));
                }
            } else if (request[0] == 2 && opcode == 0 && request[2] == 10) {
                // The new object's id is the last word of a bind. This case has to come before the
                // general bind below, which would answer the manager with an output's events.
                manager = request.back();
            } else if (manager != 0 && request[0] == manager && opcode == 1) {  // get_xdg_output
                // Word 2 is the id of the new xdg_output, word 3 the wl_output it describes; any
                // output but the first bound one counts as the second.
                const bool first = request[3] == first_output;
                add(message(request[2], 0, {0, 0}));  // logical_position
                // Half of each current mode: 1920 x 1080 gives 960 x 540, 1366 x 768 gives 683 x
                // 384.
                add(message(request[2], 1, first ? Words{960, 540} : Words{683, 384}));
                add(message(request[2], 2, {}));          // done
            } else if (request[0] == 2 && opcode == 0) {  // bind: name, interface, version, id
                const std::uint32_t name = request[2];
                // Taken from the end because the interface string between name and id varies in
                // length.
                const std::uint32_t id = request.back();
                if (name == 7) {
                    first_output = id;
                }
                const Words make = string_words("Maker");
                // Position, physical size and subpixel layout, then make and model as strings and
                // the transform. The client has to use the header's size to step over it to the
                // modes.
                Words geometry{0, 0, 300, 200, 0};
                geometry.insert(geometry.end(), make.begin(), make.end());
                geometry.insert(geometry.end(), make.begin(), make.end());
                geometry.push_back(0);
                add(message(id, 0, geometry));
                if (name == 7) {
                    // The first argument holds flags, 1 for current and 2 for preferred, followed
                    // by width, height and refresh rate in mHz. The other output's 3 sets both, so
                    // the current mode must be found by its bit, not by comparing with 1.
                    add(message(id, 1, {0, 1024, 768, 60000}));
                    add(message(id, 1, {1, 1920, 1080, 60000}));
                } else {
                    add(message(id, 1, {3, 1366, 768, 60000}));
                }
            } else if (request[0] == 1 && opcode == 0) {  // sync
                add(message(request[2], 0, {42}));
                add(message(1, 1, {request[2]}));  // delete_id, read with the next answer
            }
            // Binding the manager, like a request not handled above, yields no reply;
            // send_in_pieces needs at least one message, as it takes 6 bytes off the length.
            if (!reply.empty()) {
                send_in_pieces(fd, reply);
            }
        }
        ::close(fd);
    }
#endif
};

// No application object is created, so the tests run without a display or a platform plugin.
QTEST_APPLESS_MAIN(PlatformTest)
#include "platform_test.moc"
