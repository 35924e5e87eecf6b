// Which window-system platform start-up chooses: X11 wherever an X server answers (through XWayland in a
// Wayland session, whatever asks for Wayland), a clear refusal where none does, and other platforms asked
// for on purpose left alone.
#include "platform/platformchoice.h"

#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using Action = PlatformChoice::Action;

namespace {
// Loops because read may return fewer bytes than asked; end of stream or an error gives false.
bool readAll(int fd, char* buf, std::size_t n) {
    for (std::size_t got = 0; got < n;) {
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r <= 0)
            return false;
        got += std::size_t(r);
    }
    return true;
}

// Rounds up to a multiple of 4, the X protocol's padding unit: 5 gives 8, 8 stays 8, 0 stays 0.
std::size_t padded(std::size_t n) {
    return (n + 3) / 4 * 4;
}

// A stand-in X server on 127.0.0.1 (display 127.0.0.1:N is TCP port 6000 + N): it takes one connection
// and answers the client's first request with a refusal, as a server does to a client without the right
// access key.
class RefusingServer {
public:
    explicit RefusingServer(QByteArray reason) : m_reason(std::move(reason)) {
        // CLOEXEC keeps the listening socket out of any program the process starts.
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Tries displays 60 to 99 on one socket until bind and listen both succeed; m_number stays
        // -1 when none does.
        for (int n = 60; n < 100 && m_number < 0; ++n) {
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(quint16(6000 + n));
            if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_fd, 1) == 0)
                m_number = n;
        }
        // The thread starts only when listening, so when listening() is false there is no thread
        // to join.
        if (m_number >= 0)
            m_thread = std::thread([this] { serveOne(); });
    }
    // join waits for serveOne, which blocks in accept until a client connects, so a test must
    // connect before the server leaves scope.
    ~RefusingServer() {
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    QByteArray display() const { return "127.0.0.1:" + QByteArray::number(m_number); }
    bool listening() const { return m_number >= 0; }

private:
    void serveOne() {
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return;
        // byte order, pad, major, minor, name length, data length, pad; then name and data, padded
        char head[12];
        if (readAll(c, head, sizeof head)) {
            // The first byte gives the byte order: 'l' is little-endian, and anything else is read
            // as big-endian.
            const bool little = head[0] == 'l';
            auto u16 = [little](const char* p) {
                const auto a = quint8(p[0]), b = quint8(p[1]);
                return std::size_t(little ? a | b << 8 : a << 8 | b);
            };
            // The name and data lengths sit at offsets 6 and 8 and each is padded: lengths 18 and
            // 16 mean 20 + 16 = 36 more bytes to read.
            std::vector<char> rest(padded(u16(head + 6)) + padded(u16(head + 8)));
            // With both lengths zero there is nothing more to read.
            if (rest.empty() || readAll(c, rest.data(), rest.size())) {
                // The reason goes out in 4-byte words: the 63-character reason used below pads to
                // 64 bytes, 16 words, with one zero byte of padding.
                const std::size_t words = padded(std::size_t(m_reason.size())) / 4;
                QByteArray reply(8, '\0');
                reply[0] = 0; // failed
                // The reason's length takes one byte, so only reasons up to 255 bytes fit.
                reply[1] = char(m_reason.size());
                // The 16-bit major version 11 puts its low byte first in little-endian order, so
                // it lands at index 2 there and 3 otherwise; the minor version stays 0.
                reply[little ? 2 : 3] = 11; // protocol 11.0
                // The extra-data length in words, placed by byte order the same way.
                reply[little ? 6 : 7] = char(words);
                reply += m_reason;
                reply += QByteArray(int(words * 4) - m_reason.size(), '\0');
                // The write result is not needed; the client may already have closed.
                [[maybe_unused]] const ssize_t w = ::write(c, reply.constData(), std::size_t(reply.size()));
            }
        }
        ::close(c);
    }

    QByteArray m_reason;
    int m_fd = -1;
    int m_number = -1;
    std::thread m_thread;
};
} // namespace
// Registers the enums so they can serve as test data columns.
Q_DECLARE_METATYPE(PlatformChoice::Action)
Q_DECLARE_METATYPE(XServerReply)

