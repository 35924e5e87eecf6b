#include "app.h"
#include "core/instanceguard.h"
#include "core/settingsstore.h"
#include "platform/platformchoice.h"
#include "tray/programicon.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
// The way out has saved the notes and settled the recovery file: nothing is left to write. Tearing down a
// thousand note windows one by one would take seconds of a session's logout; the X server drops them with
// the connection.
[[noreturn]] void endAfterExitPath(InstanceGuard& guard, int status) {
    guard.release();
    std::fflush(nullptr);
    std::_Exit(status);
}
} // namespace

int main(int argc, char* argv[]) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // A display that goes away must end the program through exit(), which brings the recovery journal up to
    // date: writing to the closed connection would otherwise kill it with SIGPIPE first.
    std::signal(SIGPIPE, SIG_IGN);
    // Before the application object: it loads the platform plugin.
    if (!applyPlatformChoice(choosePlatform(PlatformEnvironment::current())))
        return EXIT_FAILURE;
#endif
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zovuzor"));
    QApplication::setDesktopFileName(QStringLiteral(ZOVUZOR_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programWindowIcon());

    SettingsStore store;
    App app(store);
    InstanceGuard guard;
    if (!app.startup(guard))
        return 0;
    // Asked to end while starting (a signal during a message box of start-up): the exit path has run.
    if (app.exiting())
        endAfterExitPath(guard, app.exitStatus());
    const int status = QApplication::exec();
    const int result = app.exitStatus() != 0 ? app.exitStatus() : status;
    if (app.exiting())
        endAfterExitPath(guard, result);
    return result;
}
