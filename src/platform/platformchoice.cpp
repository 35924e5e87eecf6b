/*
 * Chooses the window-system platform before the application object exists. It reads the
 * environment, probes the X server at DISPLAY with libxcb, and, when the connection fails, checks
 * whether anything listens on the display's sockets, to tell a refusing server from an absent one.
 * choosePlatform maps that finding to leaving the choice to Qt, forcing xcb, or refusing with a
 * message. applyPlatformChoice then prints the message and sets QT_QPA_PLATFORM.
 */
#include "platformchoice.h"

#include <QtGlobal>
#include <cstdio>

#ifdef ZOVUZOR_HAVE_XCB
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace {
// The platform Qt would try first from a QT_QPA_PLATFORM value ("wayland;xcb" tries Wayland first) and
// the plugin's name without its options ("xcb:option").
QString firstPlatform(const QString& qpaPlatform) {
    // For example "wayland;xcb" gives "wayland", and " xcb:opt" gives "xcb".
    return qpaPlatform.section(u';', 0, 0).section(u':', 0, 0).trimmed();
}

#ifdef ZOVUZOR_HAVE_XCB
// Whether the socket takes a connection; a socket we may not open belongs to a server that is there.
bool connects(int domain, const sockaddr* addr, socklen_t len) {
    const int fd = ::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A refusal for lack of rights still proves that a listener is there, so only other errors
    // count as nothing listening.
    const bool ok = ::connect(fd, addr, len) == 0 || errno == EACCES || errno == EPERM;
    ::close(fd);
    return ok;
}

bool unixSocketListens(const QByteArray& path, bool abstract) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const int offset = abstract ? 1 : 0; // an abstract name starts with a NUL byte
    // Rejecting a path that would fill sun_path exactly leaves room for the zero after it, which
    // addr{} already supplies because only the name's bytes are copied.
    if (std::size_t(path.size() + offset) >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path + offset, path.constData(), std::size_t(path.size()));
    // The length covers the name without any trailing zero: an abstract name is matched by its
    // exact length, so for X0 it is the header plus 1 + 17 bytes.
    const auto len = socklen_t(offsetof(sockaddr_un, sun_path) + std::size_t(offset + path.size()));
    return connects(AF_UNIX, reinterpret_cast<const sockaddr*>(&addr), len);
}

bool tcpListens(const char* host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port goes as its decimal string; a host that does not resolve counts as nothing
    // listening.
    if (::getaddrinfo(host, QByteArray::number(port).constData(), &hints, &found) != 0)
        return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next)
        ok = connects(a->ai_family, a->ai_addr, a->ai_addrlen);
    ::freeaddrinfo(found);
    return ok;
}

// Whether anything listens where the display name points: a server that refuses a client still takes
// the connection, then says no in its reply to the client's first request.
bool somethingListens(const QByteArray& display) {
    char* host = nullptr;
    int number = 0;
    // libxcb allocates host with malloc, hence the free after copying it.
    if (!xcb_parse_display(display.constData(), &host, &number, nullptr))
        return false;
    const QByteArray hostName(host);
    std::free(host);
    const QByteArray socket = "/tmp/.X11-unix/X" + QByteArray::number(number);
    // Display "host:1" tries TCP port 6001, as the X protocol numbers its ports. An empty host or
    // "unix", as in ":0", means the local socket only.
    if (!hostName.isEmpty() && hostName != "unix" && tcpListens(hostName.constData(), 6000 + number))
        return true;
    // The abstract-namespace socket is tried before the one in the file system.
    return unixSocketListens(socket, true) || unixSocketListens(socket, false);
}