class TestCorePlatform : public QObject {
    Q_OBJECT
private slots:
    void choosePlatform_data() {
        // The columns are the requested platform, the Wayland display, the X display and the
        // session type. Next come the probe result, given directly so no server is contacted, the
        // expected action, and the substrings the message must hold.
        QTest::addColumn<QString>("qpa");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("session");
        QTest::addColumn<XServerReply>("reply");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("says"); // parts of the message; none: no message

        // Whenever an X server answers, X11 is used; asking for xcb or for nothing gives no
        // message.
        QTest::newRow("X11 session") << ""
                                     << ""
                                     << ":0"
                                     << "x11" << XServerReply::Answers << Action::UseX11 << QStringList{};
        QTest::newRow("Wayland with XWayland")
            << ""
            << "wayland-0"
            << ":0"
            << "wayland" << XServerReply::Answers << Action::UseX11 << QStringList{};
        QTest::newRow("xcb asked for")
            << "xcb"
            << "wayland-0"
            << ":0"
            << "wayland" << XServerReply::Answers << Action::UseX11 << QStringList{};
        // desktops that export QT_QPA_PLATFORM for every Qt program
        QTest::newRow("wayland asked for") << "wayland"
                                           << "wayland-0"
                                           << ":0"
                                           << "wayland" << XServerReply::Answers << Action::UseX11
                                           << QStringList{"QT_QPA_PLATFORM", "XWayland"};
        // Whether wayland is asked for alone or first in a list, X11 is still used when X answers,
        // and the message names QT_QPA_PLATFORM.
        QTest::newRow("wayland first in a list")
            << "wayland;xcb"
            << "wayland-0"
            << ":0"
            << "wayland" << XServerReply::Answers << Action::UseX11 << QStringList{"QT_QPA_PLATFORM"};
        QTest::newRow("wayland-egl") << "wayland-egl"
                                     << "wayland-0"
                                     << ":1"
                                     << "" << XServerReply::Answers << Action::UseX11
                                     << QStringList{"QT_QPA_PLATFORM"};
        // A platform other than X11 or Wayland asked for is left to Qt, with no message, whatever
        // the probe says.
        QTest::newRow("offscreen asked for")
            << "offscreen"
            << ""
            << ""
            << "" << XServerReply::NoServer << Action::LeaveToQt << QStringList{};
        QTest::newRow("vnc with options")
            << "vnc:size=800x600"
            << "wayland-0"
            << ""
            << "" << XServerReply::NoServer << Action::LeaveToQt << QStringList{};

        // Each case where no X server can be used is refused, with a message naming the cause and
        // what to check.
        QTest::newRow("Wayland without XWayland") << ""
                                                  << "wayland-0"
                                                  << ""
                                                  << "wayland" << XServerReply::NoServer << Action::Refuse
                                                  << QStringList{"XWayland", "DISPLAY is not set"};
        QTest::newRow("XWayland does not answer")
            << ""
            << "wayland-0"
            << ":1"
            << "" << XServerReply::NoServer << Action::Refuse << QStringList{"XWayland", "DISPLAY=:1"};
        QTest::newRow("wayland asked for, no X")
            << "wayland"
            << "wayland-0"
            << ""
            << "" << XServerReply::NoServer << Action::Refuse << QStringList{"XWayland"};
        QTest::newRow("session type only")
            << ""
            << ""
            << ""
            << "wayland" << XServerReply::NoServer << Action::Refuse << QStringList{"XWayland"};
        QTest::newRow("no desktop") << ""
                                    << ""
                                    << ""
                                    << "" << XServerReply::NoServer << Action::Refuse
                                    << QStringList{"DISPLAY is not set", "desktop session"};
        QTest::newRow("X server gone") << ""
                                       << ""
                                       << ":5"
                                       << "x11" << XServerReply::NoServer << Action::Refuse
                                       << QStringList{"no X server answers at DISPLAY=:5", "echo $DISPLAY"};
        QTest::newRow("refused") << ""
                                 << ""
                                 << ":0"
                                 << "x11" << XServerReply::Refused << Action::Refuse
                                 << QStringList{"X server at DISPLAY=:0 refused the connection",
                                                "XAUTHORITY"};
        QTest::newRow("XWayland refused")
            << ""
            << "wayland-0"
            << ":1"
            << "wayland" << XServerReply::Refused << Action::Refuse
            << QStringList{"X server at DISPLAY=:1 refused the connection", "XAUTHORITY"};
        QTest::newRow("not a display name")
            << ""
            << ""
            << "zero"
            << "x11" << XServerReply::BadName << Action::Refuse
            << QStringList{"DISPLAY=zero is not an X display name", "echo $DISPLAY"};
        QTest::newRow("no such screen") << ""
                                        << ""
                                        << ":0.7"
                                        << "x11" << XServerReply::NoSuchScreen << Action::Refuse
                                        << QStringList{"no such screen", "echo $DISPLAY"};
        QTest::newRow("xcb asked for, no X")
            << "xcb"
            << ""
            << ""
            << "" << XServerReply::NoServer << Action::Refuse << QStringList{"DISPLAY is not set"};
    }
    void choosePlatform() {
        QFETCH(QString, qpa);
        QFETCH(QString, wayland);
        QFETCH(QString, display);
        QFETCH(QString, session);
        QFETCH(XServerReply, reply);
        QFETCH(Action, action);
        QFETCH(QStringList, says);
        // Fields follow PlatformEnvironment's order; the probe reason and the access-key path stay
        // empty here.
        const PlatformChoice choice = ::choosePlatform({qpa, wayland, display, session, {reply, {}}, {}});
        QCOMPARE(choice.action, action);
        if (says.isEmpty())
            QVERIFY2(choice.message.isEmpty(), qPrintable(choice.message));
        for (const QString& part : says)
            QVERIFY2(choice.message.contains(part), qPrintable(choice.message));
        // Any message carries the same program prefix.
        QVERIFY(choice.message.isEmpty() || choice.message.startsWith(QLatin1String("zovuzor: ")));
    }

