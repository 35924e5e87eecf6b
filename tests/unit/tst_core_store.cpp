/*
 * Checks SettingsStore, the INI file that holds the settings and notes, together with the inifile
 * reader and writer and the storetexts save-failure messages. Most tests write through one store
 * in a temporary folder, sync, then read the result with a fresh store, with QSettings or as raw
 * bytes; init empties that folder before each test. The rules covered include exact round trips of
 * awkward texts, file order, damaged and cut-short files copied before any write, failed saves
 * that keep memory and the old file, private file modes, whole-file replacement, daily and outside
 * copies, links, and reading in pieces. One test starts this binary again as a child process,
 * steered by an environment variable that carries the store's path.
 */
#include "testsupport.h"

#include "core/inifile.h"
#include "core/settingsstore.h"
#include "core/storetexts.h"

#include <QSettings>

#include <QProcess>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Registers the Failure enum with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(SettingsStore::Failure)

namespace {
// Section name for note k; for example, k = 3 gives "Paplet 3".
QString notestoreSection(int k) {
    return QStringLiteral("Paplet %1").arg(k);
}

// A file that cannot be opened gives an empty array, so a missing file compares like an empty one.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failed QVERIFY here records the failure but returns only from this helper, and the calling
    // test carries on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Texts that trip up INI files: each must come back exactly, also in another process.
QList<QPair<QString, QString>> awkwardTexts() {
    // Key and text pairs. "nul" is built with an explicit length of 5 so the embedded zero
    // character is kept; "surrogates" mixes a lone high surrogate, a lone low one and a valid
    // pair; "long" is 100000 characters.
    return {
        {QStringLiteral("lines"), QStringLiteral("first\nsecond\r\nthird\n")},
        {QStringLiteral("comma"), QStringLiteral("10,5")},
        {QStringLiteral("commas"), QStringLiteral("a, b ,c")},
        {QStringLiteral("semicolon"), QStringLiteral("a;b ; c")},
        {QStringLiteral("at"), QStringLiteral("@leading")},
        {QStringLiteral("atvariant"), QStringLiteral("@Variant(abc)")},
        {QStringLiteral("quotes"), QStringLiteral("\"quoted\" and 'single' \"")},
        {QStringLiteral("blanks"), QStringLiteral("  around  ")},
        {QStringLiteral("empty"), QString(u""_qs)},
        {QStringLiteral("umlauts"), QStringLiteral("Größe über Ärger € ✓")},
        {QStringLiteral("backslash"), QStringLiteral("C:\\notes\\a.wav \\n")},
        {QStringLiteral("equals"), QStringLiteral("=a=b=")},
        {QStringLiteral("hash"), QStringLiteral("#not a comment")},
        {QStringLiteral("brackets"), QStringLiteral("[Settings]\n[Paplet 1]")},
        {QStringLiteral("tab"), QStringLiteral("\tx\t")},
        {QStringLiteral("percent"), QStringLiteral("100% %20")},
        {QStringLiteral("long"), QString(100000, u'x') + QStringLiteral("\nend")},
        // what readers or editors change or drop: each must come back exactly all the same
        {QStringLiteral("bom"), QStringLiteral("\uFEFFstarts with a byte order mark")},
        {QStringLiteral("bomonly"), QStringLiteral("\uFEFF")},
        {QStringLiteral("separators"), QStringLiteral("a\u2028b\u2029c\u0085d")},
        {QStringLiteral("nbsp"), QStringLiteral("\u00A0 spaced \u00A0")},
        {QStringLiteral("cr"), QStringLiteral("lone\rcarriage return\r")},
        {QStringLiteral("controls"), QStringLiteral("\x01\x1f\x7f\u0080 then hex abc123")},
        {QStringLiteral("nul"), QString::fromUtf16(u"a\0b12", 5)},
        {QStringLiteral("surrogates"),
         QString(QChar(0xD800)) + u'x' + QChar(0xDC00) + QStringLiteral("\U0001F600") + QChar(0xDBFF)},
        {QStringLiteral("noncharacters"), QStringLiteral("\uFDD0\uFDD1\uFFFE\uFFFF")},
        {QStringLiteral("doubleat"), QStringLiteral("@@double")},
        {QStringLiteral("stringmarker"), QStringLiteral("@String(abc)")},
    };
}

// Texts that QSettings itself loses: files written by earlier versions never held them.
bool qsettingsKeeps(const QString& key) {
    // Only bom, bomonly and surrogates are excluded; every other awkward text is expected to
    // survive a write by QSettings.
    return key != QLatin1String("bom") && key != QLatin1String("bomonly") &&
           key != QLatin1String("surrogates");
}
} // namespace

// One temporary folder serves the whole run; init empties it before each test, and path() names a
// file inside it.
class TestCoreStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // With no argument, this is the store file's usual name inside the temporary folder.
    QString path(const QString& name = QStringLiteral("paplt32.ini")) const { return m_dir.filePath(name); }

