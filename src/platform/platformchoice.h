#pragma once

#include <QString>

// Which of Qt's window-system platforms Zovuzor runs on (Linux and the BSDs). Notes need absolute window
// positions and the always-on-top band, which Qt's Wayland platform does not give: in a Wayland session
// the program runs through XWayland on Qt's X11 platform ("xcb"), whatever the session or a global
// QT_QPA_PLATFORM=wayland would choose.

// What was found at DISPLAY.
enum class XServerReply {
    Answers,     // a connection was made
    NoServer,    // nothing listens there (or DISPLAY is not set)
    Refused,     // a server listens but refused the connection (access control: XAUTHORITY, xhost)
    BadName,     // DISPLAY is not a display name
    NoSuchScreen // the server answered but has no screen of the number after the dot
};

struct XServerProbe {
    XServerReply reply = XServerReply::NoServer;
    QString reason; // the server's own words when it refused, if it gave any
};

// Asks the X server at the display name whether it takes a connection from this process, and tells a
// server that is not there from one that refuses.
XServerProbe probeXServer(const QByteArray& display);

// What decides: the environment as the program found it, and what the X server at DISPLAY said.
struct PlatformEnvironment {
    QString qpaPlatform;    // QT_QPA_PLATFORM
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString display;        // DISPLAY
    QString sessionType;    // XDG_SESSION_TYPE
    XServerProbe xServer;
    QString xauthority; // XAUTHORITY: where the X access key is looked for

    // This process's environment; asks the X server at DISPLAY whether it is there.
    static PlatformEnvironment current();
};

struct PlatformChoice {
    enum class Action {
        LeaveToQt, // another platform was asked for on purpose (offscreen, vnc, ...)
        UseX11,    // set QT_QPA_PLATFORM=xcb before the application object is made
        Refuse,    // no X server to use: say why and what to check, and end with a non-zero status
    };
    Action action = Action::LeaveToQt;
    // For standard error: why the program cannot run, or that it overrides a request for Wayland.
    QString message;
};

PlatformChoice choosePlatform(const PlatformEnvironment& env);

// Carries out the choice for this process: false when the program must end (the message is on standard
// error).
bool applyPlatformChoice(const PlatformChoice& choice);
