// The tray on both kinds of notification area: the double-click rule for StatusNotifierItem hosts, the
// tray menu as the icon exports it to such a host, tray commands that stay inert while they must, and the
// notice for a desktop without any notification area.
#include "testsupport.h"

#include "about/frmabout.h"
#include "tray/traydoubleclick.h"
#include "tray/trayhost.h"
#include "tray/traymenufollower.h"
#include "tray/traynotice.h"

#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>

namespace {
// The tray menu as a StatusNotifierItem host gets it: every item with its caption, check mark, enabled and
// shown state ("---" for a separator).
QStringList exported(const QMenu* menu) {
    QStringList out;
    for (const QAction* a : menu->actions()) {
        QString line = a->isSeparator() ? QStringLiteral("---") : a->text();
        if (a->isCheckable())
            line += a->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]");
        if (!a->isEnabled())
            line += QStringLiteral(" (disabled)");
        if (!a->isVisible())
            line += QStringLiteral(" (hidden)");
        out << line;
    }
    return out;
}

// Items a user could choose: neither separators nor greyed nor hidden.
int choosable(const QMenu* menu) {
    int n = 0;
    for (const QAction* a : menu->actions())
        n += !a->isSeparator() && a->isEnabled() && a->isVisible();
    return n;
}

// Closes whatever modal window or popup comes up, and notes whether an about box came up.
struct ModalCloser {
    bool aboutOpened = false;
    int menusOpened = 0;
    QTimer timer;
    ModalCloser() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                ++menusOpened;
                popup->close();
            }
            if (QWidget* modal = QApplication::activeModalWidget()) {
                aboutOpened = aboutOpened || qobject_cast<FrmAbout*>(modal) != nullptr;
                modal->close();
            }
        });
        timer.start(10);
    }
};

// A millisecond clock the test moves by hand.
struct ManualClock {
    qint64 now = 1000;
    TrayDoubleClick::MsClock fn() {
        return [this] { return now; };
    }
};

struct DoubleClickInterval {
    int saved = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    explicit DoubleClickInterval(int ms) { QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms); }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved); }
};
} // namespace

class TestTrayHosts : public QObject {
    Q_OBJECT
private slots:
    // Which host sends one activation for a double click: GNOME Shell, known by the connection that keeps
    // the StatusNotifierWatcher (it also owns org.gnome.Shell) or by its process name.
    void activateMeansPerHost_data() {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("process");
        QTest::addColumn<QString>("gnomeShell"); // owner of org.gnome.Shell
        QTest::addColumn<bool>("oneForDouble");
        QTest::newRow("GNOME Shell") << ":1.5"
                                     << "gnome-shell"
                                     << ":1.5" << true;
        QTest::newRow("GNOME Shell, process out of sight") << ":1.5"
                                                           << ""
                                                           << ":1.5" << true;
        QTest::newRow("GNOME Shell, org.gnome.Shell not yet taken") << ":1.5"
                                                                    << "gnome-shell"
                                                                    << "" << true;
        QTest::newRow("XFCE panel") << ":1.9"
                                    << "panel-6-systray"
                                    << "" << false;
        QTest::newRow("KDE Plasma") << ":1.9"
                                    << "kded5"
                                    << "" << false;
        QTest::newRow("LXQt panel") << ":1.9"
                                    << "lxqt-panel"
                                    << "" << false;
        QTest::newRow("MATE panel") << ":1.9"
                                    << "mate-panel"
                                    << "" << false;
        // another desktop's watcher while GNOME Shell runs without the extension
        QTest::newRow("kded beside GNOME Shell") << ":1.9"
                                                 << "kded5"
                                                 << ":1.5" << false;
        QTest::newRow("no watcher") << ""
                                    << ""
                                    << ":1.5" << false;
    }
    void activateMeansPerHost() {
        QFETCH(QString, connection);
        QFETCH(QString, process);
        QFETCH(QString, gnomeShell);
        QFETCH(bool, oneForDouble);
        const WatcherOwner owner{connection, process, gnomeShell};
        QCOMPARE(trayhost::activateMeans(owner),
                 oneForDouble ? ActivateMeans::DoubleClick : ActivateMeans::Click);
    }

