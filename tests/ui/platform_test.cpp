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
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("display");
        QTest::addColumn<Reach>("x");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<Reach>("compositor");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("asked");  // the servers asked, in order
        constexpr Reach yes = Reach::reachable;
        constexpr Reach no = Reach::unreachable;
        // clang-format off
        QTest::newRow("the user's choice wins, even with nothing to reach") << true << "" << no << "" << no << "" << "" << "";
        QTest::newRow("X alone") << false << ":0" << yes << "" << no << "xcb" << "" << "x";
        QTest::newRow("Wayland with XWayland: X") << false << ":0" << yes << "wayland-0" << yes << "xcb" << "" << "x";
        QTest::newRow("Wayland alone") << false << "" << no << "wayland-0" << yes << "wayland" << "" << "wayland";
        QTest::newRow("Wayland, X server gone") << false << ":1" << no << "wayland-0" << yes << "wayland" << "" << "x wayland";
        QTest::newRow("nothing set") << false << "" << no << "" << no << "" << "DISPLAY and WAYLAND_DISPLAY are unset" << "";
        QTest::newRow("no X server") << false << ":798" << no << "" << no << "" << "no X server answers at DISPLAY=:798" << "x";
        QTest::newRow("malformed display name") << false << "nonsense" << Reach::malformed << "" << no << "" << "DISPLAY=nonsense is not a display name" << "x";
        QTest::newRow("neither answers") << false << ":798" << no << "wayland-9" << no << "" << "no X server answers at DISPLAY=:798, and no Wayland compositor answers at WAYLAND_DISPLAY=wayland-9" << "x wayland";
        // clang-format on
    }
    // A server is asked only when the choice depends on it.
    void choice() {
        QFETCH(bool, chosen);
        QFETCH(QString, display);
        QFETCH(Reach, x);
        QFETCH(QString, wayland);
        QFETCH(Reach, compositor);
        QFETCH(QString, platform);
        QFETCH(QString, problem);
        QFETCH(QString, asked);
        QStringList servers;
        Session session;
        session.platform_chosen = chosen;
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
        QCOMPARE(servers.join(QLatin1Char(' ')), asked);
    }
};

QTEST_APPLESS_MAIN(PlatformTest)
#include "platform_test.moc"