private slots:
    void init() {
        // Runs before each test, and is also called directly by
        // cutShortFileKeepsEveryNoteBeforeTheCut; Hidden and System are included so that dotfiles
        // and broken links are removed too.
        for (const QString& e :
             QDir(m_dir.path())
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            // Owner rights are restored first, because tests leave read-only files and folders
            // behind, and those could not otherwise be removed.
            QFile::setPermissions(path(e),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFileInfo(path(e)).isDir() ? (void)QDir(path(e)).removeRecursively()
                                       : (void)QFile::remove(path(e));
        }
    }

    void defaultPathFollowsConfigHome() {
        // The expected path is built from XDG_CONFIG_HOME as it stands when the test runs.
        QCOMPARE(SettingsStore::defaultPath(),
                 qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/paplt32/paplt32.ini"));
    }

    // An empty written value counts as present: read gives the empty text, not the default, before
    // and after a save and a reload.
    void emptyValueIsNotMissing() {
        {
            SettingsStore s(path());
            QCOMPARE(s.read("Settings", "wave", "none"), QStringLiteral("none"));
            s.write("Settings", "wave", "");
            QCOMPARE(s.read("Settings", "wave", "none"), QString());
            QVERIFY(s.contains("Settings", "wave"));
            QVERIFY(s.sync());
        }
        SettingsStore s(path());
        QVERIFY(s.contains("Settings", "wave"));
        QCOMPARE(s.read("Settings", "wave", "none"), QString(""));
        // A missing key, or a section never written, gives the caller's default.
        QCOMPARE(s.read("Settings", "other", "dflt"), QStringLiteral("dflt"));
        QCOMPARE(s.read("Nowhere", "wave", "dflt"), QStringLiteral("dflt"));
        QVERIFY(!s.hasSection("Nowhere"));
    }

    // Keys and section names are case-sensitive: "Total" and "total" are two keys, and "settings"
    // does not find "Settings".
    void keysAreCaseSensitive() {
        SettingsStore s(path());
        s.write("Settings", "Total", "3");
        s.write("Settings", "total", "7");
        QVERIFY(s.sync());
        SettingsStore back(path());
        QCOMPARE(back.read("Settings", "Total", ""), QStringLiteral("3"));
        QCOMPARE(back.read("Settings", "total", ""), QStringLiteral("7"));
        QVERIFY(!back.contains("settings", "Total"));
    }

    // Removing a section drops all of its keys in memory and in the file, while removing a section
    // that is not there changes nothing.
    void removeSectionDropsEveryKey() {
        {
            SettingsStore s(path());
            s.write("Paplet 1", "text", "one");
            s.write("Paplet 1", "left", "15");
            s.write("Paplet 2", "text", "two");
            QVERIFY(s.sync());
        }
        // Section names are written in QSettings' escaped form, with the blank as %20.
        QVERIFY(fileBytes(path()).contains("[Paplet%201]"));
        SettingsStore s(path());
        QVERIFY(s.hasSection("Paplet 1"));
        s.removeSection("Paplet 1");
        s.removeSection("Paplet 9"); // not there: nothing happens
        QVERIFY(!s.hasSection("Paplet 1"));
        QVERIFY(!s.contains("Paplet 1", "left"));
        QVERIFY(s.sync());
        SettingsStore back(path());
        QVERIFY(!back.hasSection("Paplet 1"));
        QCOMPARE(back.read("Paplet 2", "text", ""), QStringLiteral("two"));
        QCOMPARE(back.read("Paplet 1", "text", "empty"), QStringLiteral("empty"));
    }

    // Written here, read back by a second process: by the store, and by QSettings as earlier versions of
    // the program (and other tools) read the file.
    void awkwardTextsRoundTripAcrossProcesses() {
        {
            // Every awkward text goes into one section, and the save must succeed before the child
            // reads the file.
            SettingsStore s(path());
            for (const auto& [key, text] : awkwardTexts())
                s.write("Paplet 1", key, text);
            QVERIFY(s.sync());
        }
        // The child is this binary with the reading slot as its argument; the store's path reaches
        // it through the environment.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZOVUZOR_CHILD_STORE", path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childReadsAwkwardTexts")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        // On failure, the last 2000 bytes of the child's output are shown.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 out.right(2000).constData());
        // The PASS line must be there as well, since a child that skipped its slot also exits with
        // code 0.
        QVERIFY(out.contains("PASS   : TestCoreStore::childReadsAwkwardTexts()"));
    }

    // Reads the file with both the store and QSettings. No key is excluded here, so even texts
    // that QSettings cannot keep on its own must be written in a form that QSettings reads back as
    // exactly that QString.
    void childReadsAwkwardTexts() {
        const QString file = qEnvironmentVariable("ZOVUZOR_CHILD_STORE");
        if (file.isEmpty())
            QSKIP("runs as the second process of awkwardTextsRoundTripAcrossProcesses");
        SettingsStore s(file);
        QVERIFY(!s.wasDamaged());
        QSettings qs(file, QSettings::IniFormat);
        for (const auto& [key, text] : awkwardTexts()) {
            QVERIFY2(s.contains("Paplet 1", key), qPrintable(key));
            QCOMPARE(s.read("Paplet 1", key, "missing"), text);
            const QVariant v = qs.value("Paplet 1/" + key);
            // The value must come back as a string, not as a list or some other variant type that
            // QSettings could make of it.
            QVERIFY2(v.typeId() == QMetaType::QString, qPrintable(key));
            QCOMPARE(v.toString(), text);
        }
        QCOMPARE(qs.status(), QSettings::NoError);
    }

    // A file QSettings wrote (every earlier version saved through it) reads the same here.
    void filesOfEarlierVersionsRead() {
        const QString file = path(QStringLiteral("qsettings.ini"));
        {
            // QSettings writes a Total, a key outside every section, twelve notes and every
            // awkward text that it keeps.
            QSettings qs(file, QSettings::IniFormat);
            qs.setValue("Settings/Total", "12");
            qs.setValue("rootkey", "outside every section");
            for (int k = 1; k <= 12; ++k)
                qs.setValue(QStringLiteral("Paplet %1/text").arg(k), QStringLiteral("note %1").arg(k));
            for (const auto& [key, text] : awkwardTexts())
                if (qsettingsKeeps(key))
                    qs.setValue("Paplet 1/" + key, text);
            qs.sync();
            QCOMPARE(qs.status(), QSettings::NoError);
        }
        SettingsStore s(file);
        QVERIFY(!s.wasDamaged());
        QCOMPARE(s.read("Settings", "Total", ""), QStringLiteral("12"));
        // The empty section name reaches the key QSettings wrote outside every section, which it
        // stores under [General].
        QCOMPARE(s.read("", "rootkey", ""), QStringLiteral("outside every section"));
        QCOMPARE(s.read("Paplet 12", "text", ""), QStringLiteral("note 12"));
        for (const auto& [key, text] : awkwardTexts())
            if (qsettingsKeeps(key))
                QCOMPARE(s.read("Paplet 1", key, "missing"), text);
    }

    // Raw values as they may stand in a file (by hand or by an earlier version): read as QSettings reads
    // them wherever it reads them as a text.
    void rawValuesReadAsQSettingsReadsThem_data() {
        // One raw value per row; the expected text is not given here but taken from QSettings at
        // run time.
        QTest::addColumn<QByteArray>("raw");
        QTest::newRow("plain") << QByteArray("plain text");
        QTest::newRow("blanks around") << QByteArray("  spaced out \t ");
        QTest::newRow("quoted") << QByteArray("\"a ; b = c\"");
        QTest::newRow("quoted with blanks") << QByteArray("  \"  inner  \"  ");
        QTest::newRow("half quoted") << QByteArray("\"half\" quoted");
        QTest::newRow("comment") << QByteArray("value ; a comment \"with a quote");
        QTest::newRow("escapes") << QByteArray("a\\nb\\tc\\rd\\\\e\\\"f\\?\\'");
        QTest::newRow("hex") << QByteArray("\\x41\\x0042\\xe4\\x20ac");
        QTest::newRow("octal") << QByteArray("\\101\\0\\7");
        QTest::newRow("dangling x") << QByteArray("end\\x");
        QTest::newRow("unknown escape") << QByteArray("a\\zb");
        QTest::newRow("escaped line end") << QByteArray("first\\\nsecond");
        QTest::newRow("escaped CRLF") << QByteArray("first\\\r\nsecond");
        QTest::newRow("double at") << QByteArray("@@at");
        QTest::newRow("string marker") << QByteArray("@String(text)");
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80");
        QTest::newRow("escaped blank kept") << QByteArray("x\\x20");
        QTest::newRow("empty") << QByteArray("");
    }
    void rawValuesReadAsQSettingsReadsThem() {
        QFETCH(QByteArray, raw);
        // Each row gets its own file, named by its data tag.
        const QString file = path(QStringLiteral("raw-%1.ini").arg(QTest::currentDataTag()));
        // The line after the value checks that reading the value stops at its own line instead of
        // running into the next one.
        writeBytes(file, "[Section]\nkey=" + raw + "\nnext=1\n");
        const QVariant expected = QSettings(file, QSettings::IniFormat).value("Section/key");
        // Only rows where QSettings gives a string are compared, and this is asserted first so the
        // comparison is text against text.
        QCOMPARE(expected.typeId(), QMetaType::QString);
        SettingsStore s(file);
        QVERIFY(!s.wasDamaged());
        QCOMPARE(s.read("Section", "key", "missing"), expected.toString());
        QCOMPARE(s.read("Section", "next", "missing"), QStringLiteral("1"));
    }

    // Section and key names with QSettings' escapes, and its name for keys outside every section: read
    // as QSettings reads them, and written back so that QSettings finds every one again.
    void namesReadAsQSettingsReadsThem() {
        const QString file = path(QStringLiteral("names.ini"));
        // Names with percent escapes, a [General] section, an escaped [%General], a backslash in a
        // key and blanks inside a header; QSettings finds six keys here.
        writeBytes(file, "top=0\n[%U00E4%U20ACx]\nk%20ey=1\n[General]\nroot=2\n[%General]\ng=3\n"
                         "[Paplet 7]\nsub\\key=4\n[  Paplet%205  ]\ntext=5\n");
        auto keysOf = [](QSettings& qs) {
            QMap<QString, QString> all;
            for (const QString& key : qs.allKeys())
                all.insert(key, qs.value(key).toString());
            return all;
        };
        QSettings before(file, QSettings::IniFormat);
        const QMap<QString, QString> want = keysOf(before);
        QCOMPARE(want.size(), 6);
        SettingsStore s(file);
        QVERIFY(!s.wasDamaged());
        for (auto k = want.cbegin(); k != want.cend(); ++k) {
            // Splits each QSettings key at its first slash: the section before, the key after, and
            // no slash means the empty section; for example, "A/b/c" gives section "A" and key
            // "b/c".
            const qsizetype slash = k.key().indexOf(u'/');
            const QString section = slash < 0 ? QString() : k.key().left(slash);
            QCOMPARE(s.read(section, k.key().mid(slash + 1), "missing"), k.value());
        }
        // One change and a save rewrite the whole file, so every name must be written back in a
        // form QSettings decodes to the same key.
        s.write("Settings", "Total", "0");
        QVERIFY(s.sync());
        QSettings after(file, QSettings::IniFormat);
        QMap<QString, QString> got = keysOf(after);
        // take removes the one added key, so the rest must equal the map from before.
        QCOMPARE(got.take("Settings/Total"), QStringLiteral("0"));
        QCOMPARE(got, want);
    }

    // Settings first with "Total" leading, then the notes by number: a file cut short keeps every note
    // before the cut, and says how many there were. Other sections follow; its last line ends it.
    void fileOrder() {
        {
            // Keys are written in a scrambled order: font before Total, notes 10, 2, 1, 11, then a
            // key outside every section and a "Paplet 01" section.
            SettingsStore s(path());
            s.write("Settings", "font", "Arial");
            s.write("Other", "x", "1");
            for (int k : {10, 2, 1, 11})
                s.write(QStringLiteral("Paplet %1").arg(k), "text", QString::number(k));
            s.write("", "root", "r");
            s.write("Paplet 01", "text", "not a note number");
            s.write("Settings", "Total", "4");
            QVERIFY(s.sync());
        }
        const QByteArray bytes = fileBytes(path());
        const QList<QByteArray> lines = bytes.trimmed().split('\n');
        // The first line is the store's header comment, and the last is the end marker.
        QVERIFY2(lines.first().startsWith("; Zovuzor"), bytes.constData());
        QCOMPARE(lines.last(), QByteArray("; end"));
        // Total leads its section even though font was written first.
        QVERIFY2(bytes.contains("\n[Settings]\nTotal=4\nfont=Arial\n"), bytes.constData());
        qsizetype at = bytes.indexOf("[Settings]");
        // Each header must come after the one before it: notes in number order (1, 2, 10, 11, not
        // 1, 10, 11, 2), then other sections, "Paplet 01" among them because a leading zero is not
        // a note number, and [General] last.
        for (const char* next : {"[Paplet%201]", "[Paplet%202]", "[Paplet%2010]", "[Paplet%2011]", "[Other]",
                                 "[Paplet%2001]", "[General]"}) {
            const qsizetype n = bytes.indexOf(next);
            QVERIFY2(n > at, next);
            at = n;
        }
    }

    // Cut at any line end (or inside a line), the file reads as damaged, and every note whose section lies
    // wholly before the cut comes back whole.
    void cutShortFileKeepsEveryNoteBeforeTheCut() {
        const int notes = 12;
        {
            SettingsStore s(path());
            s.write("Settings", "font", "Arial");
            s.write("Settings", "Total", QString::number(notes));
            for (int k = 1; k <= notes; ++k) {
                // Each note's text spans two lines and holds a comma and a semicolon, so a cut can
                // fall inside a value that a plain INI reader would split.
                s.write(notestoreSection(k), "text",
                        QStringLiteral("note %1\nline two, with; a comma").arg(k));
                s.write(notestoreSection(k), "left", QString::number(k * 15));
            }
            QVERIFY(s.sync());
        }
        const QByteArray whole = fileBytes(path());
        QVERIFY(!SettingsStore(path()).wasDamaged());
        QList<qsizetype> cuts;
        // One cut after every line end except the final byte, since cutting there would leave the
        // whole file.
        for (qsizetype i = 0; i < whole.size() - 1; ++i)
            if (whole[i] == '\n')
                cuts << i + 1;
        // Cuts inside lines as well: every 37th byte from byte 5 onward.
        for (qsizetype i = 5; i < whole.size() - 1; i += 37)
            cuts << i;
        const QString cutPath = path(QStringLiteral("cut.ini"));
        for (const qsizetype cut : cuts) {
            const QByteArray bytes = whole.left(cut);
            // Empties the folder first, so each cut starts clean and the previous cut's backup is
            // not left lying beside it.
            init();
            writeBytes(cutPath, bytes);
            SettingsStore s(cutPath);
            // Every cut must be reported as damaged and cut short; the message names the cut's
            // byte offset.
            QVERIFY2(s.wasDamaged() && s.wasCutShort(), qPrintable(QStringLiteral("cut at %1").arg(cut)));
            // The backup holds exactly the cut bytes.
            QCOMPARE(fileBytes(s.backupPath()), bytes);
            // Total is known only if its whole line survived the cut.
            if (bytes.contains("Total=12\n"))
                QCOMPARE(s.read("Settings", "Total", ""), QStringLiteral("12"));
            for (int k = 1; k <= notes; ++k) {
                // Note k is whole only if the next note's header is still in the bytes, and the
                // last note only if the end marker line is; the loop stops at the first note that
                // may be cut, because no later note can be whole either.
                const QByteArray next = "[Paplet%20" + QByteArray::number(k + 1) + "]";
                if (k < notes && !bytes.contains(next))
                    break; // this note's section may be cut
                if (k == notes && !bytes.contains("\n; end\n"))
                    break;
                QCOMPARE(s.read(notestoreSection(k), "text", ""),
                         QStringLiteral("note %1\nline two, with; a comma").arg(k));
                QCOMPARE(s.read(notestoreSection(k), "left", ""), QString::number(k * 15));
            }
        }
    }

    // Values typed by hand that the INI parser would read as lists or typed values are the user's text.
    void handEditedValuesReadAsTyped() {
        // Values typed by hand: "10,5" is not a list; the wave line's doubled backslash reads as
        // one backslash, with the blanks around it trimmed; "@Rect(1 2 3 4)" stays text rather
        // than a typed value; " 14" reads as "14".
        writeBytes(path(), "[Settings]\nfontsize=10,5\nwave= C:\\\\a , b.wav \nfont=@Rect(1 2 3 4)\n"
                           "backcolor= 14\n[Paplet 1]\ntext=spaced header\n");
        SettingsStore s(path());
        QVERIFY(!s.wasDamaged());
        QCOMPARE(s.read("Settings", "fontsize", ""), QStringLiteral("10,5"));
        QCOMPARE(s.read("Settings", "wave", ""), QStringLiteral("C:\\a , b.wav"));
        QCOMPARE(s.read("Settings", "font", ""), QStringLiteral("@Rect(1 2 3 4)"));
        QCOMPARE(s.read("Settings", "backcolor", ""), QStringLiteral("14"));
        QCOMPARE(s.read("Paplet 1", "text", ""), QStringLiteral("spaced header"));
        // and they survive a save unchanged
        s.write("Settings", "Total", "1");
        QVERIFY(s.sync());
        SettingsStore back(path());
        QCOMPARE(back.read("Settings", "fontsize", ""), QStringLiteral("10,5"));
        QCOMPARE(back.read("Settings", "font", ""), QStringLiteral("@Rect(1 2 3 4)"));
    }

    void damagedFileIsCopiedBeforeAnyWrite_data() {
        // Each row gives damaged bytes and one key that must still be read from them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("keptSection");
        QTest::addColumn<QString>("keptKey");
        QTest::addColumn<QString>("keptText");
        QTest::newRow("garbage bytes") << QByteArray("[Settings]\nfont=Arial\n\x01\x02\xff\xfe\x80 junk\n"
                                                     "[Paplet%201]\ntext=hi\n")
                                       << "Paplet 1"
                                       << "text"
                                       << "hi";
        // The length is given because the bytes contain zero bytes, which the char-pointer
        // constructor would stop at.
        QTest::newRow("binary head") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n[Settings]\nfont=Arial\n",
                                                   39)
                                     << "Settings"
                                     << "font"
                                     << "Arial";
        QTest::newRow("unclosed quote") << QByteArray("[Settings]\nfont=\"Arial\nfontsize=12\n[Paplet%201]\n"
                                                      "text=after the quote\n")
                                        << "Paplet 1"
                                        << "text"
                                        << "after the quote";
        // A quote closed early and then opened again damages the file, yet font still reads as
        // Arial.
        QTest::newRow("unclosed quote, first key")
            << QByteArray("[Settings]\nfont=\"Ari\"al\"\nfontsize=12\n") << "Settings"
            << "font"
            << "Arial";
        QTest::newRow("unclosed quote, CRLF") << QByteArray("[Settings]\r\nfont=\"Arial\r\nfontsize=12\r\n"
                                                            "[Paplet%201]\r\ntext=after\r\n")
                                              << "Paplet 1"
                                              << "text"
                                              << "after";
        QTest::newRow("header without ]") << QByteArray("[Settings]\nfont=Arial\n[Paplet 1\ntext=one\n"
                                                        "[Paplet%202]\ntext=two\n")
                                          << "Paplet 2"
                                          << "text"
                                          << "two";
        QTest::newRow("line without =") << QByteArray("[Settings]\nfontsize\nfont=Arial\n") << "Settings"
                                        << "font"
                                        << "Arial";
        // Bytes that are not UTF-8 in one value damage the file, while the settings before them
        // still read.
        QTest::newRow("not UTF-8") << QByteArray("[Settings]\nfont=Arial\n[Paplet%201]\ntext=Gr\xf6\xdf"
                                                 "e\n")
                                   << "Settings"
                                   << "font"
                                   << "Arial";
        // A file in the store's own layout but without its end line, so it reads as cut short at a
        // line end.
        const QByteArray ours = "; Zovuzor notes and settings\n[Settings]\nTotal=2\n[Paplet%201]\ntext=one\n"
                                "[Paplet%202]\ntext=two\n";
        QTest::newRow("cut short at a line end") << ours << "Paplet 2"
                                                 << "text"
                                                 << "two";
        // chopped(3) leaves only "text=t" of the last note, so it is note 1 that must survive
        // whole.
        QTest::newRow("cut short in a value") << ours.chopped(3) << "Paplet 1"
                                              << "text"
                                              << "one";
    }
    void damagedFileIsCopiedBeforeAnyWrite() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, keptSection);
        QFETCH(QString, keptKey);
        QFETCH(QString, keptText);
        // Each row's bytes become the store file before the store opens it.
        writeBytes(path(), bytes);
        {
            SettingsStore s(path());
            QVERIFY(s.wasDamaged());
            // The backup is the store file's name plus ".bad", and it is written when the store
            // opens the file, before any save.
            QCOMPARE(s.backupPath(), path("paplt32.ini.bad"));
            QCOMPARE(fileBytes(s.backupPath()), bytes);
            QCOMPARE(fileBytes(path()), bytes); // nothing written yet
            QCOMPARE(s.read(keptSection, keptKey, "lost"), keptText);
            // 0x0077 masks the group and other permission bits, so the copy must be readable by
            // its owner only.
            QCOMPARE(QFileInfo(s.backupPath()).permissions() & 0x0077, QFileDevice::Permissions());
            // the first save writes what was read, cleanly
            QVERIFY(s.sync());
        }
        // After that first save the file reads as sound, and the .bad copy stays.
        SettingsStore back(path());
        QVERIFY(!back.wasDamaged());
        QCOMPARE(back.read(keptSection, keptKey, "lost"), keptText);
        QCOMPARE(fileBytes(path("paplt32.ini.bad")), bytes);
    }

    void olderCopiesAreNeverOverwritten() {
        // An older .bad is kept, so this damaged file is copied to .bad.1 instead.
        writeBytes(path("paplt32.ini.bad"), "an older copy");
        writeBytes(path(), "[Settings]\nfont=\"A\n");
        {
            SettingsStore s(path());
            QCOMPARE(s.backupPath(), path("paplt32.ini.bad.1"));
        }
        // the same damaged file met again (not saved in between) keeps its one copy
        SettingsStore again(path());
        // Opening the same damaged file again reuses .bad.1 and makes no .bad.2.
        QCOMPARE(again.backupPath(), path("paplt32.ini.bad.1"));
        QCOMPARE(fileBytes(path("paplt32.ini.bad")), QByteArray("an older copy"));
        QCOMPARE(fileBytes(path("paplt32.ini.bad.1")), QByteArray("[Settings]\nfont=\"A\n"));
        QVERIFY(!QFile::exists(path("paplt32.ini.bad.2")));
    }

    void damagedFileWithoutCopyIsNeverOverwritten() {
        // The store's folder is made read-only after the damaged file is written, so no backup
        // copy can be made beside it.
        QDir().mkpath(path("ro"));
        const QString ini = path("ro/paplt32.ini");
        writeBytes(ini, "[Settings]\nfont=\"A\n");
        QFile::setPermissions(path("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        SettingsStore s(ini);
        QVERIFY(s.wasDamaged());
        // With no copy made, backupPath is empty and the save refuses to replace the damaged file.
        QVERIFY(s.backupPath().isEmpty());
        s.write("Settings", "Total", "0");
        QVERIFY(!s.sync());
        QFile::setPermissions(path("ro"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // once a copy can be made, the save goes through
        QVERIFY(s.sync());
        QCOMPARE(fileBytes(ini + ".bad"), QByteArray("[Settings]\nfont=\"A\n"));
    }

    void soundFileIsNotDamaged() {
        // A sound file: a comment holding a quote, CRLF line ends, a comment after a value, a
        // quoted semicolon, a blank line, and an escaped line end inside quotes that joins "one"
        // and "two".
        writeBytes(path(),
                   "; comment \"\n[Settings]\r\nfont=Arial ; trailing \"comment\r\nwave=\"a;b\"\r\n\r\n"
                   "text=\"one\\\r\ntwo\"\n");
        SettingsStore s(path());
        QVERIFY(!s.wasDamaged());
        QVERIFY(s.backupPath().isEmpty());
        QCOMPARE(s.read("Settings", "font", ""), QStringLiteral("Arial"));
        QCOMPARE(s.read("Settings", "wave", ""), QStringLiteral("a;b"));
        QCOMPARE(s.read("Settings", "text", ""), QStringLiteral("onetwo"));
        QVERIFY(!QFile::exists(path("paplt32.ini.bad")));
    }

    void unreadableStoreIsNeverReplaced() {
        // A folder stands where the file should be: reads give the defaults, and the save fails
        // without touching the folder.
        QDir().mkpath(path()); // a folder where the file should be
        SettingsStore s(path());
        QVERIFY(s.wasDamaged());
        QCOMPARE(s.read("Settings", "font", "Arial"), QStringLiteral("Arial"));
        s.write("Settings", "font", "x");
        QVERIFY(!s.sync());
        QVERIFY(QFileInfo(path()).isDir());
    }

    void failedSyncReportsAndKeepsMemory_data() {
        // Each row gives how the save is blocked, the Failure value expected, and a piece of the
        // message that must appear.
        QTest::addColumn<QString>("how");
        QTest::addColumn<SettingsStore::Failure>("why");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only file")
            << "file" << SettingsStore::Failure::FileReadOnly << "The file is read-only.";
        QTest::newRow("read-only folder")
            << "folder" << SettingsStore::Failure::FolderReadOnly << "Its folder cannot be written to.";
        QTest::newRow("folder is a file")
            << "blocked" << SettingsStore::Failure::FolderNotCreated << "Its folder could not be created.";
    }
    void failedSyncReportsAndKeepsMemory() {
        QFETCH(QString, how);
        QFETCH(SettingsStore::Failure, why);
        QFETCH(QString, reason);
        QDir().mkpath(path("cfg"));
        // In the "blocked" case, a plain file named "plain" stands where the store's folder must
        // be created, so the folder cannot be made.
        QString ini = path("cfg/paplt32.ini");
        const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        writeBytes(ini, "[Settings]\nfont=Arial\n");
        if (how == "blocked") {
            writeBytes(path("plain"), "x");
            ini = path("plain/paplt32.ini");
        }
        SettingsStore s(ini);
        // Rights are taken away only after the store has opened the file, so loading succeeds and
        // only the save fails.
        if (how == "file")
            QFile::setPermissions(ini, QFileDevice::ReadOwner);
        if (how == "folder")
            QFile::setPermissions(path("cfg"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        s.write("Settings", "font", "Verdana");
        QVERIFY(!s.sync());
        QCOMPARE(s.failure(), why);
        // the message names the reason, and no other
        const QString message = storetexts::saveFailed(s, false);
        QVERIFY2(message.contains(reason), qPrintable(message));
        // "disk" must not appear in the message, since none of these failures is about disk space.
        QVERIFY2(!message.contains("disk"), qPrintable(message));
        // A failed save keeps the new value in memory.
        QCOMPARE(s.read("Settings", "font", ""), QStringLiteral("Verdana"));
        if (how == "blocked")
            return;
        // The old file is unchanged, and nothing else (such as a temporary file) is left in its
        // folder.
        QCOMPARE(fileBytes(ini), QByteArray("[Settings]\nfont=Arial\n"));
        QVERIFY(QDir(path("cfg")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size() ==
                1);
        // Once rights are back, the same store saves the value it kept.
        QFile::setPermissions(path("cfg"), rw);
        QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY(s.sync());
        QCOMPARE(SettingsStore(ini).read("Settings", "font", ""), QStringLiteral("Verdana"));
    }

    // A disk that fills up during a save (here: a file size limit, whose signal would end the program
    // unless the store deals with it) leaves the old file whole, and the save says why it failed.
    void fullDiskKeepsTheOldFile() {
        // The default action of SIGXFSZ ends the process, so this test only survives if the store
        // deals with the signal; the old handler is kept to be put back.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_DFL);
        writeBytes(path(), "[Settings]\nfont=Arial\n");
        SettingsStore s(path());
        s.write("Paplet 1", "text", QString(100000, u'x'));
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        // A 4096-byte soft limit on file size, while the pending note alone is 100000 characters.
        small.rlim_cur = 4096;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool synced = s.sync();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!synced);
        QCOMPARE(s.failure(), SettingsStore::Failure::FileTooLarge);
        QVERIFY(storetexts::saveFailed(s, false).contains("file size limit"));
        QCOMPARE(fileBytes(path()), QByteArray("[Settings]\nfont=Arial\n"));
        // The failed save left only the store file in the folder.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"paplt32.ini"});
        // Without the limit, the same store saves the full note.
        QVERIFY(s.sync());
        QCOMPARE(SettingsStore(path()).read("Paplet 1", "text", "").size(), 100000);
    }

    void newStoreIsPrivateWhateverTheUmask() {
        // With a umask of 0, files and folders would normally be created open to everyone; the
        // store must still make the file 0600 and each folder it creates 0700.
        const mode_t old = ::umask(0);
        const QString ini = path("a/b/paplt32.ini");
        {
            SettingsStore s(ini);
            s.write("Settings", "Total", "0");
            QVERIFY(s.sync());
        }
        ::umask(old);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(ini).constData(), &st), 0);
        // The file and both created folders, a and a/b, are checked.
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
        QCOMPARE(::stat(QFile::encodeName(path("a/b")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QCOMPARE(::stat(QFile::encodeName(path("a")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        // nothing else left beside the file
        QCOMPARE(QDir(path("a/b")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"paplt32.ini"});
    }

    // A save replaces the file whole: a reader that holds the old file keeps seeing the old one.
    void saveReplacesTheFileWhole() {
        writeBytes(path(), "[Settings]\nfont=Arial\n");
        // A hard link shares the old file's data; if the save wrote into that file in place,
        // old.ini would show the new font.
        QVERIFY(::link(QFile::encodeName(path()).constData(),
                       QFile::encodeName(path("old.ini")).constData()) == 0);
        SettingsStore s(path());
        s.write("Settings", "font", "Verdana");
        QVERIFY(s.sync());
        QCOMPARE(fileBytes(path("old.ini")), QByteArray("[Settings]\nfont=Arial\n"));
        QCOMPARE(SettingsStore(path()).read("Settings", "font", ""), QStringLiteral("Verdana"));
    }

    // A save that was killed leaves its temporary file; earlier versions left whole folders. The first
    // save of the next run removes them, and nothing that is not theirs.
    void leftoversOfAKilledSaveAreRemoved() {
        writeBytes(path(), "[Settings]\nfont=Arial\n");
        // Leftovers: a save's temporary file, a dated temporary file, and hidden folders with
        // six-character names, one of them holding write.ini and check.ini.
        writeBytes(path("paplt32.ini.saving"), "[Settings]\nfont=Ar");
        writeBytes(path("paplt32.ini.2026-01-02.saving"), "half a copy");
        for (const char* dir :
             {".paplt32-AbC123", ".paplt32-x1y2z3", ".paplt32-mydata", ".paplt32-longername"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(dir))));
        writeBytes(path(".paplt32-AbC123/write.ini"), "[Paplet%201]\ntext=secret\n");
        writeBytes(path(".paplt32-AbC123/check.ini"), "[Paplet%201]\ntext=secret\n");
        // These must stay: a six-character folder holding the user's own file, a longer-named
        // folder, and "paplt32.ini.mine".
        writeBytes(path(".paplt32-mydata/notes.txt"), "the user's own");
        writeBytes(path(".paplt32-longername/write.ini"), "not a name the program made");
        writeBytes(path("paplt32.ini.mine"), "the user's own");
        SettingsStore s(path());
        // Even a save with nothing to write removes the leftovers.
        QVERIFY(s.sync()); // nothing to write, and still tidied up
        QStringList left =
            QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        left.sort();
        // Of the hidden folders, only AbC123 and x1y2z3 are gone.
        QCOMPARE(left,
                 QStringList({".paplt32-longername", ".paplt32-mydata", "paplt32.ini", "paplt32.ini.mine"}));
        QCOMPARE(fileBytes(path(".paplt32-mydata/notes.txt")), QByteArray("the user's own"));
    }

    // The first save of each day that changes the file keeps the file as it was; the newest seven stay.
    void dailyCopies() {
        QDate today(2027, 3, 1);
        writeBytes(path(), "[Settings]\nfont=day 0\n");
        SettingsStore s(path());
        // The clock is a lambda that captures today by reference, so changing today inside the
        // loop moves the store to the next day.
        s.setToday([&today] { return today; });
        // Nine days, each with two changing saves and one that changes nothing. The copy for day d
        // holds the file before that day's first save; for example, the copy for 2027-03-05 holds
        // "day 4, later".
        for (int day = 1; day <= 9; ++day) {
            today = QDate(2027, 3, day);
            s.write("Settings", "font", QStringLiteral("day %1").arg(day));
            QVERIFY(s.sync());
            s.write("Settings", "font", QStringLiteral("day %1, later").arg(day));
            QVERIFY(s.sync());
            QVERIFY(s.sync()); // nothing changed: no copy
        }
        // On day 10, writing the value already stored changes nothing, so no copy is made.
        today = QDate(2027, 3, 10); // a day without changes keeps no copy
        s.write("Settings", "font", QStringLiteral("day 9, later"));
        QVERIFY(s.sync());
        QStringList copies;
        // Only the seven newest, days 3 to 9, remain; the copies for days 1 and 2 are gone.
        for (int day = 3; day <= 9; ++day) {
            const QString copy = path(QStringLiteral("paplt32.ini.2027-03-0%1").arg(day));
            copies << QFileInfo(copy).fileName();
            QCOMPARE(SettingsStore(copy).read("Settings", "font", ""),
                     QStringLiteral("day %1, later").arg(day - 1));
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(copy).constData(), &st), 0);
            QCOMPARE(st.st_mode & 0777, mode_t(0600));
        }
        QStringList found =
            QDir(m_dir.path()).entryList({"paplt32.ini.*"}, QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(found, copies);
        QCOMPARE(s.newestDailyCopy(), path("paplt32.ini.2027-03-09"));
        QCOMPARE(SettingsStore(path()).read("Settings", "font", ""), QStringLiteral("day 9, later"));
    }

    // A store whose name is a link to a file elsewhere (a dotfiles folder): the save writes that file and
    // the link stays.
    void linkedStoreStaysLinked() {
        // The store's name is a link to a file in another folder.
        QVERIFY(QDir().mkpath(path("dotfiles")));
        writeBytes(path("dotfiles/paplt32.ini"), "[Settings]\nfont=Arial\n");
        QVERIFY(QFile::link(path("dotfiles/paplt32.ini"), path()));
        SettingsStore s(path());
        s.write("Settings", "font", "Verdana");
        QVERIFY(s.sync());
        // After the save the name is still a link, and the target holds the new value.
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(SettingsStore(path("dotfiles/paplt32.ini")).read("Settings", "font", ""),
                 QStringLiteral("Verdana"));
        // Two files in the target's folder: the target itself and today's copy, made beside it.
        QCOMPARE(QDir(path("dotfiles")).entryList(QDir::Files | QDir::Hidden).size(), 2); // and today's copy
    }

    // A link whose target is missing (a dotfiles drive not mounted yet) is never replaced: the save fails
    // and names the target; once the target is there, the save writes it and the link stays.
    void linkWhoseTargetIsMissingStaysALink() {
        // The link's target lies in a folder that does not exist yet.
        const QString target = path("dotfiles/paplt32.ini");
        QVERIFY(QFile::link(target, path()));
        SettingsStore s(path());
        // A missing target does not count as damage; missingLinkTarget names it, while filePath
        // stays the link's own path.
        QVERIFY(!s.wasDamaged());
        QCOMPARE(s.missingLinkTarget(), target);
        QCOMPARE(s.filePath(), path());
        s.write("Settings", "font", "Verdana");
        // The save fails as LinkTargetMissing, and the messages for both values of the second
        // argument name the target.
        QVERIFY(!s.sync());
        QCOMPARE(s.failure(), SettingsStore::Failure::LinkTargetMissing);
        QVERIFY(storetexts::saveFailed(s, false).contains(target));
        QVERIFY(storetexts::saveFailed(s, true).contains(target));
        // The link is still there, and it is still broken.
        QVERIFY(QFileInfo(path()).isSymLink());
        QVERIFY(!QFileInfo::exists(path()));
        // QDir::System is needed for entryList to list a broken link, so this shows that nothing
        // but the link is there.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"paplt32.ini"});

        // the folder back (the file itself may still be missing): the save writes the target
        QVERIFY(QDir().mkpath(path("dotfiles")));
        // missingLinkTarget is empty as soon as the target's folder exists, even before the target
        // file does.
        QVERIFY(s.missingLinkTarget().isEmpty());
        QVERIFY(s.sync());
        QVERIFY(QFileInfo(path()).isSymLink());
        QCOMPARE(SettingsStore(target).read("Settings", "font", ""), QStringLiteral("Verdana"));
    }

    // Linked to a file in a folder that is not the program's (a dotfiles folder, or the home folder
    // itself), the store's saves and copies go beside the target and leave that folder's mode alone.
    void linkedStoreLeavesForeignFoldersAlone() {
        // The default path, a link to a file in a separate "home" folder with mode 0755.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        auto mode = [](const QString& p) {
            struct stat st {};
            return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        QVERIFY(QDir().mkpath(config + "/paplt32"));
        QVERIFY(QDir().mkpath(path("home")));
        QVERIFY(::chmod(QFile::encodeName(path("home")).constData(), 0755) == 0);
        writeBytes(path("home/paplt32.ini"), "[Settings]\nfont=Arial\n");
        QVERIFY(QFile::link(path("home/paplt32.ini"), SettingsStore::defaultPath()));
        {
            // A store built with no path follows the default path's link, so its filePath is the
            // target.
            SettingsStore s;
            QCOMPARE(s.filePath(), path("home/paplt32.ini"));
            s.write("Settings", "font", "Verdana");
            QVERIFY(s.sync());
        }
        // The target's folder keeps its 0755 mode, and the config folder holds only the link, with
        // no copies.
        QCOMPARE(mode(path("home")), 0755);
        QVERIFY(QFileInfo(SettingsStore::defaultPath()).isSymLink());
        QCOMPARE(SettingsStore(path("home/paplt32.ini")).read("Settings", "font", ""),
                 QStringLiteral("Verdana"));
        QCOMPARE(QDir(config + "/paplt32").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"paplt32.ini"});
        // The default path lies outside the temporary folder, so init would not remove it; the
        // link is removed here.
        QFile::remove(SettingsStore::defaultPath());
    }

    // Before a save replaces the file, it checks that the file is still the one last read or written; a
    // version another program put there is kept beside it, private, under the moment of the save. A file
    // only touched, one removed, or the program's own last write needs no copy.
    void outsideVersionIsKeptBeforeASave() {
        writeBytes(path(), "[Settings]\nfont=Arial\n");
        SettingsStore s(path());
        QDateTime now(QDate(2027, 3, 15), QTime(10, 15, 0));
        // The clock is a lambda that captures now by reference, so the copy's name is stamped with
        // the moment set here.
        s.setNow([&now] { return now; });
        auto save = [&s](const char* font) {
            s.write("Settings", "font", QString::fromLatin1(font));
            return s.sync();
        };
        QVERIFY(save("ours 1"));
        // takeOutsideCopies returns the copies made since it was last called and clears them; the
        // later calls show only the newest copy.
        QVERIFY(s.takeOutsideCopies().isEmpty());

        const QByteArray outside = "[Settings]\nfont=from a sync tool\n";
        writeBytes(path("sync.tmp"), outside);
        // Renaming a new file over the store puts a new file with other bytes in its place.
        QVERIFY(::rename(QFile::encodeName(path("sync.tmp")).constData(),
                         QFile::encodeName(path()).constData()) == 0); // as sync tools replace a file
        QVERIFY(save("ours 2"));
        // The copy's name carries the moment of the save, and the copy is readable by its owner
        // only.
        const QString copy = path("paplt32.ini.outside-2027-03-15-101500");
        QCOMPARE(s.takeOutsideCopies(), QStringList{copy});
        QCOMPARE(fileBytes(copy), outside);
        QCOMPARE(QFileInfo(copy).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(SettingsStore(path()).read("Settings", "font", ""), QStringLiteral("ours 2"));

        // rewritten in place, within the same second: a second copy beside the first
        writeBytes(path(), "[Settings]\nfont=edited\n");
        QVERIFY(save("ours 3"));
        QCOMPARE(s.takeOutsideCopies(), QStringList{copy + "-1"});
        QCOMPARE(fileBytes(copy + "-1"), QByteArray("[Settings]\nfont=edited\n"));

        // the same bytes written again (a sync tool restoring a file), or the file removed: no copy
        const QByteArray same = fileBytes(path());
        QFile::remove(path());
        writeBytes(path(), same);
        QVERIFY(save("ours 4"));
        QFile::remove(path());
        QVERIFY(save("ours 5"));
        QVERIFY(s.takeOutsideCopies().isEmpty());
        QCOMPARE(SettingsStore(path()).read("Settings", "font", ""), QStringLiteral("ours 5"));
    }

    // A file that appears where the store had none (another machine's first save in a shared home) is
    // kept too.
    void fileThatAppearedIsKept() {
        // The store opens before any file exists; a file that appears before the save is kept as
        // an outside copy.
        SettingsStore s(path());
        writeBytes(path(), "[Settings]\nfont=another machine\n");
        s.write("Settings", "font", "ours");
        QVERIFY(s.sync());
        const QStringList copies = s.takeOutsideCopies();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(fileBytes(copies.constFirst()), QByteArray("[Settings]\nfont=another machine\n"));
    }

    // The reader takes the text in pieces (a big store is never in memory whole): wherever the pieces
    // end, inside an escape, a line end pair, a comment or a quoted value, it reads what one piece does.
    void piecesReadAsTheWhole() {
        // Reader input with every awkward split: CRLF and lone CR, escaped line ends, hex and
        // octal escapes, quoted semicolons, comments, a line without "=", a header without "]", an
        // unclosed quote and the end marker. After it comes one section per short awkward text,
        // written by appendValue.
        QByteArray text = "; Zovuzor notes and settings\r\n[Settings]\r\nfont=\"A;rial\" ; comment \\\r\n"
                          "wave=a\\\r\nb\\\n\rc\\x41\\101\r\n\r\n[Paplet%201]\ntext=one\\ntwo \\\"q\\\"\n"
                          "bad line\n[Paplet 2\ntext=\"open\nleft=\t12 \n; end\n";
        for (const auto& [key, value] : awkwardTexts()) {
            if (value.size() > 1000)
                continue; // a line is taken whole: tiny pieces of a long one only take long
            text += "[Paplet%20" + key.toUtf8() + "]\ntext=";
            inifile::appendValue(text, value);
            text += '\n';
        }
        // Parsing the whole text at once gives the reference; it is damaged by the bad lines and
        // gives more than 30 entries.
        const inifile::Parsed whole = inifile::parse(text);
        QVERIFY(whole.damaged);
        QVERIFY(whole.entries.size() > 30);
        for (qsizetype size : {1, 2, 3, 5, 7, 64, 1000}) {
            QList<inifile::Entry> got;
            inifile::Reader reader([&got](inifile::Entry&& e) { got.append(std::move(e)); });
            QByteArray pending;
            for (qsizetype at = 0; at < text.size(); at += size) {
                pending += text.mid(at, size);
                // feed returns how many bytes it used; the rest stays pending and is fed again
                // with the next piece.
                pending.remove(0, reader.feed(pending, false));
            }
            // The final feed marks the end, so whatever is still pending is read too.
            reader.feed(pending, true);
            QCOMPARE(reader.damaged(), whole.damaged);
            QCOMPARE(got.size(), whole.entries.size());
            // Each piece size must give the same entries in the same order as the whole.
            for (qsizetype i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].section, whole.entries[i].section);
                QCOMPARE(got[i].key, whole.entries[i].key);
                QCOMPARE(got[i].value, whole.entries[i].value);
            }
        }
    }

    // A store of several pieces (texts longer than a piece, and many short ones) reads back exactly.
    void bigStoreRoundTrips() {
        QString longText;
        // 40000 segments with quotes, umlauts, a backslash and semicolons, with a line end after
        // every seventh, form one text much longer than a piece.
        for (int i = 0; i < 40000; ++i)
            longText += QStringLiteral("line number %1 \"Größe\"\\; ").arg(i) + (i % 7 ? u' ' : u'\n');
        {
            SettingsStore s(path());
            s.write("Settings", "Total", "3001");
            s.write("Paplet 1", "text", longText);
            // Notes 2 to 3001 have between 0 and 499 x characters each, as k % 500, after a CRLF.
            for (int k = 2; k <= 3001; ++k)
                s.write(notestoreSection(k), "text",
                        QStringLiteral("note %1\r\n%2").arg(k).arg(QString(k % 500, u'x')));
            QVERIFY(s.sync());
        }
        // The file exceeds 2 MiB, so it is read in several pieces.
        QVERIFY(QFileInfo(path()).size() > 2 * (1 << 20));
        SettingsStore back(path());
        QVERIFY(!back.wasDamaged());
        QCOMPARE(back.read("Paplet 1", "text", ""), longText);
        QCOMPARE(back.read("Paplet 2999", "text", ""),
                 QStringLiteral("note 2999\r\n%1").arg(QString(499, u'x')));
        // 3002 sections: Settings plus 3001 notes.
        QCOMPARE(back.sections().size(), 3002);
        QCOMPARE(QSettings(path(), QSettings::IniFormat).value("Paplet 1/text").toString(), longText);
    }

    void unchangedStoreIsNotRewritten() {
        // The file has a hand-written comment line; writing the value already stored must leave
        // every byte, the comment included.
        writeBytes(path(), "[Settings]\nfont=Arial\n; my notes\n");
        SettingsStore s(path());
        s.write("Settings", "font", "Arial");
        QVERIFY(s.sync());
        QCOMPARE(fileBytes(path()), QByteArray("[Settings]\nfont=Arial\n; my notes\n"));
    }
};

ZOVUZOR_TEST_MAIN(TestCoreStore)
#include "tst_core_store.moc"
