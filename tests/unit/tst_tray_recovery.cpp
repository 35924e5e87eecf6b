#include "testsupport.h"

#include "app/journalkeeper.h"
#include "core/instanceguard.h"
#include "core/journal.h"

#include <QPlainTextEdit>
#include <QSettings>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString stored(const TestApp& t, const QString& key) {
    QSettings ini(t.iniPath(), QSettings::IniFormat);
    return ini.value(key, QStringLiteral("<missing>")).toString();
}

QByteArray notes(const QList<QByteArray>& texts) {
    QByteArray ini = "[Settings]\nTotal=" + QByteArray::number(texts.size()) + "\n";
    for (int i = 0; i < texts.size(); ++i)
        ini += "[Paplet%20" + QByteArray::number(i + 1) + "]\ntext=" + texts[i] +
               "\nleft=" + QByteArray::number(1500 * (i + 1)) + "\ntop=1500\nwidth=3000\nheight=1800\n";
    return ini;
}

bool start(TestApp& t) {
    InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
    return t.app->startup(guard);
}

QString journalPath(const TestApp& t) {
    return journal::pathFor(t.iniPath());
}

// The texts of the live notes, in note-number order.
QStringList texts(TestApp& t) {
    QStringList out;
    for (int i = 1; i <= t.state().notecount; ++i) {
        if (const auto n = t.app->liveNote(i))
            out << n->text;
    }
    return out;
}

// The program goes down without leaving the orderly way (killed): nothing is saved, nothing removed.
void kill(TestApp& t) {
    t.app.reset();
    t.store.reset();
    t.reset();
}

// Types into a note as the keyboard does.
void type(Paplet* p, const QString& text) {
    p->txtpaplet->setFocus();
    p->txtpaplet->moveCursor(QTextCursor::End);
    QTest::keyClicks(p->txtpaplet, text);
}
} // namespace

