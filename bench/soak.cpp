// Weeks of uptime in minutes: the program's own windows, made and closed over and over on a real X server,
// with the memory and the X windows of the process read before and after each round.
//
//   soak [--notes N] [--dialogs N] [--alarms N] [--rolls N] [--languages N] [--journal N]
//
// Runs the shipped code (the application object, the tray window, the notes, dialogs and alarm window) in
// this process on the X11 platform, with a fake clock, prompts that answer Yes and a silent sound output;
// everything else is as in the program. Prints one line per round: RSS and heap in KiB and the number of
// X windows this connection owns, before and after, and their growth.
#include "about/frmabout.h"
#include "alarm/alarmmsg.h"
#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "app/app.h"
#include "app/journalkeeper.h"
#include "core/instanceguard.h"
#include "core/settingsstore.h"
#include "note/notes.h"
#include "note/paplet.h"
#include "prefs/frmfont.h"
#include "prefs/frmset.h"
#include "prefs/frmwave.h"
#include "tray/frmmain.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <xcb/xcb.h>

namespace {

struct Figures {
    long rssKiB = 0;
    long anonKiB = 0;
    long heapKiB = 0;
    int xWindows = 0;
};

// A "Name:  123 kB" line of /proc/self/status.
long statusKiB(const char* name) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

long rssKiB() {
    return statusKiB("VmRSS");
}

// The windows in the X server's tree whose ids come from this connection's id range.
int ownXWindows() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return -1;
    const xcb_setup_t* setup = xcb_get_setup(c);
    const uint32_t base = setup->resource_id_base;
    const uint32_t mask = setup->resource_id_mask;
    int count = 0;
    std::function<void(xcb_window_t)> walk = [&](xcb_window_t w) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree)
            return;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        for (int i = 0; i < n; ++i) {
            if ((children[i] & ~mask) == base)
                ++count;
            walk(children[i]);
        }
        free(tree);
    };
    walk(xcb_setup_roots_iterator(setup).data->root);
    return count;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    malloc_trim(0);
}

Figures measure() {
    settle();
    return {rssKiB(), statusKiB("RssAnon"), long(mallinfo2().uordblks / 1024), ownXWindows()};
}

void report(const char* round, int times, const Figures& before, const Figures& after) {
    std::printf(
        "%-28s %4d  rss %6ld -> %6ld KiB (%+6ld, anonymous %+6ld)  heap %+6ld KiB  x windows %3d -> %3d\n",
        round, times, before.rssKiB, after.rssKiB, after.rssKiB - before.rssKiB,
        after.anonKiB - before.anonKiB, after.heapKiB - before.heapKiB, before.xWindows, after.xWindows);
    std::fflush(stdout);
}

// Runs `step` n times after a warm-up of a tenth as many, and reports the growth over the n.
void round(const char* name, int n, const std::function<void(int)>& step) {
    if (n <= 0)
        return;
    for (int i = 0; i < std::max(1, n / 10); ++i)
        step(i);
    const Figures before = measure();
    for (int i = 0; i < n; ++i) {
        step(i);
        QCoreApplication::processEvents();
    }
    report(name, n, before, measure());
}

// Shows a dialog modally and answers it as soon as it is up.
template <class Dialog> void openAndClose(Dialog& dlg) {
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.reject(); });
    dlg.exec();
}

int option(const QStringList& args, const char* name, int fallback) {
    const qsizetype at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication qapp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QCoreApplication::arguments();

    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SettingsStore store(dir.filePath(QStringLiteral("paplt32.ini")));
    FakeClock clock(QDateTime(QDate(2027, 3, 15), QTime(10, 0)));
    ScriptedPrompts prompts;
    RecordingSound sound;
    App app(store, App::Seams{&clock, &prompts, &sound});
    InstanceGuard guard(dir.filePath(QStringLiteral("lock")));
    if (!app.startup(guard))
        return 1;
    app.state().confirmdelete = QStringLiteral("False");
    FrmMain& fm = app.frmmain();
    std::printf("start: rss %ld KiB (anonymous %ld, files %ld, shared memory %ld), x windows %d\n", rssKiB(),
                statusKiB("RssAnon"), statusKiB("RssFile"), statusKiB("RssShmem"), ownXWindows());

    const auto noteMadeAndDeleted = [&](int i) {
        Paplet* p = fm.onAddpapletTriggered();
        p->setText(QStringLiteral("short-lived reminder %1").arg(i));
        QCoreApplication::processEvents();
        p->onImgClosePressed();
        p->onImgCloseReleased(QPoint(1, 1));
        sound.calls.clear();
    };
    // 80 first (after the warm-up every round has), then the long round.
    round("note made and deleted", 80, noteMadeAndDeleted);
    round("note made and deleted", option(args, "--notes", 500), noteMadeAndDeleted);

    // One note stays for the rounds that need one.
    Paplet* keeper = fm.onAddpapletTriggered();
    keeper->setText(QStringLiteral("kept"));
    const int dialogs = option(args, "--dialogs", 200);
    round("about box", dialogs, [&](int) {
        FrmAbout dlg(app);
        openAndClose(dlg);
    });
    round("settings dialog", dialogs, [&](int) {
        FrmSet dlg(app);
        openAndClose(dlg);
    });
    round("font picker", dialogs, [&](int) {
        FrmFont dlg(app);
        openAndClose(dlg);
    });
    round("wave-file picker", dialogs, [&](int) {
        FrmWave dlg(app);
        openAndClose(dlg);
    });
    round("alarm dialog", dialogs, [&](int) {
        FrmAlarm dlg(app, keeper);
        fm.fillAlarmDialog(dlg);
        openAndClose(dlg);
    });
    round("calendar", dialogs, [&](int) {
        FrmCal dlg(app);
        openAndClose(dlg);
    });

    round("alarm rung and acknowledged", option(args, "--alarms", 100), [&](int) {
        keeper->alarmdate = clock.now().date();
        keeper->alarmtime = clock.now().time();
        keeper->hasrung = false;
        QTimer::singleShot(0, &fm, [] {
            if (auto* msg = qobject_cast<AlarmMsg*>(QApplication::activeModalWidget()))
                msg->cmdok->click();
        });
        keeper->onTimer1Tick();
        sound.calls.clear();
    });
    round("rolled up and down", option(args, "--rolls", 200), [&](int) {
        keeper->rollup(0);
        QCoreApplication::processEvents();
        keeper->rollup(1);
    });
    round("language switched", option(args, "--languages", 100), [&](int i) {
        app.state().language = qint16(i % 2);
        app.followLanguage();
        fm.followLanguage();
    });
    round("journal written", option(args, "--journal", 200), [&](int i) {
        keeper->setText(QStringLiteral("kept %1").arg(i));
        if (JournalKeeper* journal = app.journalKeeper())
            journal->flush();
    });
    std::printf("end: rss %ld KiB (anonymous %ld, files %ld, shared memory %ld), x windows %d\n", rssKiB(),
                statusKiB("RssAnon"), statusKiB("RssFile"), statusKiB("RssShmem"), ownXWindows());
    std::fflush(stdout);
    std::_Exit(0);
}
