/*
 * Tests how notestore maps a StoredNote to and from one ini section per note in a SettingsStore,
 * and how it reads the set of note sections as a whole. Store puts hand-written ini bytes in a
 * temporary folder before the store opens, so each test starts from exact file text. The tests
 * cover defaults for a missing section and how odd text in each key is read. They also cover the
 * text forms write produces and their round trip through a fresh store, section removal, the
 * layout of sections against the stored Total, and alarms stored under another regional format.
 */
#include "testsupport.h"

#include "core/notestore.h"
#include "core/regional.h"
#include "core/settingsstore.h"

#include <QList>

namespace {
// The height and width passed to read; a missing or unreadable height or width takes these.
constexpr double defH = 1800;
constexpr double defW = 2160;

// dir is declared before store, so store is destroyed first, while its folder still exists.
struct Store {
    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    // With no bytes, no file is written and the store opens on a path with nothing there yet.
    explicit Store(const QByteArray& ini = {}) {
        const QString path = dir.filePath(QStringLiteral("paplt32.ini"));
        if (!ini.isEmpty()) {
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.write(ini);
        }
        store = std::make_unique<SettingsStore>(path);
    }
    // Lets tests write *s and (*s). as for a pointer to the store.
    SettingsStore& operator*() { return *store; }
};
} // namespace

class TestCoreNotestore : public QObject {
    Q_OBJECT
private slots:
    void missingSectionGivesDefaults() {
        Store s;
        const StoredNote n = notestore::read(*s, 1, defH, defW);
        QCOMPARE(n.text, QStringLiteral("empty"));
        QCOMPARE(n.left, 0.0);
        QCOMPARE(n.top, 0.0);
        QCOMPARE(n.height, defH);
        QCOMPARE(n.oldheight, qint16(defH));
        QCOMPARE(n.width, defW);
        QVERIFY(!n.hasrung);
        QCOMPARE(n.ringearly, qint16(5));
        QVERIFY(n.date.isNull());
        QCOMPARE(n.time, QTime(0, 0));
        QVERIFY(!n.ontop);
        QVERIFY(n.visible);
        // Section names hold a space; the raw ini text in these tests writes it as %20.
        QCOMPARE(notestore::section(12), QStringLiteral("Paplet 12"));
    }

    void emptyTextIsKept() {
        Store s("[Paplet%201]\ntext=\n");
        // An empty value stays empty, so only a missing key becomes "empty".
        QCOMPARE(notestore::read(*s, 1, defH, defW).text, QString(""));
    }