    // The message names the server's own words and where the access key is looked for.
    void refusalMessage() {
        // A refusal that carries the server's reason and an access-key path taken from the
        // environment.
        PlatformEnvironment env{{},
                                {},
                                QStringLiteral(":0"),
                                QStringLiteral("x11"),
                                {XServerReply::Refused, QStringLiteral("No protocol specified")},
                                QStringLiteral("/run/user/1000/gdm/Xauthority")};
        QString message = ::choosePlatform(env).message;
        QVERIFY2(message.contains(QLatin1String("refused the connection: \"No protocol specified\"")),
                 qPrintable(message));
        QVERIFY2(message.contains(QLatin1String("XAUTHORITY=/run/user/1000/gdm/Xauthority")),
                 qPrintable(message));
        // Without that path the message names ~/.Xauthority instead, and still never reads as if
        // no server were there.
        env.xauthority.clear();
        message = ::choosePlatform(env).message;
        QVERIFY2(message.contains(QLatin1String("~/.Xauthority")), qPrintable(message));
        QVERIFY2(!message.contains(QLatin1String("no X server")), qPrintable(message));
    }

    // A server that refuses is told apart from one that is not there, and the refusal's reason is caught
    // (not left on standard error).
    void probeXServer() {
        // An empty display gives NoServer, and a string that is no display name gives BadName.
        QCOMPARE(::probeXServer({}).reply, XServerReply::NoServer);
        QCOMPARE(::probeXServer("zero").reply, XServerReply::BadName);
        // Declared outside the block so the same display can be probed after the block ends the
        // server's life, which joins its thread and closes its socket.
        QByteArray display;
        {
            RefusingServer server("Authorization required, but no authorization protocol specified");
            if (!server.listening())
                QSKIP("no free TCP port from 6060 to 6099 on 127.0.0.1");
            display = server.display();
            // This probe is the connection serveOne waits for, which lets the destructor's join
            // return.
            const XServerProbe refused = ::probeXServer(display);
            QCOMPARE(refused.reply, XServerReply::Refused);
            QCOMPARE(refused.reason,
                     QStringLiteral("Authorization required, but no authorization protocol specified"));
        }
        QCOMPARE(::probeXServer(display).reply, XServerReply::NoServer); // nothing listens there now
    }

    // What start-up does with the choice, before the application object loads a platform plugin.
    void applyPlatformChoice() {
        // The test sets the process environment itself, and each step depends on the value the
        // step before left.
        qputenv("QT_QPA_PLATFORM", "wayland");
        // UseX11 replaces a requested wayland with xcb.
        QVERIFY(::applyPlatformChoice({Action::UseX11, {}}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("xcb"));
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // LeaveToQt keeps whatever was asked for.
        QVERIFY(::applyPlatformChoice({Action::LeaveToQt, {}}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
        // Refuse reports failure and leaves the environment as it was.
        QVERIFY(!::applyPlatformChoice({Action::Refuse, QStringLiteral("zovuzor: no X11 desktop")}));
        QCOMPARE(qgetenv("QT_QPA_PLATFORM"), QByteArray("offscreen"));
    }
};

QTEST_GUILESS_MAIN(TestCorePlatform)
#include "tst_core_platform.moc"
