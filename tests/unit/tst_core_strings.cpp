/*
 * Checks the resource string table from both sides. A data-driven slot looks up each known
 * identifier and compares its text exactly, spaces and ampersands included. A sweep then counts
 * the identifiers that report a string over a fixed range and checks that all others give back an
 * empty string. The table rows and the count in nothingElse must change together.
 */
#include "testsupport.h"

#include "core/strings.h"

class TestCoreStrings : public QObject {
    Q_OBJECT
private slots:
    // Each row is named after its identifier, so a failure names the entry. Several identifiers
    // share one text (for example "Abbruch" at 64, 87, 164 and 234), and each of them is checked
    // on its own.
    void everyEntry_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("text");
        // Text is matched character for character: the trailing "..." here, the leading blank in "
        // kursiv" and the trailing blank in "Löschen " all have to be present.
        QTest::newRow("10") << 10 << QStringLiteral("über Zovuzor...");
        QTest::newRow("11") << 11 << QStringLiteral("von");
        QTest::newRow("12") << 12 << QStringLiteral("about Zovuzor...");
        QTest::newRow("13") << 13 << QStringLiteral("by");
        QTest::newRow("30") << 30 << QStringLiteral("keine Zovuzor");
        QTest::newRow("31") << 31 << QStringLiteral("neu");
        QTest::newRow("32") << 32 << QStringLiteral("alle verstecken");
        QTest::newRow("33") << 33 << QStringLiteral("Einstellungen...");
        QTest::newRow("34") << 34 << QStringLiteral("alles speichern");
        // A single "&" marks the next letter as a keyboard shortcut in Qt menu text, so it is part
        // of the expected string.
        QTest::newRow("35") << 35 << QStringLiteral("&Beenden");
        QTest::newRow("36") << 36 << QStringLiteral("immer im Vordergrund");
        QTest::newRow("37") << 37 << QStringLiteral("nicht im Vordergrund");
        QTest::newRow("38") << 38 << QStringLiteral("Alarm...");
        QTest::newRow("39") << 39 << QStringLiteral("unbenannt");
        QTest::newRow("40") << 40 << QStringLiteral("no Zovuzor");
        QTest::newRow("41") << 41 << QStringLiteral("new");
        QTest::newRow("42") << 42 << QStringLiteral("hide all");
        QTest::newRow("43") << 43 << QStringLiteral("settings...");
        QTest::newRow("44") << 44 << QStringLiteral("save all");
        QTest::newRow("45") << 45 << QStringLiteral("E&xit");
        QTest::newRow("46") << 46 << QStringLiteral("set on top");
        QTest::newRow("47") << 47 << QStringLiteral("not on top");
        QTest::newRow("48") << 48 << QStringLiteral("alarm...");
        QTest::newRow("49") << 49 << QStringLiteral("untitled");
        QTest::newRow("60") << 60 << QStringLiteral("Datum:");
        QTest::newRow("61") << 61 << QStringLiteral("Zeit:");
        QTest::newRow("62") << 62 << QStringLiteral("Minuten früher");
        QTest::newRow("63") << 63 << QStringLiteral("Löschen");
        QTest::newRow("64") << 64 << QStringLiteral("Abbruch");
        QTest::newRow("65") << 65 << QStringLiteral("maximaler Wert ist 59 !");
        QTest::newRow("66") << 66 << QStringLiteral("maximum value is 59 !");
        QTest::newRow("70") << 70 << QStringLiteral("momentan: ");
        QTest::newRow("71") << 71 << QStringLiteral("current: ");
        QTest::newRow("80") << 80 << QStringLiteral("Einstellungen");
        // The "&&" is two ampersands in the stored string, which Qt labels display as one "&".
        QTest::newRow("81") << 81 << QStringLiteral("Farben && Fonts");
        QTest::newRow("82") << 82 << QStringLiteral("Verschiedenes");
        QTest::newRow("83") << 83 << QStringLiteral("Hintergrund");
        QTest::newRow("84") << 84 << QStringLiteral("Vordergrund");
        QTest::newRow("85") << 85 << QStringLiteral("Sprache");
        QTest::newRow("86") << 86 << QStringLiteral("löschen bestätigen");
        QTest::newRow("87") << 87 << QStringLiteral("Abbruch");
        QTest::newRow("88") << 88 << QStringLiteral(" kursiv");
        QTest::newRow("89") << 89 << QStringLiteral(" fett");
        QTest::newRow("90") << 90 << QStringLiteral("Settings");
        QTest::newRow("91") << 91 << QStringLiteral("Colors && Fonts");
        QTest::newRow("92") << 92 << QStringLiteral("Misc");
        QTest::newRow("93") << 93 << QStringLiteral("Background");
        QTest::newRow("94") << 94 << QStringLiteral("Foreground");
        QTest::newRow("95") << 95 << QStringLiteral("Language");
        QTest::newRow("96") << 96 << QStringLiteral("confirm delete");
        QTest::newRow("97") << 97 << QStringLiteral("Cancel");
        QTest::newRow("100") << 100 << QStringLiteral(" italic");
        QTest::newRow("101") << 101 << QStringLiteral(" bold");
        QTest::newRow("102") << 102 << QStringLiteral("Wave wiederholen");
        QTest::newRow("103") << 103 << QStringLiteral("repeat wave");
        QTest::newRow("140") << 140 << QStringLiteral("Date:");
        QTest::newRow("141") << 141 << QStringLiteral("Time:");
        QTest::newRow("142") << 142 << QStringLiteral("minutes earlier");
        QTest::newRow("143") << 143 << QStringLiteral("Clear");
        QTest::newRow("144") << 144 << QStringLiteral("Cancel");
        QTest::newRow("150") << 150 << QStringLiteral("Größe als Standard setzen");
        QTest::newRow("151") << 151 << QStringLiteral("set size as default");
        QTest::newRow("154") << 154 << QStringLiteral("aktiver Paplet");
        QTest::newRow("155") << 155 << QStringLiteral("active Paplet");
        QTest::newRow("156") << 156 << QStringLiteral("über Zovuzor...");
        QTest::newRow("157") << 157 << QStringLiteral("about Zovuzor...");
        QTest::newRow("160") << 160 << QStringLiteral("Fontauswahl");
        QTest::newRow("161") << 161 << QStringLiteral("Größe");
        QTest::newRow("162") << 162 << QStringLiteral("fett");
        QTest::newRow("163") << 163 << QStringLiteral("kursiv");
        QTest::newRow("164") << 164 << QStringLiteral("Abbruch");
        QTest::newRow("200") << 200 << QStringLiteral("Löschen ");
        QTest::newRow("201") << 201 << QStringLiteral("Delete ");
        QTest::newRow("210") << 210 << QStringLiteral("alle anzeigen");
        QTest::newRow("220") << 220 << QStringLiteral("show all");
        QTest::newRow("230") << 230 << QStringLiteral("Wave-Datei auswählen");
        QTest::newRow("231") << 231 << QStringLiteral("Dateien:");
        QTest::newRow("232") << 232 << QStringLiteral("Verzeichnisse:");
        QTest::newRow("233") << 233 << QStringLiteral("Laufwerke:");
        QTest::newRow("234") << 234 << QStringLiteral("Abbruch");
        // What a screen reader calls the caption bar's buttons, the note's text and the calendar's lists.
        QTest::newRow("240") << 240 << QStringLiteral("Notizmenü");
        QTest::newRow("241") << 241 << QStringLiteral("einrollen");
        QTest::newRow("242") << 242 << QStringLiteral("ausrollen");
        QTest::newRow("243") << 243 << QStringLiteral("löschen");
        QTest::newRow("244") << 244 << QStringLiteral("Notiztext");
        QTest::newRow("245") << 245 << QStringLiteral("Monat");
        QTest::newRow("246") << 246 << QStringLiteral("Jahr");
        QTest::newRow("250") << 250 << QStringLiteral("note menu");
        QTest::newRow("251") << 251 << QStringLiteral("roll up");
        QTest::newRow("252") << 252 << QStringLiteral("roll down");
        QTest::newRow("253") << 253 << QStringLiteral("delete");
        QTest::newRow("254") << 254 << QStringLiteral("note text");
        QTest::newRow("255") << 255 << QStringLiteral("month");
        QTest::newRow("256") << 256 << QStringLiteral("year");
    }
    // Runs once per row of everyEntry_data.
    void everyEntry() {
        QFETCH(int, id);
        // Presence is checked first, so an identifier missing from the table fails here as absent
        // rather than as a text mismatch.
        QVERIFY(hasresstring(id));
        // QTEST compares the looked-up text with the row's "text" column.
        QTEST(getresstring(id), "text");
    }

    // Nothing beyond the table: 94 entries, every other identifier is absent.
    void nothingElse() {
        int found = 0;
        // The range starts below zero to show that negative identifiers are absent too;
        // identifiers of 1000 and above are not looked at.
        for (int id = -10; id < 1000; ++id) {
            // An identifier that reports no string must give back an empty string. QString
            // equality treats null and empty strings as equal, so either one passes.
            if (hasresstring(id))
                ++found;
            else
                QCOMPARE(getresstring(id), QString());
        }
        // This must equal the number of rows in everyEntry_data: 80 rows from 10 to 234, plus 7
        // German and 7 English rows from 240 to 256. Adding a string means adding a row and
        // raising this count.
        QCOMPARE(found, 94);
    }
};

ZOVUZOR_TEST_MAIN(TestCoreStrings)
#include "tst_core_strings.moc"
