/*
 * Checks the journal that holds note changes beside the ini store. It checks that journal::encode
 * and journal::decode carry every field through, that decode turns down any damaged bytes, that
 * journal::File::write survives a kill before any of its steps, and that the journal and its
 * folder get owner-only modes. The helpers build notes and Contents, read raw files and permission
 * bits, and start a full App over a folder to list the note texts a user would see. killAtEachStep
 * first runs one write with a hook that records its steps, then replays it in a forked child that
 * exits before step k, for every k.
 */
#include "testsupport.h"

#include "app/journalkeeper.h"
#include "core/instanceguard.h"
#include "core/journal.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Gives every test note the same position and size, so two notes differ only where a test sets a
// field.
StoredNote note(const QString& text) {
    StoredNote n;
    n.text = text;
    n.left = 1500;
    n.top = 900;
    n.height = 1800;
    n.oldheight = 1800;
    n.width = 2400;
    return n;
}

// The settings pair is the same in every Contents built here, so equality between two of them
// turns on the store id and the notes.
journal::Contents contents(const QByteArray& storeId, std::vector<journal::Note> notes) {
    journal::Contents c;
    c.storeId = storeId;
    c.settings = {{QStringLiteral("font"), QStringLiteral("Arial")},
                  {QStringLiteral("language"), QStringLiteral("0")}};
    c.notes = std::move(notes);
    return c;
}

// A missing or unreadable file yields an empty array instead of failing.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps only the permission bits, so a regular file with mode 0100600 gives 0600; a failed stat
// gives -1, which matches no expected mode.
int mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A failed check here ends only this helper; the calling test carries on with the failure already
// recorded.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The texts of the live notes after a start over `dir`'s store and journal.
QStringList textsAfterStart(const QString& dir) {
    SettingsStore store(dir + QStringLiteral("/paplt32.ini"));
    FakeClock clock;
    ScriptedPrompts prompts;
    RecordingSound sound;
    App app(store, App::Seams{&clock, &prompts, &sound});
    InstanceGuard guard(dir + QStringLiteral("/lock"));
    // A failed start returns one marker entry, so the caller's list comparison fails on a readable
    // value.
    if (!app.startup(guard))
        return {QStringLiteral("<no start>")};
    QStringList texts;
    // Note numbers run from 1 to notecount; a number for which liveNote gives nothing is skipped,
    // so the list holds live notes in number order.
    for (int i = 1; i <= app.state().notecount; ++i) {
        if (const auto n = app.liveNote(i))
            texts << n->text;
    }
    return texts;
}
} // namespace

class TestCoreJournal : public QObject {
    Q_OBJECT
private slots:
    // Everything a note carries comes back from the bytes exactly, whatever its text holds.
    void contentsRoundTrip() {
        // The text mixes separators, bare and paired CR/LF, noncharacters, a byte order mark, ini
        // punctuation, a NUL, an unpaired surrogate and a 5000-character run, any of which a line-
        // or key-based format could lose.
        StoredNote odd = note(QString::fromUtf16(u"\u00a0\u2028\u2029\r\n\r\ufdd0\ufdd1\ufeff@;\"=\\") +
                              QChar(0) + QChar(0xd800) + QString(5000, u'x'));
        odd.left = -12345.5;
        odd.date = QDate(2027, 3, 15);
        odd.time = QTime(23, 59, 58);
        odd.hasrung = true;
        odd.ringearly = 59;
        odd.ontop = true;
        odd.visible = false;
        // As killAtEachStep's expectations show, a number with no note stands for that stored
        // section kept as it is, and 0 with a note carries the whole note; both kinds are mixed
        // here, one note with a null date.
        journal::Contents c = contents(journal::storeId(QStringLiteral("/nonexistent/paplt32.ini")),
                                       {journal::Note{3, std::nullopt}, journal::Note{0, odd},
                                        journal::Note{0, note(QString())}, journal::Note{1, std::nullopt}});
        // Set so the round trip covers this flag too.
        c.saveFailed = true;
        const std::optional<journal::Contents> back = journal::decode(journal::encode(c));
        QVERIFY(back);
        // After whole equality, two fields are checked alone so a failure names them: the odd
        // text, and a null date that must not come back valid.
        QVERIFY(*back == c);
        QCOMPARE(back->notes[1].note->text, odd.text);
        QVERIFY(back->notes[2].note->date.isNull());
    }