class TestTrayRecovery : public QObject {
    Q_OBJECT
private slots:
    // Every kind of change comes back after a kill: texts, places, new and deleted notes, alarms and
    // settings. The user hears of it once, in the language the changes left; the store is written only by
    // the next save, which then takes the journal away.
    void changesComeBackAfterKill() {
        TestApp t;
        t.seed(notes({"one", "two", "three"}));
        QVERIFY(start(t));
        const QByteArray before = fileBytes(t.iniPath());
        AppState& s = t.state();
        type(t.note(1), QStringLiteral(" typed"));
        t.note(2)->setLeftTw(4500);
        t.note(2)->alarmdate = QDate(2027, 3, 15);
        t.note(2)->alarmtime = QTime(9, 30);
        s.confirmdelete = QStringLiteral("False");
        t.note(3)->unloadpaplet();
        type(t.app->frmmain().onAddpapletTriggered(), QStringLiteral("new note"));
        s.language = 1;
        s.backcolor = QStringLiteral("11");
        QVERIFY(t.app->journalKeeper()->flush());
        QCOMPARE(fileBytes(t.iniPath()), before);

        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t), (QStringList{QStringLiteral("one typed"), QStringLiteral("two"),
                                        QStringLiteral("new note")}));
        QCOMPARE(t.note(2)->leftTw(), 4500.0);
        QCOMPARE(t.note(2)->alarmdate, QDate(2027, 3, 15));
        QCOMPARE(t.note(2)->alarmtime, QTime(9, 30));
        QCOMPARE(t.state().language, qint16(1));
        QCOMPARE(t.state().backcolor, QStringLiteral("11"));
        QCOMPARE(t.app->frmmain().tooltip(), QStringLiteral("3 Zovuzor "));
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY2(t.prompts.asked().constFirst().startsWith(QStringLiteral("Zovuzor|Zovuzor wurde")),
                 qPrintable(t.prompts.asked().constFirst()));
        QCOMPARE(fileBytes(t.iniPath()), before); // only a save writes the store

        // killed again before any save: still nothing lost, and said again
        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t).size(), 3);
        QCOMPARE(t.prompts.asked().size(), 2);

        QVERIFY(t.app->saveAll());
        QVERIFY(!QFileInfo::exists(journalPath(t)));
        QCOMPARE(stored(t, "Settings/Total"), QStringLiteral("3"));
        QCOMPARE(stored(t, "Paplet 1/text"), QStringLiteral("one typed"));
        QCOMPARE(stored(t, "Paplet 3/text"), QStringLiteral("new note"));
        QCOMPARE(stored(t, "Settings/language"), QStringLiteral("1"));
        kill(t);
        QVERIFY(start(t));
        QCOMPARE(t.prompts.asked().size(), 2); // nothing to bring back any more
    }

    // A journal written for another store than the one there now applies nothing of its own, but every
    // note in it that the store does not hold as it is comes back beside the store's notes, and the user
    // is told once why; the next save writes them. Unreadable then (something else stood in the file's
    // place), missing then (a link whose target was not there), or changed from outside since.
    void journalForAnotherStoreBringsItsNotesBack_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("told");
        QTest::newRow("unreadable then") << "unreadable"
                                         << "could not be read";
        QTest::newRow("missing then") << "missing"
                                      << "was not there";
        QTest::newRow("changed since") << "changed"
                                       << "changed from outside";
    }
    void journalForAnotherStoreBringsItsNotesBack() {
        QFETCH(QString, how);
        QFETCH(QString, told);
        TestApp t;
        const QByteArray ini = notes({"one", "two"});
        t.seed(ini);
        // where the store's bytes wait while it cannot be read, or its link's target is missing
        const QString aside = t.dir.filePath(QStringLiteral("aside.ini"));
        const QString target = t.dir.filePath(QStringLiteral("dotfiles/paplt32.ini"));
        if (how != "changed") {
            QVERIFY(QFile::rename(t.iniPath(), aside));
            if (how == "unreadable")
                QVERIFY(QDir().mkpath(t.iniPath()));
            else
                QVERIFY(QFile::link(target, t.iniPath()));
            t.reset();
        }
        QVERIFY(start(t));
        t.prompts.clear();
        if (how == "changed")
            type(t.note(1), QStringLiteral(" typed"));
        type(t.app->frmmain().onAddpapletTriggered(), QStringLiteral("new note"));
        QVERIFY(t.app->journalKeeper()->flush());

        kill(t);
        if (how == "unreadable") {
            QVERIFY(QDir().rmdir(t.iniPath()));
            QVERIFY(QFile::rename(aside, t.iniPath()));
        } else if (how == "missing") {
            QVERIFY(QFileInfo(t.iniPath()).isSymLink()); // never replaced by a file
            QVERIFY(QDir().mkpath(QFileInfo(target).path()));
            QVERIFY(QFile::rename(aside, target));
        } else {
            t.seed(notes({"one", "two", "from outside"}));
        }
        t.reset();
        QVERIFY(start(t));
        const QStringList expected = how == "changed"
                                         ? QStringList{"one", "two", "from outside", "one typed", "new note"}
                                         : QStringList{"one", "two", "new note"};
        QCOMPARE(texts(t), expected);
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY2(t.prompts.asked().constFirst().contains(told), qPrintable(t.prompts.asked().constFirst()));
        QVERIFY2(t.prompts.asked().constFirst().contains(QStringLiteral("\nnew note")),
                 qPrintable(t.prompts.asked().constFirst()));

        // killed again before a save: the same notes come back once, not twice
        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t), expected);
        QVERIFY(t.app->saveAll());
        QVERIFY(!QFileInfo::exists(journalPath(t)));
        QCOMPARE(stored(t, "Settings/Total"), QString::number(expected.size()));
        QCOMPARE(stored(t, QStringLiteral("Paplet %1/text").arg(expected.size())),
                 QStringLiteral("new note"));
    }

    // Another program changes the store while the program runs. "save all" keeps that version as a copy
    // and says where at once; the way out (here SIGTERM) asks nothing, says it on standard error and leaves
    // it for the next start, which tells it once.
    void outsideChangeIsKeptAndTold() {
        TestApp t;
        t.seed(notes({"ours"}));
        QVERIFY(start(t));
        auto changeFromOutside = [&t](const QByteArray& text) {
            QFile f(t.iniPath() + QStringLiteral(".tmp"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(notes({text}));
            f.close();
            QVERIFY(::rename(QFile::encodeName(f.fileName()).constData(),
                             QFile::encodeName(t.iniPath()).constData()) == 0);
        };
        auto copiesHolding = [&t](const QByteArray& text) {
            QStringList found;
            const QDir dir(t.dir.path());
            for (const QString& name : dir.entryList({QStringLiteral("paplt32.ini.outside-*")}, QDir::Files))
                if (fileBytes(dir.filePath(name)).contains(text))
                    found << dir.filePath(name);
            return found;
        };

        changeFromOutside("first from outside");
        QVERIFY(t.app->saveAll());
        const QStringList first = copiesHolding("first from outside");
        QCOMPARE(first.size(), 1);
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY2(t.prompts.asked().constFirst().contains(first.constFirst()),
                 qPrintable(t.prompts.asked().constFirst()));
        QCOMPARE(stored(t, "Paplet 1/text"), QStringLiteral("ours"));

        changeFromOutside("second from outside");
        std::raise(SIGTERM);
        QTRY_VERIFY(t.app->exiting());
        QCOMPARE(t.app->exitStatus(), 0);
        QCOMPARE(t.prompts.asked().size(), 1); // nothing asked on the way out
        const QStringList second = copiesHolding("second from outside");
        QCOMPARE(second.size(), 1);
        QCOMPARE(stored(t, "Paplet 1/text"), QStringLiteral("ours"));

        kill(t);
        t.prompts.clear();
        QVERIFY(start(t));
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY2(t.prompts.asked().constFirst().contains(second.constFirst()),
                 qPrintable(t.prompts.asked().constFirst()));
        kill(t);
        QVERIFY(start(t));
        QCOMPARE(t.prompts.asked().size(), 1); // told once
    }

    // An alarm whose texts cannot be read in this regional format is kept as it was written, also when the
    // note that holds it comes back from the journal whole (typed into) rather than by its section.
    void unreadAlarmSurvivesRecovery() {
        TestApp t;
        t.seed(notes({"one", "two"}) + "[Paplet%201]\ndate=2027-13-45\ntime=25h99\n");
        QVERIFY(start(t));
        type(t.note(1), QStringLiteral(" typed"));
        QVERIFY(t.app->journalKeeper()->flush());

        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t).constFirst(), QStringLiteral("one typed"));
        QVERIFY(t.note(1)->alarmdate.isNull());
        QVERIFY(t.app->saveAll());
        QCOMPARE(stored(t, "Paplet 1/date"), QStringLiteral("2027-13-45"));
        QCOMPARE(stored(t, "Paplet 1/time"), QStringLiteral("25h99"));
    }

    // The store renumbers the live notes at every save; the journal names what the store holds, so a
    // kill after a save and further changes neither doubles nor drops a note.
    void notesStayRightAcrossSaves() {
        TestApp t;
        t.seed(notes({"one", "two", "three", "four"}));
        QVERIFY(start(t));
        AppState& s = t.state();
        s.confirmdelete = QStringLiteral("False");
        t.note(2)->unloadpaplet();
        type(t.app->frmmain().onAddpapletTriggered(), QStringLiteral("five"));
        QVERIFY(t.app->saveAll()); // stored now: one three four five
        t.note(1)->unloadpaplet();
        type(t.note(4), QStringLiteral(" typed"));
        type(t.app->frmmain().onAddpapletTriggered(), QStringLiteral("six"));
        QVERIFY(t.app->journalKeeper()->flush());

        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t), (QStringList{QStringLiteral("three"), QStringLiteral("four typed"),
                                        QStringLiteral("five"), QStringLiteral("six")}));
    }

    // Changes are written a moment after the first of them, together: never on every key, and not at all
    // when they undo themselves.
    void writesAreBatched() {
        TestApp t;
        t.seed(notes({"one"}));
        QVERIFY(start(t));
        JournalKeeper* keeper = t.app->journalKeeper();
        type(t.note(1), QStringLiteral(" and forty more characters typed in one go"));
        QCOMPARE(keeper->writes(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(keeper->writes(), 1, 20000);
        QVERIFY(QFileInfo::exists(journalPath(t)));

        // typed back to what the store holds: nothing to keep
        t.note(1)->setText(QStringLiteral("one"));
        QVERIFY(keeper->flush());
        QVERIFY(!QFileInfo::exists(journalPath(t)));
        QCOMPARE(keeper->writes(), 1);
    }

    // A journal from before a save that reached the disk (the program was killed between the two) is
    // stale: the store already holds everything in it.
    void staleJournalIsDropped() {
        TestApp t;
        t.seed(notes({"one", "two"}));
        QVERIFY(start(t));
        type(t.note(1), QStringLiteral(" typed"));
        QVERIFY(t.app->journalKeeper()->flush());
        const QByteArray journalBytes = fileBytes(journalPath(t));
        t.state().confirmdelete = QStringLiteral("False");
        t.note(2)->unloadpaplet();
        QVERIFY(t.app->saveAll());
        QFile stale(journalPath(t));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(journalBytes);
        stale.close();

        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t), QStringList{QStringLiteral("one typed")});
        QVERIFY(t.prompts.asked().isEmpty());
        QVERIFY(!QFileInfo::exists(journalPath(t)));
    }

    // A journal that is not intact brings nothing back and costs no stored note; it is kept aside.
    void damagedJournalIsSetAside() {
        TestApp t;
        t.seed(notes({"one"}));
        QFile bad(journalPath(t));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("ZVZJRNL\ngarbage");
        bad.close();
        QVERIFY(start(t));
        QCOMPARE(texts(t), QStringList{QStringLiteral("one")});
        QVERIFY(t.prompts.asked().isEmpty());
        QVERIFY(!QFileInfo::exists(journalPath(t)));
        QCOMPARE(fileBytes(journalPath(t) + QStringLiteral(".bad")), QByteArray("ZVZJRNL\ngarbage"));
    }

    // When the process ends inside exit() (the window system library does so when the display goes away),
    // the journal is brought up to date first, without waiting for its delay.
    void exitBringsJournalUpToDate() {
        TestApp t;
        t.seed(notes({"one"}));
        QVERIFY(start(t));
        type(t.note(1), QStringLiteral(" typed just now"));
        QVERIFY(!QFileInfo::exists(journalPath(t)));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0)
            std::exit(1);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        kill(t);
        QVERIFY(start(t));
        QCOMPARE(texts(t), QStringList{QStringLiteral("one typed just now")});
    }

    // Asked to end (SIGTERM, the session ending) while the store cannot be written: no question holds the
    // program up, the store is left as it was, the journal keeps the changes, and the status says it
    // failed. The next start brings the changes back and says what happened.
    void signalWithUnwritableStore() {
        TestApp t;
        t.seed(notes({"one"}));
        QVERIFY(start(t));
        const QByteArray before = fileBytes(t.iniPath());
        QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner);
        type(t.note(1), QStringLiteral(" typed"));
        std::raise(SIGTERM);
        QTRY_VERIFY(t.app->exiting());
        QCOMPARE(t.app->exitStatus(), 1);
        QVERIFY(t.prompts.asked().isEmpty());
        QCOMPARE(fileBytes(t.iniPath()), before);

        kill(t);
        QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(start(t));
        QCOMPARE(texts(t), QStringList{QStringLiteral("one typed")});
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY2(t.prompts.asked().constFirst().contains(QStringLiteral("could not save")),
                 qPrintable(t.prompts.asked().constFirst()));
    }

    // The exit command keeps its question; with the journal written, it says the changes are kept.
    void exitCommandSaysChangesAreKept() {
        TestApp t;
        t.seed(notes({"one"}));
        QVERIFY(start(t));
        QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner);
        type(t.note(1), QStringLiteral(" typed"));
        t.prompts.nextAnswer(Prompts::Answer::Yes);
        QVERIFY(t.app->exitCommand());
        QCOMPARE(t.prompts.asked().size(), 1);
        QVERIFY(t.prompts.asked().constFirst().contains(QStringLiteral("are kept")));
        QCOMPARE(t.app->exitStatus(), 1);
        kill(t);
        QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(start(t));
        QCOMPARE(texts(t), QStringList{QStringLiteral("one typed")});
    }

    // A signal while the notes load: loading stops, nothing half-loaded is saved and nothing is lost: the
    // notes not loaded yet are written back as they were stored.
    void signalWhileLoading_data() {
        QTest::addColumn<bool>("writable");
        QTest::newRow("store writable") << true;
        QTest::newRow("store read-only") << false;
    }
    void signalWhileLoading() {
        QFETCH(bool, writable);
        const QList<QByteArray> six{"one", "two", "three", "four", "five", "six"};
        TestApp t;
        t.seed(notes(six));
        if (!writable)
            QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner);
        const QByteArray before = fileBytes(t.iniPath());
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QVERIFY(start(t));
        QVERIFY(t.app->exiting());
        QVERIFY(!t.note(6)); // loading stopped early
        QCOMPARE(t.app->exitStatus(), writable ? 0 : 1);
        QVERIFY(t.prompts.asked().isEmpty());
        if (writable) {
            QCOMPARE(stored(t, "Settings/Total"), QStringLiteral("6"));
            for (int i = 0; i < six.size(); ++i)
                QCOMPARE(stored(t, QStringLiteral("Paplet %1/text").arg(i + 1)), QString::fromLatin1(six[i]));
        } else {
            QCOMPARE(fileBytes(t.iniPath()), before);
        }

        kill(t);
        QFile::setPermissions(t.iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(start(t));
        QCOMPARE(texts(t).size(), 6);
        QCOMPARE(texts(t).constLast(), QStringLiteral("six"));
    }
};

ZOVUZOR_TEST_MAIN(TestTrayRecovery)
#include "tst_tray_recovery.moc"
