// Which window-system platform start-up chooses: X11 wherever an X server answers (through XWayland in a
// Wayland session, whatever asks for Wayland), a clear refusal where none does, and other platforms asked
// for on purpose left alone.
#include "platform/platformchoice.h"

#include <QtTest>

using Action = PlatformChoice::Action;
Q_DECLARE_METATYPE(PlatformChoice::Action)

class TestCorePlatform : public QObject {
    Q_OBJECT
private slots:
    void choosePlatform_data() {
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("xAnswers");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("says"); // parts of the message; none: no message

        QTest::newRow("X11 session") << ""
                                     << ""
                                     << ":0"
                                     << "x11" << true << Action::UseX11 << QStringList{};
        QTest::newRow("Wayland with XWayland") << ""
                                               << "wayland-0"
                                               << ":0"
                                               << "wayland" << true << Action::UseX11 << QStringList{};
        QTest::newRow("xcb asked for") << "xcb"
                                       << "wayland-0"
                                       << ":0"
                                       << "wayland" << true << Action::UseX11 << QStringList{};
        // desktops that export QT_QPA_PLATFORM for every Qt program
        QTest::newRow("wayland asked for")
            << "wayland"
            << "wayland-0"
            << ":0"
            << "wayland" << true << Action::UseX11 << QStringList{"QT_QPA_PLATFORM", "XWayland"};
        QTest::newRow("wayland first in a list")
            << "wayland;xcb"
            << "wayland-0"
            << ":0"
            << "wayland" << true << Action::UseX11 << QStringList{"QT_QPA_PLATFORM"};
        QTest::newRow("wayland-egl") << "wayland-egl"
                                     << "wayland-0"
                                     << ":1"
                                     << "" << true << Action::UseX11 << QStringList{"QT_QPA_PLATFORM"};
        QTest::newRow("offscreen asked for") << "offscreen"
                                             << ""
                                             << ""
                                             << "" << false << Action::LeaveToQt << QStringList{};
        QTest::newRow("vnc with options") << "vnc:size=800x600"
                                          << "wayland-0"
                                          << ""
                                          << "" << false << Action::LeaveToQt << QStringList{};

        QTest::newRow("Wayland without XWayland")
            << ""
            << "wayland-0"
            << ""
            << "wayland" << false << Action::Refuse << QStringList{"XWayland", "DISPLAY is not set"};
        QTest::newRow("XWayland does not answer")
            << ""
            << "wayland-0"
            << ":1"
            << "" << false << Action::Refuse << QStringList{"XWayland", "DISPLAY=:1"};
        QTest::newRow("wayland asked for, no X") << "wayland"
                                                 << "wayland-0"
                                                 << ""
                                                 << "" << false << Action::Refuse << QStringList{"XWayland"};
        QTest::newRow("session type only") << ""
                                           << ""
                                           << ""
                                           << "wayland" << false << Action::Refuse << QStringList{"XWayland"};
        QTest::newRow("no desktop") << ""
                                    << ""
                                    << ""
                                    << "" << false << Action::Refuse
                                    << QStringList{"DISPLAY is not set", "desktop session"};
        QTest::newRow("X server gone")
            << ""
            << ""
            << ":5"
            << "x11" << false << Action::Refuse << QStringList{"no X server answers at DISPLAY=:5"};
        QTest::newRow("xcb asked for, no X")
            << "xcb"
            << ""
            << ""
            << "" << false << Action::Refuse << QStringList{"DISPLAY is not set"};
    }
    void choosePlatform() {
        QFETCH(QString, qpa);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(QString, session);
        QFETCH(bool, xAnswers);
        QFETCH(Action, action);
        QFETCH(QStringList, says);
        const PlatformChoice choice = ::choosePlatform({qpa, wayland, display, session, xAnswers});
        QCOMPARE(choice.action, action);
        if (says.isEmpty())
            QVERIFY2(choice.message.isEmpty(), qPrintable(choice.message));
        for (const QString& part : says)
            QVERIFY2(choice.message.contains(part), qPrintable(choice.message));
        QVERIFY(choice.message.isEmpty() || choice.message.startsWith(QLatin1String("zovuzor: ")));
    }

    // What start-up does with the choice, before the application object loads a platform plugin.
    void applyPlatformChoice() {
        qputenv("QT_QPA_PLATFORM", "wayland");
        QVERIFY(::applyPlatformChoice({Action::UseX11, {}}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QVERIFY(::applyPlatformChoice({Action::LeaveToQt, {}}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
        QVERIFY(!::applyPlatformChoice({Action::Refuse, QStringLiteral("zovuzor: no X11 desktop")}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

QTEST_GUILESS_MAIN(TestCorePlatform)
#include "tst_core_platform.moc"
