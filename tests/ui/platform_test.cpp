// SPDX-License-Identifier: MIT
#include "startup/platform.h"

#include <QTest>

using velkaro::ui::choose_platform;
using velkaro::ui::Reach;
using velkaro::ui::Session;

// Checks which platform choose_platform() picks, or which problem it reports, for a given request,
// pair of display settings and state of the two servers. Each row is turned into a Session whose
// callbacks give the row's answers and note that they were called, so no real server is needed.
// The macro lets Reach be the type of a data column.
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
        // Filled only where there is no request. With a request, an empty platform and an empty
        // problem together mean that the request stands.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("problem");
        // Names joined by blanks: "x wayland" means X was asked first, then Wayland. Empty means
        // that neither was asked.
        QTest::addColumn<QString>("asked");  // the servers asked, in order
        constexpr Reach yes = Reach::reachable;
        constexpr Reach no = Reach::unreachable;
        // clang-format off
        QTest::newRow("the user's choice wins, even with nothing to reach") << "offscreen" << "" << no << "" << no << "" << "" << "";
        QTest::newRow("X alone") << "" << ":0" << yes << "" << no << "xcb" << "" << "x";
        // X is tried first and answers, so the compositor is never asked, though it could be
        // reached.
        QTest::newRow("Wayland with XWayland: X") << "" << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x";
        QTest::newRow("Wayland alone") << "" << "" << no << "wayland-0" << yes << "wayland" << "" << "wayland";
        QTest::newRow("Wayland, X server gone") << "" << ":1" << no << "wayland-0" << yes << "wayland" << "" << "x wayland";
        // Without a request, a server whose variable is unset is not asked at all.
        QTest::newRow("nothing set") << "" << "" << no << "" << no << "" << "cannot open a display: DISPLAY and WAYLAND_DISPLAY are unset" << "";
        QTest::newRow("no X server") << "" << ":798" << no << "" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x";
        QTest::newRow("malformed display name") << "" << "nonsense" << Reach::malformed << "" << no << "" << "cannot open a display: DISPLAY=nonsense is not a display name" << "x";
        QTest::newRow("neither answers") << "" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no X server answers at DISPLAY=:798, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9" << "x wayland";
        QTest::newRow("the user's choice with options") << "xcb:nograb" << ":0" << yes << "" << no << "" << "" << "x";
        // The unknown name is passed over and "Wayland" matches whatever its case.
        QTest::newRow("a list: the first known name is enough") << "nonsense;Wayland" << "" << no << "" << yes << "" << "" << "wayland";
        QTest::newRow("the user's X, no X server") << "xcb" << ":798" << no << "wayland-0" << yes << "" << "cannot open a display: no X server answers at DISPLAY=:798" << "x";
        QTest::newRow("the user's X, DISPLAY unset") << "xcb" << "" << no << "" << no << "" << "cannot open a display: DISPLAY is unset" << "";
        // A request for Wayland is tried even with WAYLAND_DISPLAY unset, and the message then
        // names wayland-0. Compare the rows without a request, where an unset variable rules
        // Wayland out.
        QTest::newRow("the user's Wayland, no compositor") << "wayland" << "" << no << "" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-0" << "wayland";
        // X does not answer, but offscreen needs no server, so the list as a whole has no problem.
        QTest::newRow("a list falls back as Qt does") << "xcb;offscreen" << ":798" << no << "" << no << "" << "" << "x";
        // The servers are asked, and named in the message, in the order of the request, here the
        // reverse of the order used without one.
        QTest::newRow("a list of servers, none answers") << "wayland;xcb" << ":798" << no << "wayland-9" << no << "" << "cannot open a display: no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9, and no X server answers at DISPLAY=:798" << "wayland x";
        QTest::newRow("unknown platform") << "nonsense" << ":0" << yes << "" << no << "" << "unknown platform 'nonsense'; this build has offscreen, wayland, xcb" << "";
        // The message quotes the request whole, with its options and its empty item.
        QTest::newRow("a list of unknown names") << "nonsense:a=1;;other" << "" << no << "" << no << "" << "unknown platform 'nonsense:a=1;;other'; this build has offscreen, wayland, xcb" << "";
        QTest::newRow("no name at all") << ":a=1" << "" << no << "" << no << "" << "unknown platform ':a=1'; this build has offscreen, wayland, xcb" << "";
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
        // Declared in this function with the Session, since the callbacks below write to it by
        // reference.
        QStringList servers;
        Session session;
        session.platform_request = request.toStdString();
        // Given in another order than the messages list them: offscreen, wayland, xcb.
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
        const auto choice = choose_platform(session);
        QCOMPARE(QString::fromStdString(choice.platform), platform);
        QCOMPARE(QString::fromStdString(choice.problem), problem);
        // Catches a needless question as well as a wrong order, which the platform and problem
        // alone would not show.
        QCOMPARE(servers.join(QLatin1Char(' ')), asked);
    }
};

// Runs without an application object; making a QGuiApplication would itself load a platform
// plugin.
QTEST_APPLESS_MAIN(PlatformTest)
#include "platform_test.moc"