    void doubleClickRule_data() {
        QTest::addColumn<bool>("gnome");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QList<int>>("clicks"); // milliseconds after the first
        QTest::addColumn<QList<bool>>("doubles");
        QTest::newRow("single click") << false << 400 << QList<int>{0} << QList<bool>{false};
        QTest::newRow("two quick") << false << 400 << QList<int>{0, 150} << QList<bool>{false, true};
        QTest::newRow("a full interval apart")
            << false << 400 << QList<int>{0, 400} << QList<bool>{false, false};
        QTest::newRow("slow, then quick")
            << false << 400 << QList<int>{0, 900, 1000} << QList<bool>{false, false, true};
        // a pair is used up: the third click of a quick run starts afresh
        QTest::newRow("four quick") << false << 400 << QList<int>{0, 100, 200, 300}
                                    << QList<bool>{false, true, false, true};
        // GNOME Shell sends one activation per double click, however far apart
        QTest::newRow("GNOME: one") << true << 400 << QList<int>{0} << QList<bool>{true};
        QTest::newRow("GNOME: two, slow") << true << 400 << QList<int>{0, 2000} << QList<bool>{true, true};
        QTest::newRow("desktop's longer interval")
            << false << 800 << QList<int>{0, 600} << QList<bool>{false, true};
        QTest::newRow("desktop's shorter interval")
            << false << 200 << QList<int>{0, 300} << QList<bool>{false, false};
    }
    void doubleClickRule() {
        QFETCH(bool, gnome);
        QFETCH(int, interval);
        QFETCH(QList<int>, clicks);
        QFETCH(QList<bool>, doubles);
        DoubleClickInterval desktop(interval);
        ManualClock clock;
        TrayDoubleClick rule(clock.fn());
        if (gnome)
            rule.setActivateMeans(ActivateMeans::DoubleClick);
        const qint64 start = clock.now;
        QList<bool> got;
        for (int at : clicks) {
            clock.now = start + at;
            got << rule.click();
        }
        QCOMPARE(got, doubles);
    }