// Runs the connection attempt with standard error caught: libxcb writes the reason a server gives for a
// refusal there, which belongs into the program's own message.
template <typename Attempt> QString withStderrCaught(Attempt attempt) {
    // Flushing first keeps earlier buffered output out of the pipe; the flush after the attempt
    // pushes its own output into the pipe.
    std::fflush(stderr);
    int pipeFds[2];
    const int saved = ::dup(STDERR_FILENO);
    // If standard error cannot be redirected, the attempt still runs and its error code is still
    // found; only the server's words are lost.
    if (saved < 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        if (saved >= 0)
            ::close(saved);
        attempt();
        return {};
    }
    ::dup2(pipeFds[1], STDERR_FILENO);
    ::close(pipeFds[1]);
    attempt(); // a reason is at most 255 bytes: the pipe never fills
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QByteArray caught;
    char buf[512];
    // Restoring descriptor 2 closed the last write end, so read returns 0 once the pipe is
    // drained.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;)
        caught.append(buf, n);
    ::close(pipeFds[0]);
    return QString::fromLocal8Bit(caught).trimmed();
}
#endif

QString displayText(const PlatformEnvironment& env) {
    return QStringLiteral("DISPLAY=%1").arg(env.display);
}

// What went wrong, in a few words.
QString whatHappened(const PlatformEnvironment& env) {
    if (env.display.isEmpty())
        return QStringLiteral("DISPLAY is not set");
    switch (env.xServer.reply) {
    case XServerReply::Refused:
        // The server's reason is quoted only when libxcb wrote one.
        return env.xServer.reason.isEmpty()
                   ? QStringLiteral("the X server at %1 refused the connection").arg(displayText(env))
                   : QStringLiteral("the X server at %1 refused the connection: \"%2\"")
                         .arg(displayText(env), env.xServer.reason);
    case XServerReply::BadName:
        return QStringLiteral("%1 is not an X display name such as :0").arg(displayText(env));
    case XServerReply::NoSuchScreen:
        return QStringLiteral("the X server at %1 has no such screen").arg(displayText(env));
    case XServerReply::NoServer:
    case XServerReply::Answers:
        break;
    }
    // NoServer ends up here: the display name was valid but no socket answered.
    return QStringLiteral("no X server answers at %1: nothing listens there").arg(displayText(env));
}

// A server is there but will not let this process in: its access key or its access list.
QString refusalAdvice(const PlatformEnvironment& env) {
    // Names the key file actually in use, so the user can check the right one.
    const QString key = env.xauthority.isEmpty()
                            ? QStringLiteral("XAUTHORITY is not set, so ~/.Xauthority is used")
                            : QStringLiteral("now XAUTHORITY=%1").arg(env.xauthority);
    return QStringLiteral("Check that XAUTHORITY names the file that holds your desktop session's X access "
                          "key (%1) and that Zovuzor runs as the user logged in to that session; "
                          "another user needs the session's permission (xhost).")
        .arg(key);
}

bool inWaylandSession(const PlatformEnvironment& env, bool askedForWayland) {
    // XDG_SESSION_TYPE is compared case-insensitively, so "Wayland" counts too.
    return !env.waylandDisplay.isEmpty() ||
           env.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 || askedForWayland;
}
} // namespace

XServerProbe probeXServer(const QByteArray& display) {
    // With no display name there is nothing to probe.
    if (display.isEmpty())
        return {XServerReply::NoServer, {}};
#ifdef ZOVUZOR_HAVE_XCB
    int error = 0;
    const QString said = withStderrCaught([&] {
        xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
        error = xcb_connection_has_error(c);
        xcb_disconnect(c);
    });
    // libxcb itself reports a bad name or screen number. Any other failure still has to be sorted
    // into a server that refused and one that is absent.
    switch (error) {
    case 0:
        return {XServerReply::Answers, {}};
    case XCB_CONN_CLOSED_PARSE_ERR:
        return {XServerReply::BadName, {}};
    case XCB_CONN_CLOSED_INVALID_SCREEN:
        return {XServerReply::NoSuchScreen, {}};
    default:
        break;
    }
    // The caught text is kept only for a refusal; for an absent server it means nothing.
    if (somethingListens(display))
        return {XServerReply::Refused, said};
    return {XServerReply::NoServer, {}};
#else
    return {XServerReply::Answers, {}}; // Qt finds out itself
#endif
}