    // Each row: one key's stored text and the value it must read as.
    void valuesAsRead_data() {
        // Text that does not read as the key's type gives what a missing key gives: "tall" for
        // height gives defH, and "five" for ringearly gives 5.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("left negative fraction") << "left"
                                                << "-120.5" << QVariant(-120.5);
        QTest::newRow("top blanks") << "top"
                                    << " 300 " << QVariant(300.0);
        QTest::newRow("left word") << "left"
                                   << "far" << QVariant(0.0);
        QTest::newRow("height word") << "height"
                                     << "tall" << QVariant(defH);
        // A comma is not taken as a decimal point, so "2040,5" falls back to defW.
        QTest::newRow("width comma") << "width"
                                     << "2040,5" << QVariant(defW);
        // "1290.5" reads as 1290, while 99999, outside qint16, falls back to the default height.
        QTest::newRow("oldheight rounds") << "oldheight"
                                          << "1290.5" << QVariant(1290);
        QTest::newRow("oldheight too big") << "oldheight"
                                           << "99999" << QVariant(int(defH));
        QTest::newRow("ringearly word") << "ringearly"
                                        << "five" << QVariant(5);
        QTest::newRow("ringearly 0") << "ringearly"
                                     << "0" << QVariant(0);
        // TRUE and -1 read as true and 0 as false; a word keeps the key's default, false for
        // hasrung and ontop but true for visible.
        QTest::newRow("hasrung TRUE") << "hasrung"
                                      << "TRUE" << QVariant(true);
        QTest::newRow("hasrung word") << "hasrung"
                                      << "maybe" << QVariant(false);
        QTest::newRow("ontop -1") << "ontop"
                                  << "-1" << QVariant(true);
        QTest::newRow("ontop word") << "ontop"
                                    << "yes" << QVariant(false);
        QTest::newRow("visible 0") << "visible"
                                   << "0" << QVariant(false);
        QTest::newRow("visible word") << "visible"
                                      << "nope" << QVariant(true);
        // The zero form, a word and the impossible 31 February all give a null date; a valid ISO
        // date such as 2026-12-24 reads.
        QTest::newRow("date zero") << "date"
                                   << "00:00:00" << QVariant(QDate());
        QTest::newRow("date word") << "date"
                                   << "christmas" << QVariant(QDate());
        QTest::newRow("date 31 February") << "date"
                                          << "2026-02-31" << QVariant(QDate());
        QTest::newRow("date ISO") << "date"
                                  << "2026-12-24" << QVariant(QDate(2026, 12, 24));
        // An unreadable time gives midnight, the same as no alarm.
        QTest::newRow("time word") << "time"
                                   << "noon" << QVariant(QTime(0, 0));
        QTest::newRow("time 25:99") << "time"
                                    << "25:99" << QVariant(QTime(0, 0));
        QTest::newRow("time 14:30:00") << "time"
                                       << "14:30:00" << QVariant(QTime(14, 30));
    }
    void valuesAsRead() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        // The section gets text "kept" before the row's key, so the last check shows that setting
        // that key leaves the text alone.
        Store s;
        (*s).write("Paplet 1", "text", "kept");
        (*s).write("Paplet 1", key, text);
        const StoredNote n = notestore::read(*s, 1, defH, defW);
        // Fields are mapped by key name so one comparison serves every row; qint16 fields widen to
        // int to match the rows' QVariant types.
        const QVariantMap got{{"left", n.left},       {"top", n.top},
                              {"height", n.height},   {"oldheight", int(n.oldheight)},
                              {"width", n.width},     {"ringearly", int(n.ringearly)},
                              {"hasrung", n.hasrung}, {"ontop", n.ontop},
                              {"visible", n.visible}, {"date", n.date},
                              {"time", n.time}};
        QCOMPARE(got.value(key), expected);
        QCOMPARE(n.text, QStringLiteral("kept"));
    }

    void writtenForms() {
        Store s;
        StoredNote n;
        // A newline and double quotes must come back unchanged through the store.
        n.text = "line one\nline two, with \"quotes\"";
        n.left = -15;
        n.top = 2010.5;
        n.height = 1290;
        n.oldheight = 1800;
        n.width = 2160;
        n.hasrung = true;
        n.ringearly = 10;
        n.date = QDate(2026, 12, 24);
        n.time = QTime(14, 30);
        n.ontop = true;
        n.visible = false;
        notestore::write(*s, 3, n);
        auto v = [&](const char* key) {
            return (*s).read("Paplet 3", QString::fromLatin1(key), "<missing>");
        };
        QCOMPARE(v("text"), n.text);
        // Whole numbers are written without a fraction and fractions as they are, e.g. -15 and
        // 2010.5.
        QCOMPARE(v("left"), QStringLiteral("-15"));
        QCOMPARE(v("top"), QStringLiteral("2010.5"));
        QCOMPARE(v("height"), QStringLiteral("1290"));
        QCOMPARE(v("oldheight"), QStringLiteral("1800"));
        QCOMPARE(v("width"), QStringLiteral("2160"));
        // Booleans are written as True and False.
        QCOMPARE(v("hasrung"), QStringLiteral("True"));
        QCOMPARE(v("ringearly"), QStringLiteral("10"));
        // Date and time use the current regional form; the literal forms are checked only where
        // the system locale is en_US.
        QCOMPARE(v("date"), regional::storedDate(n.date));
        QCOMPARE(v("time"), regional::storedTime(n.time));
        if (QLocale::system().name() == "en_US") {
            QCOMPARE(v("date"), QStringLiteral("12/24/2026"));
            QCOMPARE(v("time"), QStringLiteral("2:30:00 PM"));
        }
        QCOMPARE(v("ontop"), QStringLiteral("True"));
        QCOMPARE(v("visible"), QStringLiteral("False"));
        // After sync, a second store opened on the same path reads the values back from the file,
        // never having held them.
        QVERIFY((*s).sync());

        SettingsStore back(s.store->path());
        const StoredNote r = notestore::read(back, 3, defH, defW);
        QCOMPARE(r.text, n.text);
        QCOMPARE(r.left, n.left);
        QCOMPARE(r.top, n.top);
        QCOMPARE(r.height, n.height);
        QCOMPARE(r.oldheight, n.oldheight);
        QCOMPARE(r.width, n.width);
        QCOMPARE(r.hasrung, n.hasrung);
        QCOMPARE(r.ringearly, n.ringearly);
        QCOMPARE(r.date, n.date);
        QCOMPARE(r.time, n.time);
        QCOMPARE(r.ontop, n.ontop);
        QCOMPARE(r.visible, n.visible);
    }

    void noAlarmIsWrittenAsZero() {
        Store s;
        // A default StoredNote has no alarm: date and time are both written as 00:00:00 and read
        // back as a null date and midnight.
        notestore::write(*s, 1, StoredNote{});
        QCOMPARE((*s).read("Paplet 1", "date", ""), QStringLiteral("00:00:00"));
        QCOMPARE((*s).read("Paplet 1", "time", ""), QStringLiteral("00:00:00"));
        QCOMPARE((*s).read("Paplet 1", "text", ""), QStringLiteral("empty"));
        const StoredNote r = notestore::read(*s, 1, defH, defW);
        QVERIFY(r.date.isNull());
        QCOMPARE(r.time, QTime(0, 0));
    }

    void removeSectionsRemovesOnlyThoseCounted() {
        // Sections 01 and 0 share the prefix but are not note numbers.
        Store s("[Paplet%201]\ntext=a\n[Paplet%202]\ntext=b\n[Paplet%203]\ntext=c\n[Paplet%2001]\ntext=d\n"
                "[Paplet%200]\ntext=e\n");
        // Removes sections 1 to count only; section 3 is above the count and stays.
        notestore::removeSections(*s, 2);
        QVERIFY(!(*s).hasSection("Paplet 1"));
        QVERIFY(!(*s).hasSection("Paplet 2"));
        QVERIFY((*s).hasSection("Paplet 3"));
        // not note sections: never touched
        QVERIFY((*s).hasSection("Paplet 01"));
        QVERIFY((*s).hasSection("Paplet 0"));
    }

    // Which stored sections become notes 1, 2, ...: a count that does not match the sections never costs
    // a note, a few missing sections stay "empty" notes (0), and a count far beyond them is damage.
    void layout_data() {
        // settings is the one line under [Settings], present the note sections in the file,
        // expected l.sections (0 for a slot with no section), damaged l.damaged.
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QList<int>>("present");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("damaged");
        const QList<int> three{1, 2, 3};
        QList<int> twelve;
        for (int k = 1; k <= 12; ++k)
            twelve << k;
        QTest::newRow("Total 3") << QByteArray("Total=3") << three << three << false;
        QTest::newRow("Total blanks") << QByteArray("Total= 3 ") << three << three << false;
        // Total=5 over 1, 2 and 4: slots 3 and 5 have no section and become 0, and this is not
        // damage.
        QTest::newRow("Total 5, gaps")
            << QByteArray("Total=5") << QList<int>{1, 2, 4} << QList<int>{1, 2, 0, 4, 0} << false;
        // More sections than Total: all are kept and the store counts as damaged.
        QTest::newRow("Total 10 under 12") << QByteArray("Total=10") << twelve << twelve << true;
        QTest::newRow("Total 10 under 1..10, 12")
            << QByteArray("Total=10") << twelve.mid(0, 10) + QList<int>{12}
            << twelve.mid(0, 10) + QList<int>{12} << true;
        QTest::newRow("Total 0 under 3") << QByteArray("Total=0") << three << three << true;
        QTest::newRow("Total 32767 over 3") << QByteArray("Total=32767") << three << three << true;
        QTest::newRow("Total 14 over 3") << QByteArray("Total=14") << three << three << true;
        // Total=13 over three sections pads ten empty slots without damage, while Total=14 (eleven
        // missing) keeps only the three and is damage.
        QTest::newRow("Total 13 over 3, ten missing")
            << QByteArray("Total=13") << three << three + QList<int>(10, 0) << false;
        QTest::newRow("Total 99999") << QByteArray("Total=99999") << three << three << true;
        // An unreadable Total is damage, and the sections are listed as found, with no 0 for the
        // gap at 3.
        QTest::newRow("Total word") << QByteArray("Total=two") << QList<int>{1, 2, 4} << QList<int>{1, 2, 4}
                                    << true;
        QTest::newRow("Total negative") << QByteArray("Total=-1") << three << three << true;
        QTest::newRow("Total fraction") << QByteArray("Total=2.5") << three << three << true;
        QTest::newRow("Total empty") << QByteArray("Total=") << three << three << true;
        QTest::newRow("no Total") << QByteArray("font=Arial") << three << three << true;
        // No Total and no notes is an empty store, not damage; no Total with notes is damage.
        QTest::newRow("no Total, no notes")
            << QByteArray("font=Arial") << QList<int>{} << QList<int>{} << false;
        // Total=2 with no sections gives two empty slots.
        QTest::newRow("Total 2, no notes")
            << QByteArray("Total=2") << QList<int>{} << QList<int>{0, 0} << false;
        // Total=5 over 1 to 3 with the file's last line missing: damaged, and only the three
        // present sections are kept.
        QTest::newRow("cut short") << QByteArray("Total=5") << QList<int>{1, 2, 3} << QList<int>{1, 2, 3}
                                   << true;
    }
    void layout() {
        QFETCH(QByteArray, settings);
        QFETCH(QList<int>, present);
        // The cut row is picked by its data tag, so the table needs no extra column.
        const bool cut = QByteArrayView(QTest::currentDataTag()) == "cut short";
        // a file this program wrote: it ends with its last line unless cut short
        QByteArray ini = "; Zovuzor notes and settings\n[Settings]\n" + settings + "\n";
        // Sections 01 and 40000 are in every file and must never count as notes or raise highest.
        ini += "[Paplet%2001]\ntext=not a note\n[Paplet%2040000]\ntext=beyond the largest number\n";
        for (int k : present)
            ini += "[Paplet%20" + QByteArray::number(k) + "]\ntext=" + QByteArray::number(k) + "\n";
        // The closing comment line stands for the file's last line; leaving it off makes the file
        // look cut short.
        if (!cut)
            ini += "; end\n";
        Store s(ini);
        const notestore::Layout l = notestore::layout(*s);
        QTEST(l.sections, "expected");
        QTEST(l.damaged, "damaged");
        // highest is the largest present note number, or 0 with none.
        QCOMPARE(l.highest, present.isEmpty() ? 0 : present.last());
        // storedCount must match the layout's slot count, gaps included.
        QCOMPARE(notestore::storedCount(*s), int(l.sections.size()));
    }

    // An alarm is read in the regional format it was written in, whatever the user's format is now
    // (en_US here). A text that reads in neither is never guessed: no alarm, and the texts go back into
    // the store as they were.
    void alarmAcrossRegionalFormats_data() {
        // The dateformat and timeformat lines stored under [Settings]; empty means a file that
        // stored none.
        QTest::addColumn<QByteArray>("formats");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QDate>("expectedDate");
        QTest::addColumn<QTime>("expectedTime");
        const QByteArray de = "dateformat=dd.MM.yyyy\ntimeformat=HH:mm:ss\n";
        const QByteArray gb = "dateformat=dd/MM/yyyy\ntimeformat=HH:mm:ss\n";
        const QByteArray us = "dateformat=M/d/yyyy\ntimeformat=h:mm:ss AP\n";
        QTest::newRow("de_DE") << de << "15.03.2027"
                               << "14:30:00" << QDate(2027, 3, 15) << QTime(14, 30);
        QTest::newRow("en_GB, 3 April") << gb << "03/04/2027"
                                        << "09:05:00" << QDate(2027, 4, 3) << QTime(9, 5);
        QTest::newRow("en_US") << us << "4/3/2027"
                               << "2:30:00 PM" << QDate(2027, 4, 3) << QTime(14, 30);
        // With no stored format the user's current en_US format is used, so this alarm reads.
        QTest::newRow("earlier file, user's format") << QByteArray() << "4/3/2027"
                                                     << "2:30:00 PM" << QDate(2027, 4, 3) << QTime(14, 30);
        QTest::newRow("no alarm") << de << "00:00:00"
                                  << "00:00:00" << QDate() << QTime(0, 0);
        // not readable: kept
        QTest::newRow("earlier file, de_DE") << QByteArray() << "15.03.2027"
                                             << "14:30:00" << QDate() << QTime();
        // A word reads in no format, like the de_DE texts of a file with no stored format read
        // under en_US, so the alarm stays unread.
        QTest::newRow("word") << us << "next tuesday"
                              << "2:30:00 PM" << QDate() << QTime();
        QTest::newRow("time unreadable") << de << "15.03.2027"
                                         << "halb drei" << QDate() << QTime();
    }
    void alarmAcrossRegionalFormats() {
        QFETCH(QByteArray, formats);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QDate, expectedDate);
        QFETCH(QTime, expectedTime);
        Store s("[Settings]\n" + formats + "[Paplet%201]\ntext=t\ndate=" + date.toUtf8() +
                "\ntime=" + time.toUtf8() + "\n");
        const StoredNote n = notestore::read(*s, 1, defH, defW);
        // An invalid expected time marks a row whose alarm could not be read.
        const bool kept = !expectedTime.isValid();
        // An unread alarm sets alarmUnread and reads as a null date and midnight, so the note
        // shows no alarm.
        QCOMPARE(n.alarmUnread, kept);
        QCOMPARE(n.date, expectedDate);
        QCOMPARE(n.time, kept ? QTime(0, 0) : expectedTime);

        // Written back, an unread alarm must restore the original texts, and a read one takes the
        // current regional form.
        notestore::write(*s, 2, n);
        if (kept) {
            QCOMPARE((*s).read("Paplet 2", "date", ""), date);
            QCOMPARE((*s).read("Paplet 2", "time", ""), time);
        } else {
            QCOMPARE((*s).read("Paplet 2", "date", ""), regional::storedDate(expectedDate));
            QCOMPARE((*s).read("Paplet 2", "time", ""), regional::storedTime(expectedTime));
        }
    }
};

ZOVUZOR_TEST_MAIN(TestCoreNotestore)
#include "tst_core_notestore.moc"