    // Over StatusNotifierItem the host draws the tray menu from what the icon exports: the same items and
    // captions in the current language, the note list's check marks, the placeholder only while no note
    // exists (and never choosable), "hide all" and "save all" as set when the host announces the opening.
    void exportedMenu_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("empty");
        QTest::addColumn<QStringList>("withNotes");
        QTest::newRow("English")
            << 0 << QStringList{"about Zovuzor...",
                                "settings...",
                                "---",
                                "hide all (disabled)",
                                "save all (disabled)",
                                "new",
                                "---",
                                "no Zovuzor (disabled)",
                                "---",
                                "E&xit"}
            << QStringList{"about Zovuzor...", "settings...",  "---", "hide all",
                           "save all",         "new",          "---", "no Zovuzor (disabled) (hidden)",
                           "shopping [x]",     "untitled [ ]", "---", "E&xit"};
        QTest::newRow("German") << 1
                                << QStringList{"über Zovuzor...",
                                               "Einstellungen...",
                                               "---",
                                               "alle verstecken (disabled)",
                                               "alles speichern (disabled)",
                                               "neu",
                                               "---",
                                               "keine Zovuzor (disabled)",
                                               "---",
                                               "&Beenden"}
                                << QStringList{"über Zovuzor...",
                                               "Einstellungen...",
                                               "---",
                                               "alle verstecken",
                                               "alles speichern",
                                               "neu",
                                               "---",
                                               "keine Zovuzor (disabled) (hidden)",
                                               "shopping [x]",
                                               "unbenannt [ ]",
                                               "---",
                                               "&Beenden"};
    }
    void exportedMenu() {
        QFETCH(int, language);
        QFETCH(QStringList, empty);
        QFETCH(QStringList, withNotes);
        TestApp t;
        t.state().language = qint16(language);
        FrmMain& fm = t.app->frmmain();
        fm.replaceTrayIcon(TrayKind::StatusNotifier);
        QCOMPARE(fm.trayIcon()->contextMenu(), fm.papletmenu);

        emit fm.papletmenu->aboutToShow();
        QCOMPARE(exported(fm.papletmenu), empty);

        // the host's clicks: "new" twice, then the second note's entry hides it
        fm.addpaplet->trigger();
        QTRY_COMPARE(t.state().notecount, 1);
        fm.addpaplet->trigger();
        QTRY_COMPARE(t.state().notecount, 2);
        t.note(1)->setText(QStringLiteral("shopping"));
        fm.listpaplets.value(2)->trigger();
        QTRY_VERIFY(!t.note(2)->isVisible());
        emit fm.papletmenu->aboutToShow();
        QCOMPARE(exported(fm.papletmenu), withNotes);
        QCOMPARE(fm.tooltip(), QStringLiteral("2 Zovuzor"));

        // an alarm comes up (the alarm watch disables the menu, the alarm window is up): the host may still
        // draw the menu, but nothing in it can be chosen; its OK gives the menu back
        fm.papletmenu->setEnabled(false);
        t.state().alarmshowing = true;
        QTRY_COMPARE(choosable(fm.papletmenu), 0);
        emit fm.papletmenu->aboutToShow();
        QCOMPARE(choosable(fm.papletmenu), 0);
        fm.papletmenu->setEnabled(true);
        t.state().alarmshowing = false;
        QTRY_COMPARE(exported(fm.papletmenu), withNotes);

        // deleting the last notes greys "hide all" and "save all" at once, for hosts that do not announce
        // each opening
        for (int n : {1, 2}) {
            t.note(n)->deletedflag = true;
            ++t.state().deletedcount;
            fm.removeListEntry(n);
        }
        fm.modifytooltip(0);
        QTRY_VERIFY(!fm.hideall->isEnabled() && !fm.savepaplets->isEnabled());
    }

    // The exported states follow a dialog that opens and closes, with no host asking for the menu.
    void exportedStatesFollowDialogs() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        fm.replaceTrayIcon(TrayKind::StatusNotifier);
        fm.addpaplet->trigger();
        QTRY_COMPARE(t.state().notecount, 1);
        QTRY_VERIFY(fm.savepaplets->isEnabled());
        const int all = choosable(fm.papletmenu);
        QSignalSpy asked(fm.papletmenu, &QMenu::aboutToShow);

        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        QTRY_COMPARE(choosable(fm.papletmenu), 0);
        dialog.hide();
        QTRY_COMPARE(choosable(fm.papletmenu), all);
        QCOMPARE(asked.count(), 0);
    }

    // What sets off a refresh of the menu's states, whether or not the focus moves (a window manager may
    // leave it nowhere when a dialog closes): a window of the program showing or hiding, the menu being
    // disabled or enabled. Many at once give one refresh; popups, tips and child widgets none.
    void menuFollowerRefreshes() {
        QMenu menu;
        int refreshes = 0;
        TrayMenuFollower follower(&menu, [&] { ++refreshes; });
        QWidget window;
        QWidget child(&window);
        QMenu popup;
        QShowEvent show;
        QHideEvent hide;
        QCoreApplication::sendEvent(&window, &show);
        QCoreApplication::sendEvent(&window, &hide);
        QCOMPARE(refreshes, 0); // once the current event is handled
        QTRY_COMPARE(refreshes, 1);
        QTest::qWait(20);
        QCOMPARE(refreshes, 1);

        menu.setEnabled(false);
        QTRY_COMPARE(refreshes, 2);

        QCoreApplication::sendEvent(&popup, &show);
        QCoreApplication::sendEvent(&child, &hide);
        QTest::qWait(20);
        QCOMPARE(refreshes, 2);
    }

    // Clicks a host reports while tray commands are refused do nothing, even on items it still shows as
    // enabled (its copy of the menu may be older than the alarm).
    void commandsInert_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("alarm window up") << "alarm";
        QTest::newRow("menu disabled by the alarm watch") << "menu disabled";
        QTest::newRow("modal dialog open") << "modal";
        QTest::newRow("after the unload") << "unloaded";
    }
    void commandsInert() {
        QFETCH(QString, state);
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        fm.replaceTrayIcon(TrayKind::StatusNotifier);
        ManualClock clock;
        fm.doubleClickRule().setClock(clock.fn());
        QDialog dialog;
        if (state == QLatin1String("alarm"))
            t.state().alarmshowing = true;
        else if (state == QLatin1String("menu disabled"))
            fm.papletmenu->setEnabled(false);
        else if (state == QLatin1String("modal")) {
            dialog.setModal(true);
            dialog.show();
            QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
        } else {
            fm.unload();
        }
        QVERIFY(fm.trayInert());

        // items enabled, as a host that has not asked again since may still think
        fm.addpaplet->setEnabled(true);
        fm.exitpaplets->setEnabled(true);
        QSignalSpy shown(fm.papletmenu, &QMenu::aboutToShow);
        fm.addpaplet->trigger();
        fm.exitpaplets->trigger();
        fm.onTrayActivated(QSystemTrayIcon::Trigger);
        fm.onTrayActivated(QSystemTrayIcon::Trigger);
        fm.onTrayActivated(QSystemTrayIcon::Context);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(t.state().notecount, 0);
        QVERIFY(!t.app->exiting());
        QCOMPARE(shown.count(), 0);
        if (state == QLatin1String("modal"))
            QCOMPARE(QApplication::activeModalWidget(), &dialog); // no about box above it
    }

    // Over StatusNotifierItem two left clicks in quick succession are the double click that opens the
    // about box; one click does nothing. The X11 tray reports the double click itself, so there two single
    // clicks stay single clicks.
    void doubleClickOpensAboutBox_data() {
        QTest::addColumn<bool>("sni");
        QTest::addColumn<bool>("gnome");
        QTest::addColumn<QList<int>>("reasons");
        QTest::addColumn<bool>("about");
        const int trigger = QSystemTrayIcon::Trigger;
        const int dbl = QSystemTrayIcon::DoubleClick;
        QTest::newRow("XFCE and others: one activation") << true << false << QList<int>{trigger} << false;
        QTest::newRow("XFCE and others: two activations")
            << true << false << QList<int>{trigger, trigger} << true;
        QTest::newRow("GNOME Shell: one activation") << true << true << QList<int>{trigger} << true;
        QTest::newRow("XEmbed: two single clicks") << false << false << QList<int>{trigger, trigger} << false;
        QTest::newRow("XEmbed: click, double click") << false << false << QList<int>{trigger, dbl} << true;
    }
    void doubleClickOpensAboutBox() {
        QFETCH(bool, sni);
        QFETCH(bool, gnome);
        QFETCH(QList<int>, reasons);
        QFETCH(bool, about);
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        fm.replaceTrayIcon(sni ? TrayKind::StatusNotifier : TrayKind::XEmbed);
        ManualClock clock;
        fm.doubleClickRule().setClock(clock.fn());
        // the host as the session bus would have told it
        fm.doubleClickRule().setActivateMeans(gnome ? ActivateMeans::DoubleClick : ActivateMeans::Click);
        ModalCloser closer;
        for (int reason : reasons) {
            clock.now += 100;
            fm.onTrayActivated(QSystemTrayIcon::ActivationReason(reason));
        }
        QCOMPARE(closer.aboutOpened, about);
        QCOMPARE(closer.menusOpened, 0);
    }

    // The icon made afresh for the other kind of tray keeps its tip, is shown, and its notifications reach
    // the icon handler. Only a StatusNotifierItem icon carries the menu: the X11 tray would open a menu it
    // carries by itself, next to the one the handler opens.
    void replacedIconKeepsTipAndHandler() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        fm.modifytooltip(3);
        QCOMPARE(fm.trayIcon()->contextMenu(), nullptr);
        QPointer<QSystemTrayIcon> old = fm.trayIcon();

        fm.replaceTrayIcon(TrayKind::StatusNotifier);
        QCOMPARE(fm.trayKind(), TrayKind::StatusNotifier);
        QVERIFY(fm.trayIcon() != old);
        QVERIFY(!old || !old->isVisible());
        QTRY_VERIFY(!old);
        QVERIFY(fm.trayIcon()->isVisible());
        QCOMPARE(fm.tooltip(), QStringLiteral("3 Zovuzor"));
        QCOMPARE(fm.trayIcon()->contextMenu(), fm.papletmenu);

        ModalCloser closer;
        emit fm.trayIcon()->activated(QSystemTrayIcon::Context);
        QTRY_COMPARE(closer.menusOpened, 1);

        fm.replaceTrayIcon(TrayKind::XEmbed);
        QCOMPARE(fm.trayIcon()->contextMenu(), nullptr);
        QCOMPARE(fm.tooltip(), QStringLiteral("3 Zovuzor"));
    }

    // No notification area: the user is told once, in the language of that moment, in a box that leaves
    // the notes and the tray commands usable, and that goes when a notification area comes up.
    void noTrayNoticeShownOnceAndNotModal() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        bool tray = false;
        bool german = false;
        int asked = 0;
        NoTrayNotice notice([&] { return tray; }, [&] { return ++asked, noTrayText(german); });
        notice.start(std::chrono::milliseconds(0));
        german = true; // the language switched before the notice came up
        QTRY_VERIFY(notice.box());
        QMessageBox* box = notice.box();
        QCOMPARE(box->windowTitle(), QStringLiteral("Zovuzor"));
        QCOMPARE(box->text(), noTrayText(true));
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(!fm.trayInert());

        notice.start(std::chrono::milliseconds(0)); // once only
        QTest::qWait(50);
        QCOMPARE(asked, 1);

        tray = true;
        QTRY_VERIFY_WITH_TIMEOUT(!notice.box(), 20000);
    }

    void noTrayNoticeQuietWithATray() {
        NoTrayNotice notice([] { return true; }, [] { return noTrayText(false); });
        notice.start(std::chrono::milliseconds(0));
        QTest::qWait(50);
        QVERIFY(!notice.shown());
        QVERIFY(!notice.box());
    }

    void noTrayTextsSayWhatToDo_data() {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("area");
        QTest::newRow("English") << false << QStringLiteral("notification area");
        QTest::newRow("German") << true << QStringLiteral("Infobereich");
    }
    void noTrayTextsSayWhatToDo() {
        QFETCH(bool, german);
        QFETCH(QString, area);
        const QString text = noTrayText(german);
        QVERIFY2(text.contains(area), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("GNOME")));
        QVERIFY(text.contains(QStringLiteral("gnome-shell-extension-appindicator")));
    }
};

ZOVUZOR_TEST_MAIN(TestTrayHosts)
#include "tst_tray_hosts.moc"