PlatformEnvironment PlatformEnvironment::current() {
    PlatformEnvironment env;
    env.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.display = qEnvironmentVariable("DISPLAY");
    env.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    env.xauthority = qEnvironmentVariable("XAUTHORITY");
    // The raw bytes go to libxcb unchanged, rather than the decoded QString kept in env.display.
    env.xServer = probeXServer(qgetenv("DISPLAY"));
    return env;
}

PlatformChoice choosePlatform(const PlatformEnvironment& env) {
    const QString asked = firstPlatform(env.qpaPlatform);
    const bool askedForWayland = asked.startsWith(QLatin1String("wayland"));
    // Any other platform named on purpose, such as "offscreen", is left alone. An empty value,
    // "xcb" or a Wayland variant such as "wayland-egl" goes on to the X checks.
    if (!asked.isEmpty() && !askedForWayland && asked != QLatin1String("xcb"))
        return {PlatformChoice::Action::LeaveToQt, {}};

    // A working X server wins even when Wayland was asked for; then the message says so, and the
    // program still runs.
    if (!env.display.isEmpty() && env.xServer.reply == XServerReply::Answers) {
        QString note;
        if (askedForWayland)
            note =
                QStringLiteral("zovuzor: QT_QPA_PLATFORM asks for Wayland, but notes need window positions "
                               "and always-on-top, which Wayland does not give; running through XWayland "
                               "(X11) instead");
        return {PlatformChoice::Action::UseX11, note};
    }

    const QString what = whatHappened(env);
    // A server that is there but cannot be used: the fault is in the name or the access, not the session.
    if (!env.display.isEmpty() && env.xServer.reply != XServerReply::NoServer) {
        // For BadName and NoSuchScreen the fault is the DISPLAY value itself, so the advice points
        // at it.
        const QString advice = env.xServer.reply == XServerReply::Refused
                                   ? refusalAdvice(env)
                                   : QStringLiteral("Check that DISPLAY names your desktop session's display "
                                                    "(echo $DISPLAY in one of its terminals).");
        return {PlatformChoice::Action::Refuse,
                QStringLiteral("zovuzor: cannot open the desktop: %1. %2").arg(what, advice)};
    }
    // A Wayland session is detected by its display variable, its session type or the user's own
    // request, and the refusal names the missing XWayland.
    if (inWaylandSession(env, askedForWayland))
        return {PlatformChoice::Action::Refuse,
                QStringLiteral("zovuzor: this Wayland session offers no X server (XWayland) to run on (%1). "
                               "Zovuzor's notes need X11 for their positions and to stay on top: turn on "
                               "XWayland for your desktop, or log in to an X11 session.")
                    .arg(what)};
    // Otherwise there is neither a usable X server nor a sign of Wayland.
    return {PlatformChoice::Action::Refuse,
            QStringLiteral("zovuzor: no X11 desktop to run on (%1). Start Zovuzor from within a desktop "
                           "session, or check that DISPLAY names that session's display (echo $DISPLAY in "
                           "one of its terminals) and that its X server runs.")
                .arg(what)};
}

bool applyPlatformChoice(const PlatformChoice& choice) {
    // The message is printed before acting, so a Wayland override note appears even when the
    // program goes on.
    if (!choice.message.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(choice.message));
    switch (choice.action) {
    case PlatformChoice::Action::LeaveToQt:
        return true;
    case PlatformChoice::Action::UseX11:
        // Qt reads this variable when the application object is made, so the choice takes effect
        // only if applied before that.
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    case PlatformChoice::Action::Refuse:
        return false;
    }
    // Reached only for a value outside the enum; it ends the program.
    return false;
}
