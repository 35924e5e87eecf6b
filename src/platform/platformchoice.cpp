#include "platformchoice.h"

#include <QtGlobal>
#include <cstdio>

#ifdef ZOVUZOR_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
// The platform Qt would try first from a QT_QPA_PLATFORM value ("wayland;xcb" tries Wayland first) and
// the plugin's name without its options ("xcb:option").
QString firstPlatform(const QString& qpaPlatform) {
    return qpaPlatform.section(u';', 0, 0).section(u':', 0, 0).trimmed();
}

bool xServerAt(const QByteArray& display) {
    if (display.isEmpty())
        return false;
#ifdef ZOVUZOR_HAVE_XCB
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    const bool ok = c && xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
#else
    return true; // Qt finds out itself
#endif
}
} // namespace

PlatformEnvironment PlatformEnvironment::current() {
    PlatformEnvironment env;
    env.qpaPlatform = qEnvironmentVariable("QT_QPA_PLATFORM");
    env.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.display = qEnvironmentVariable("DISPLAY");
    env.sessionType = qEnvironmentVariable("XDG_SESSION_TYPE");
    env.xServerAnswers = xServerAt(qgetenv("DISPLAY"));
    return env;
}

PlatformChoice choosePlatform(const PlatformEnvironment& env) {
    const QString asked = firstPlatform(env.qpaPlatform);
    const bool askedForWayland = asked.startsWith(QLatin1String("wayland"));
    if (!asked.isEmpty() && !askedForWayland && asked != QLatin1String("xcb"))
        return {PlatformChoice::Action::LeaveToQt, {}};

    if (env.xServerAnswers) {
        QString note;
        if (askedForWayland)
            note =
                QStringLiteral("zovuzor: QT_QPA_PLATFORM asks for Wayland, but notes need window positions "
                               "and always-on-top, which Wayland does not give; running through XWayland "
                               "(X11) instead");
        return {PlatformChoice::Action::UseX11, note};
    }

    const QString where = env.display.isEmpty()
                              ? QStringLiteral("DISPLAY is not set")
                              : QStringLiteral("no X server answers at DISPLAY=%1").arg(env.display);
    const bool waylandSession = !env.waylandDisplay.isEmpty() ||
                                env.sessionType.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0 ||
                                askedForWayland;
    if (waylandSession)
        return {PlatformChoice::Action::Refuse,
                QStringLiteral("zovuzor: this Wayland session offers no X server (XWayland) to run on (%1). "
                               "Zovuzor's notes need X11 for their positions and to stay on top: turn on "
                               "XWayland for your desktop, or log in to an X11 session.")
                    .arg(where)};
    return {PlatformChoice::Action::Refuse,
            QStringLiteral("zovuzor: no X11 desktop to run on (%1). Start Zovuzor from within a desktop "
                           "session.")
                .arg(where)};
}

bool applyPlatformChoice(const PlatformChoice& choice) {
    if (!choice.message.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(choice.message));
    switch (choice.action) {
    case PlatformChoice::Action::LeaveToQt:
        return true;
    case PlatformChoice::Action::UseX11:
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    case PlatformChoice::Action::Refuse:
        return false;
    }
    return false;
}
