// SPDX-License-Identifier: MIT
#include "startup/platform.h"

#include <QTest>

using velkaro::ui::choose_platform;
using velkaro::ui::Reach;
using velkaro::ui::Session;

Q_DECLARE_METATYPE(Reach)

class PlatformTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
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
        QTest::newRow("Wayland with XWayland: X") << "" << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x" << -1;
        QTest::newRow("XWayland as sharp as Wayland: X") << "" << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x scaled" << 0;
        QTest::newRow("XWayland scaled up: Wayland") << "" << ":0" << yes << "wayland-0" << yes << "wayland" << "" << "x scaled" << 1;
        QTest::newRow("X alone is never asked about scaling") << "" << ":0" << yes << "" << no << "xcb" << "" << "x" << 1;
        QTest::newRow("the user's X, even scaled up") << "xcb" << ":0" << yes << "wayland-0" << yes << "" << "" << "x" << 1;
        QTest::newRow("Wayland alone") << "" << "" << no << "wayland-0" << yes << "wayland" << "" << "wayland" << -1;
        QTest::newRow("Wayland, X server gone") << "" << ":1" << no << "wayland-0" << yes << "wayland" << "" << "x wayland" << -1;
        QTest::newRow("nothing set") << "" << "" << no << "" << no << "" << "cannot open a display: DISPLAY and WAYLAND_DISPLAY are unset" << "" << -1;
        QTest::newRow("no X server") << "" << ":798" << no << "" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x" << -1;
        QTest::newRow("malformed display name") << "" << "nonsense" << Reach::malformed << "" << no << "" << "cannot open a display: DISPLAY=nonsense is not a display name" << "x" << -1;
        QTest::newRow("neither answers") << "" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9" << "x wayland" << -1;
        QTest::newRow("the user's choice with options") << "xcb:nograb" << ":0" << yes << "" << no << "" << "" << "x" << -1;
        QTest::newRow("a list: the first known name is enough") << "nonsense;Wayland" << "" << no << "" << yes << "" << "" << "wayland" << -1;
        QTest::newRow("the user's X, no X server") << "xcb" << ":798" << no << "wayland-0" << yes << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x" << -1;
        QTest::newRow("the user's X, DISPLAY unset") << "xcb" << "" << no << "" << no << "" << "cannot open a display: DISPLAY is unset" << "" << -1;
        QTest::newRow("the user's Wayland, no compositor") << "wayland" << "" << no << "" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-0" << "wayland" << -1;
        QTest::newRow("a list falls back as Qt does") << "xcb;offscreen" << ":798" << no << "" << no << "" << "" << "x" << -1;
        QTest::newRow("a list of servers, none answers") << "wayland;xcb" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9, and no X server answers at DISPLAY=:798" << "wayland x" << -1;
        QTest::newRow("unknown platform") << "nonsense" << ":0" << yes << "" << no << "" << "unknown platform 'nonsense'; this build has offscreen, wayland, xcb" << "" << -1;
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
        session.platform_plugins = [] {
            return std::vector<std::string>{"xcb", "wayland", "offscreen"};
        };
        session.display = display.toStdString();
        session.wayland_display = wayland.toStdString();
        session.reach_x = [&] {
            servers.append(QStringLiteral("x"));
            return x;
        };
        session.reach_wayland = [&] {
            servers.append(QStringLiteral("wayland"));
            return compositor;
        };
        if (scaled >= 0) {
            session.x_scaled_up = [&] {
                servers.append(QStringLiteral("scaled"));
                return scaled == 1;
            };
        }
        const auto choice = choose_platform(session);
        QCOMPARE(QString::fromStdString(choice.platform), platform);
        QCOMPARE(QString::fromStdString(choice.problem), problem);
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
        QTest::newRow("two outputs side by side") << QSize(3286, 1080) << QList<QSize>{{1920, 1080}, {1366, 768}} << false;
        QTest::newRow("two outputs, both at 150 %") << QSize(2560, 720) << QList<QSize>{{1920, 1080}, {1920, 1080}} << true;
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
};

QTEST_APPLESS_MAIN(PlatformTest)
#include "platform_test.moc"
