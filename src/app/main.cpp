#include "core/instanceguard.h"
#include "core/settingsstore.h"
#include "tray/app.h"
#include "tray/programicon.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zovuzor"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(programIcon());

    SettingsStore store;
    App app(store);
    InstanceGuard guard;
    if (!app.startup(guard))
        return 0;
    // Asked to end while starting: start-up has already taken the exit path.
    if (app.exiting())
        return app.exitStatus();
    const int status = QApplication::exec();
    return app.exitStatus() != 0 ? app.exitStatus() : status;
}