    // A journal that is not whole and intact is never taken for one.
    void damagedBytesAreRejected_data() {
        // One valid encoding; each row below damages a copy of it in one way.
        const QByteArray good =
            journal::encode(contents("id", {journal::Note{0, note(QStringLiteral("text"))}}));
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte short") << good.chopped(1);
        QTest::newRow("half") << good.first(good.size() / 2);
        QTest::newRow("a byte more") << good + 'x';
        QByteArray flipped = good;
        // Flips one bit of the middle byte, so decode must notice a change that keeps the length.
        flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
        QTest::newRow("one bit flipped") << flipped;
        QByteArray otherMagic = good;
        // Only the first byte differs, so this row isolates the check on how a journal begins.
        otherMagic[0] = 'X';
        QTest::newRow("not a journal") << otherMagic;
    }
    void damagedBytesAreRejected() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!journal::decode(bytes));
    }

    // A kill at any step of writing leaves the old journal or the new one, never a mix, and a start over
    // what is left loses no note and corrupts none: it shows the notes as the old journal or the new one
    // had them.
    void killAtEachStep() {
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("paplt32.ini"));
        // Three notes and Total=3 on disk: the baseline both journals refer to.
        writeFile(ini, "[Settings]\nTotal=3\n[Paplet%201]\ntext=one\n[Paplet%202]\ntext=two\n"
                       "[Paplet%203]\ntext=three\n");
        const QByteArray id = journal::storeId(ini);
        // old: the first note typed into; new: the second note deleted, the third typed into, a fourth made
        const journal::Contents older =
            contents(id, {journal::Note{0, note(QStringLiteral("one, typed"))},
                          journal::Note{2, std::nullopt}, journal::Note{3, std::nullopt}});
        const journal::Contents newer = contents(id, {journal::Note{0, note(QStringLiteral("one, typed"))},
                                                      journal::Note{0, note(QStringLiteral("three, typed"))},
                                                      journal::Note{0, note(QStringLiteral("four"))}});
        const QStringList olderTexts{QStringLiteral("one, typed"), QStringLiteral("two"),
                                     QStringLiteral("three")};
        const QStringList newerTexts{QStringLiteral("one, typed"), QStringLiteral("three, typed"),
                                     QStringLiteral("four")};
        const QByteArray storeBytes = fileBytes(ini);

        // The steps of one write, in small pieces so that a kill also falls between two of them.
        journal::File counting(ini);
        // A 64-byte chunk splits the payload into several Write steps, so kills also land between
        // pieces of one file write.
        counting.chunk = 64;
        QList<journal::Step> steps;
        counting.beforeStep = [&](journal::Step s) { steps << s; };
        QVERIFY(counting.write(newer));
        QVERIFY(steps.count(journal::Step::Write) > 3);
        // A kill at index k <= renameAt falls before the rename has run.
        const qsizetype renameAt = steps.indexOf(journal::Step::Rename);

        // k runs one past the last step; that hook call never comes, so the last round is a write
        // that finishes.
        for (qsizetype k = 0; k <= steps.size(); ++k) {
            // Each kill point runs over an existing journal and over none.
            for (const bool hadOne : {true, false}) {
                QTemporaryDir run;
                const QString runIni = run.filePath(QStringLiteral("paplt32.ini"));
                writeFile(runIni, storeBytes);
                journal::File file(runIni);
                // Clears any journal first, so the no-journal case really starts without one.
                file.remove();
                if (hadOne)
                    QVERIFY(file.write(older));

                // Forking lets _exit stop the write mid-step without destructors or flushing, like
                // a killed process, while the test process goes on.
                const pid_t child = ::fork();
                QVERIFY(child >= 0);
                if (child == 0) {
                    journal::File writer(runIni);
                    writer.chunk = 64;
                    qsizetype at = 0;
                    // at counts hook calls and the child exits with 9 just before step k; an
                    // uninterrupted write exits 0 or 1, and the parent only checks that the child
                    // exited instead of dying by a signal.
                    writer.beforeStep = [&](journal::Step) {
                        if (at++ == k)
                            ::_exit(9); // killed before this step
                    };
                    ::_exit(writer.write(newer) ? 0 : 1);
                }
                int status = 0;
                QCOMPARE(::waitpid(child, &status, 0), child);
                QVERIFY(WIFEXITED(status));
                const QString where = QStringLiteral("kill before step %1 of %2, %3 journal before")
                                          .arg(k)
                                          .arg(steps.size())
                                          .arg(hadOne ? "a" : "no");

                const std::optional<journal::Contents> left = file.read();
                QStringList expected;
                // Not renamed yet, so the journal on disk must be the earlier one or absent.
                if (k <= renameAt) {
                    // not renamed yet: the old journal, or none
                    QVERIFY2(hadOne ? left && *left == older : !left, qPrintable(where));
                    // With no journal, a start shows the store's own texts unchanged.
                    expected = hadOne ? olderTexts
                                      : QStringList{QStringLiteral("one"), QStringLiteral("two"),
                                                    QStringLiteral("three")};
                } else {
                    QVERIFY2(left && *left == newer, qPrintable(where));
                    expected = newerTexts;
                }
                // A real start over what is left must show exactly the texts of the surviving
                // journal, or of the bare store.
                QCOMPARE(textsAfterStart(run.path()), expected);
                // a start leaves nothing of the cut write behind
                QVERIFY2(!QFileInfo::exists(file.path() + QStringLiteral(".new")), qPrintable(where));
            }
        }
    }

    // The journal is private to the user, like the store.
    void journalIsPrivate() {
        QTemporaryDir dir;
        // The folders in this path do not exist yet, so write must create them.
        journal::File file(dir.filePath(QStringLiteral("new/folder/paplt32.ini")));
        QVERIFY(file.write(contents("id", {})));
        // Owner read and write only on the file, and owner-only access on the folders write made.
        QCOMPARE(mode(file.path()), 0600);
        QCOMPARE(mode(dir.filePath(QStringLiteral("new/folder"))), 0700);
        QVERIFY(file.remove());
        QVERIFY(!file.exists());
    }
};

ZOVUZOR_TEST_MAIN(TestCoreJournal)
#include "tst_core_journal.moc"
