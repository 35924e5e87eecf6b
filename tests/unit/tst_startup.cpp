/*
 * Checks how the program starts and stops: first starts with and without a stored settings file, a
 * second instance held off by a lock file, a damaged or unwritable store, the exit command and
 * termination signals. Each test builds either a TestApp or an App from a SettingsStore and
 * hand-made seams (clock, prompts, sound), calls startup with an InstanceGuard, and then inspects
 * the tray window, the notes, the recorded prompts and the bytes on disk. Each recorded prompt is
 * a "title|text" string, so one comparison checks both parts.
 */
#include "testsupport.h"

#include "core/instanceguard.h"
#include "core/settings.h"
#include "note/paplet.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QSettings>
#include <QSignalSpy>
#include <csignal>

namespace {
// A marker instead of empty bytes, so that an unreadable file can never match an expected empty
// file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A new QSettings each time reads what is on disk now. "<missing>" tells an absent key apart from
// an empty value. QSettings writes a space in a section name as %20, so "Paplet 1/text" reads the
// section seeded as [Paplet%201].
QString stored(const QString& ini, const QString& key) {
    QSettings s(ini, QSettings::IniFormat);
    return s.value(key, QStringLiteral("<missing>")).toString();
}
} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStartLoadsEverything() {
        TestApp t;
        // Two notes, the second stored as hidden.
        t.seed("[Settings]\nTotal=2\n[Paplet%201]\ntext=one\n[Paplet%202]\ntext=two\nvisible=False\n");
        InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
        QVERIFY(t.app->startup(guard));
        QVERIFY(t.prompts.asked().isEmpty());
        QCOMPARE(stored(t.iniPath(), "Settings/path"), programFolder()); // on disk at once
        QVERIFY(t.app->frmmainLoaded());
        FrmMain& fm = t.app->frmmain();
        QVERIFY(fm.trayIcon()->isVisible());
        // One part of the tooltip is the number of notes, followed by a trailing space.
        QCOMPARE(fm.tooltip(), QStringLiteral("2 Zovuzor "));
        QCOMPARE(t.state().notecount, 2);
        QVERIFY(t.note(1)->isVisible());
        QVERIFY(!t.note(2)->isVisible());
        // Only checked to be non-negative.
        QVERIFY(t.state().wavedevs >= 0);
    }

    void firstStartWithoutStoreStillHasTrayIcon() {
        TestApp t;
        InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
        QVERIFY(t.app->startup(guard));
        QVERIFY(t.app->frmmainLoaded());
        QVERIFY(t.app->frmmain().trayIcon()->isVisible());
        QCOMPARE(t.app->frmmain().tooltip(), QStringLiteral("0 Zovuzor "));
        QCOMPARE(stored(t.iniPath(), "Settings/path"), programFolder());
    }

    // The second instance reads the stored language, says so, and leaves the store and the running instance
    // untouched.
    void secondInstance_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("message");
        // Language 2 gets the same German text as language 1.
        QTest::newRow("0") << QByteArray("0") << QStringLiteral("Zovuzor|Zovuzor is already running!");
        QTest::newRow("1") << QByteArray("1") << QStringLiteral("Zovuzor|Zovuzor läuft bereits!");
        QTest::newRow("2") << QByteArray("2") << QStringLiteral("Zovuzor|Zovuzor läuft bereits!");
    }
    void secondInstance() {
        QFETCH(QByteArray, language);
        QFETCH(QString, message);
        TestApp first;
        first.seed("[Settings]\nTotal=1\nlanguage=" + language + "\n[Paplet%201]\ntext=mine\n");
        const QString lock = first.dir.filePath(QStringLiteral("zovuzor.lock"));
        // The first guard holds the lock for the whole test, so a second guard on the same path
        // must fail.
        InstanceGuard firstGuard(lock);
        QVERIFY(first.app->startup(firstGuard));
        // Taken after the first startup, which has already written path=, so any later write by
        // the second instance would show up.
        const QByteArray before = fileBytes(first.iniPath());
        QVERIFY(before.contains("path="));

        {
            SettingsStore store(first.iniPath());
            ScriptedPrompts prompts;
            FakeClock clock;
            RecordingSound sound;
            App second(store, App::Seams{&clock, &prompts, &sound});
            InstanceGuard secondGuard(lock);
            QVERIFY(!second.startup(secondGuard));
            QCOMPARE(prompts.asked(), QStringList{message});
            QVERIFY(!second.frmmainLoaded());
            // notecount is 1 because the seeded Total is 1.
            QCOMPARE(second.state().notecount, 1);     // the settings were read first
            QVERIFY(second.notes().windows().empty()); // but no note was made
        }
        QCOMPARE(fileBytes(first.iniPath()), before);
        QVERIFY(first.prompts.asked().isEmpty());
        QVERIFY(first.app->frmmain().trayIcon()->isVisible());
    }

    void damagedStoreIsReportedOnce_data() {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<QString>("word");
        QTest::newRow("English") << QByteArray("0") << QStringLiteral("damaged");
        QTest::newRow("German") << QByteArray("1") << QStringLiteral("beschädigt");
    }
    void damagedStoreIsReportedOnce() {
        QFETCH(QByteArray, language);
        QFETCH(QString, word);
        TestApp t;
        // The section header has no closing bracket, which is what makes the store count as
        // damaged.
        const QByteArray damaged = "[Settings]\nTotal=1\nlanguage=" + language + "\n[Paplet%201\ntext=x\n";
        t.seed(damaged);
        // Seeding alone already marks the store damaged, before startup runs.
        QVERIFY(t.store->wasDamaged());
        InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
        QVERIFY(t.app->startup(guard));
        QCOMPARE(t.prompts.asked().size(), 1);
        const QString asked = t.prompts.asked().constFirst();
        QVERIFY2(asked.startsWith(QStringLiteral("Zovuzor|")), qPrintable(asked));
        QVERIFY2(asked.contains(word), qPrintable(asked));
        QVERIFY2(asked.contains(QDir::toNativeSeparators(t.store->backupPath())), qPrintable(asked));
        // The kept copy holds the damaged bytes unchanged.
        QCOMPARE(fileBytes(t.store->backupPath()), damaged);
    }

    // A damaged store in a folder that cannot be written: no copy can be kept, and the message names
    // none; the file is not replaced.
    void damagedStoreWithoutCopyNamesNone() {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        const QString ini = folder + QStringLiteral("/paplt32.ini");
        const QByteArray damaged = "[Settings]\nTotal=1\n[Paplet%201\ntext=x\n";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        // Read and execute only on the folder: the ini file stays writable, but no new file can be
        // made beside it.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        SettingsStore store(ini);
        ScriptedPrompts prompts;
        FakeClock clock;
        RecordingSound sound;
        {
            App app(store, App::Seams{&clock, &prompts, &sound});
            InstanceGuard guard(dir.filePath(QStringLiteral("lock")));
            QVERIFY(app.startup(guard));
        }
        // Write access comes back before any check, so QTemporaryDir can still remove the folder
        // if a check fails.
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(prompts.asked().size(), 1);
        const QString asked = prompts.asked().constFirst();
        QVERIFY2(asked.contains("damaged") && asked.contains("No copy of it could be kept"),
                 qPrintable(asked));
        QVERIFY2(!asked.contains(".bad") && !asked.endsWith("\n"), qPrintable(asked));
        QCOMPARE(fileBytes(ini), damaged);
        // Hidden entries are included, so neither a copy nor a temporary file may be left beside
        // the ini.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"paplt32.ini"});
    }

    // A store that cannot be written: the user hears of it once per save, and everything stays in memory.
    void failedSaveTellsOnceAndKeepsRunning() {
        QTemporaryDir dir;
        // A plain file named "notadir" stands where the store expects a folder, so every save
        // fails.
        QFile blocker(dir.filePath(QStringLiteral("notadir")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        SettingsStore store(dir.filePath(QStringLiteral("notadir/paplt32.ini")));
        ScriptedPrompts prompts;
        FakeClock clock;
        RecordingSound sound;
        App app(store, App::Seams{&clock, &prompts, &sound});
        // Settings and notes are loaded directly, with no startup and so no lock file.
        loadsettings(app.state(), store);
        app.loadnotes();
        Paplet* p = app.frmmain().onAddpapletTriggered();
        p->setText(QStringLiteral("precious"));
        // The spy is created after the note is added, so it counts only the failures of the saves
        // below.
        QSignalSpy failed(&app, &App::saveFailed);

        QVERIFY(!app.saveAll());
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(prompts.asked().constFirst().startsWith(QStringLiteral("Zovuzor|")));
        QVERIFY(prompts.asked().constFirst().contains(QStringLiteral("notadir")));
        QCOMPARE(failed.count(), 1);

        // A second save through the menu reports again: one message for each attempt.
        app.frmmain().savepaplets->trigger();
        QCOMPARE(prompts.asked().size(), 2);
        QCOMPARE(app.notes().note(1)->text(), QStringLiteral("precious"));
        QVERIFY(app.frmmain().trayIcon()->isVisible());

        // Exit: the user may stay (the default) and nothing is closed...
        prompts.clear();
        app.frmmain().exitpaplets->trigger();
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(!app.exiting());
        QVERIFY(!app.frmmain().unloaded());
        QVERIFY(app.frmmain().trayIcon()->isVisible());
        // ...or leave anyway, without being asked again
        prompts.clear();
        // The next prompt is answered Yes.
        prompts.nextAnswer(Prompts::Answer::Yes);
        app.frmmain().exitpaplets->trigger();
        QCOMPARE(prompts.asked().size(), 1);
        QVERIFY(app.exiting());
        QVERIFY(!app.frmmain().trayIcon()->isVisible());
    }

    void exitSavesAndRemovesIcon() {
        TestApp t;
        InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
        QVERIFY(t.app->startup(guard));
        FrmMain& fm = t.app->frmmain();
        fm.onAddpapletTriggered()->setText(QStringLiteral("first"));
        fm.onAddpapletTriggered()->setText(QStringLiteral("second"));
        // Changed only in memory; the exit must write it.
        t.state().defwidth = QStringLiteral("3210");
        fm.exitpaplets->trigger();
        QVERIFY(t.app->exiting());
        QVERIFY(fm.unloaded());
        QVERIFY(!fm.trayIcon()->isVisible());
        QVERIFY(t.prompts.asked().isEmpty());
        QCOMPARE(stored(t.iniPath(), "Settings/Total"), QStringLiteral("2"));
        QCOMPARE(stored(t.iniPath(), "Settings/defwidth"), QStringLiteral("3210"));
        QCOMPARE(stored(t.iniPath(), "Paplet 2/text"), QStringLiteral("second"));

        // the path runs once: later requests change nothing
        t.note(1)->setText(QStringLiteral("changed after exit"));
        t.app->exitProgram();
        fm.unload();
        QCOMPARE(stored(t.iniPath(), "Paplet 1/text"), QStringLiteral("first"));
    }

    // Being asked to terminate saves like the exit command.
    void terminationSignalsTakeExitPath_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalsTakeExitPath() {
        QFETCH(int, signo);
        // The disposition in force before the App exists, compared with the one left after it is
        // gone.
        struct sigaction before {};
        sigaction(signo, nullptr, &before);
        {
            TestApp t;
            InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
            QVERIFY(t.app->startup(guard));
            t.app->frmmain().onAddpapletTriggered()->setText(QStringLiteral("saved by signal"));
            std::raise(signo);
            // QTRY_VERIFY keeps processing events until exiting() turns true or the wait ends, so
            // the exit may complete after raise returns.
            QTRY_VERIFY(t.app->exiting());
            QVERIFY(!t.app->frmmain().trayIcon()->isVisible());
            QCOMPARE(stored(t.iniPath(), "Paplet 1/text"), QStringLiteral("saved by signal"));
        }
        // the handler that was there before comes back
        struct sigaction after {};
        // Read after the TestApp's scope has closed, so the App has been destroyed; only
        // sa_handler is compared.
        sigaction(signo, nullptr, &after);
        QVERIFY(after.sa_handler == before.sa_handler);
    }
};

ZOVUZOR_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
