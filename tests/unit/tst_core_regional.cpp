/*
 * Checks the regional date and time helpers: what storedDate and storedTime write in a locale must
 * read back through parseDate and parseTime, and readStoredDate and readStoredTime may read under
 * another locale only when they can be exact. Data functions feed each test locale names and
 * expected texts. The tests compare against fixed strings or against the value that went in. The
 * zero-value and invalid-input tests pin down the ok flag as well as the value. One test starts
 * this same binary again as a child with a chosen LANG, LC_TIME and LC_ALL, so that the calls that
 * take no locale argument are checked against the environment; the child slot skips unless its
 * marker variable is set.
 */
#include "testsupport.h"

#include "core/regional.h"

#include <QProcess>

class TestCoreRegional : public QObject {
    Q_OBJECT
private slots:
    // One row per locale for 24 December 2026 at 14:30: en_US puts the month first and uses a
    // 12-hour clock with AM/PM, while de_DE puts the day first and uses a 24-hour clock.
    void christmasInUsAndGermany_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("en_US") << "en_US"
                               << "12/24/2026"
                               << "2:30:00 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "24.12.2026"
                               << "14:30:00";
    }
    void christmasInUsAndGermany() {
        QFETCH(QString, locale);
        const QLocale l(locale);
        const QDate d(2026, 12, 24);
        const QTime t(14, 30);
        // QTEST compares against the column of that name in the current row, so each locale is
        // checked against its own expected text.
        QTEST(regional::storedDate(d, l), "date");
        QTEST(regional::storedTime(t, l), "time");
        bool ok = false;
        // The write is called again here because QTEST does not return the text it checked; the
        // read must give back the very same date.
        QCOMPARE(regional::parseDate(regional::storedDate(d, l), &ok, l), d);
        QVERIFY(ok);
        QCOMPARE(regional::parseTime(regional::storedTime(t, l), &ok, l), t);
        QVERIFY(ok);
    }

    // Every text written reads back to the same value, whatever the user's formats look like.
    void roundTripInManyLocales_data() {
        // Each name becomes one row named after itself, and the C locale is included as well.
        QTest::addColumn<QString>("locale");
        for (const char* name : {"en_US", "de_DE", "en_GB", "fr_FR", "ja_JP", "ko_KR", "zh_CN", "fa_IR",
                                 "bg_BG", "fi_FI", "da_DK", "hu_HU", "es_ES", "ar_EG", "th_TH", "hi_IN", "C"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void roundTripInManyLocales() {
        QFETCH(QString, locale);
        const QLocale l(locale);
        // The dates have one-digit days and months and a year before 2000, so formats that pad or
        // do not pad, and a four-digit year, are all exercised.
        for (const QDate d :
             {QDate(2026, 12, 24), QDate(1999, 1, 2), QDate(2030, 7, 31), QDate(2001, 10, 9)}) {
            bool ok = false;
            const QString text = regional::storedDate(d, l);
            QCOMPARE(regional::parseDate(text, &ok, l), d);
            // On failure the message shows the written text, so the log shows which form a locale
            // produced.
            QVERIFY2(ok, qPrintable(text));
        }
        for (const QTime t :
             {QTime(14, 30), QTime(0, 0, 1), QTime(9, 5, 7), QTime(23, 59, 59), QTime(12, 0)}) {
            bool ok = false;
            const QString text = regional::storedTime(t, l);
            QCOMPARE(regional::parseTime(text, &ok, l), t);
            QVERIFY2(ok, qPrintable(text));
        }
    }

    // An invalid date, midnight and an invalid time all write as 00:00:00 in either locale;
    // reading that text back gives a null date or midnight with ok true, so the zero value is not
    // a failed read.
    void zeroValue() {
        for (const QLocale& l : {QLocale("en_US"), QLocale("de_DE")}) {
            QCOMPARE(regional::storedDate(QDate(), l), QStringLiteral("00:00:00"));
            QCOMPARE(regional::storedTime(QTime(0, 0), l), QStringLiteral("00:00:00"));
            QCOMPARE(regional::storedTime(QTime(), l), QStringLiteral("00:00:00"));
            bool ok = false;
            QVERIFY(regional::parseDate("00:00:00", &ok, l).isNull());
            QVERIFY(ok);
            ok = false;
            QCOMPARE(regional::parseTime("00:00:00", &ok, l), QTime(0, 0));
            QVERIFY(ok);
        }
    }

    // Times typed in forms other than the locale's own: no leading zero, no seconds, blanks
    // around, and a 12-hour PM form. Each is expected in both locales, so de_DE reads "2:30 PM" as
    // 14:30.
    void typedTimes_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        for (const char* name : {"en_US", "de_DE"}) {
            const QString l = QString::fromLatin1(name);
            // addRow builds the row name printf-style, for example "de_DE 9:05".
            QTest::addRow("%s 14:30", name) << l << "14:30" << QTime(14, 30);
            QTest::addRow("%s 9:05", name) << l << "9:05" << QTime(9, 5);
            QTest::addRow("%s 14:30:00", name) << l << "14:30:00" << QTime(14, 30);
            QTest::addRow("%s 09:05:30", name) << l << " 09:05:30 " << QTime(9, 5, 30);
            QTest::addRow("%s 2:30 PM", name) << l << "2:30 PM" << QTime(14, 30);
        }
    }
    void typedTimes() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        bool ok = false;
        QTEST(regional::parseTime(text, &ok, QLocale(locale)), "expected");
        QVERIFY(ok);
    }

    // Empty text, letters, month 13, 31 February and hour 25 must fail both parsers in both
    // locales; ok is set to true before each call, so the test proves that each failing call
    // clears it.
    void notADateOrTime() {
        for (const QLocale& l : {QLocale("en_US"), QLocale("de_DE")}) {
            for (const QString& text : {QString(), QStringLiteral("x"), QStringLiteral("13/45/2026"),
                                        QStringLiteral("31.02.2026"), QStringLiteral("25:99")}) {
                bool ok = true;
                QVERIFY(!regional::parseDate(text, &ok, l).isValid());
                QVERIFY(!ok);
                ok = true;
                QVERIFY(!regional::parseTime(text, &ok, l).isValid());
                QVERIFY(!ok);
            }
        }
    }

    // Texts in the locale's own short forms, as an earlier program wrote them: two-digit years land in
    // 1930..2029, one-digit days and months are fine.
    void shortFormsFromEarlierFiles() {
        // With the 1930..2029 window, "96" gives 1996 and "26" gives 2026; a null ok pointer is
        // accepted by parseDate.
        const QLocale de("de_DE");
        QCOMPARE(regional::parseDate("24.12.96", nullptr, de), QDate(1996, 12, 24));
        QCOMPARE(regional::parseDate("24.12.26", nullptr, de), QDate(2026, 12, 24));
        QCOMPARE(regional::parseDate("1.2.2026", nullptr, de), QDate(2026, 2, 1));
        const QLocale us("en_US");
        QCOMPARE(regional::parseDate("12/24/96", nullptr, us), QDate(1996, 12, 24));
        QCOMPARE(regional::parseDate("1/2/2026", nullptr, us), QDate(2026, 1, 2));
    }

    // The formats the store is written in: four-digit years, and no time zone (wherever the locale puts
    // it), with quoted literal text left alone.
    void storedFormats_data() {
        // Each row gives the locale and the date and time format strings expected back; the
        // expected strings show the year as yyyy and contain no zone field.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        QTest::newRow("en_US") << "en_US"
                               << "M/d/yyyy"
                               << "h:mm:ss AP";
        QTest::newRow("de_DE") << "de_DE"
                               << "dd.MM.yyyy"
                               << "HH:mm:ss";
        QTest::newRow("ko_KR") << "ko_KR"
                               << "yyyy. M. d." << QString::fromUtf8("AP h시 m분 s초");
        // Rows named for where the locale puts its zone still expect plain formats, with no zone
        // and no separator left over where it stood.
        QTest::newRow("zone first") << "zh_CN"
                                    << "yyyy/M/d"
                                    << "HH:mm:ss";
        QTest::newRow("zone in parentheses") << "fa_IR"
                                             << "yyyy/M/d"
                                             << "H:mm:ss";
        // The quoted literal stays in the format, quotes included, so the formatter prints it as
        // text instead of reading it as a field.
        QTest::newRow("quoted text") << "bg_BG" << QString::fromUtf8("d.MM.yyyy 'г'.")
                                     << QString::fromUtf8("H:mm:ss 'ч'.");
    }
    void storedFormats() {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QCOMPARE(regional::storedDateFormat(QLocale(locale)), date);
        QCOMPARE(regional::storedTimeFormat(QLocale(locale)), time);
    }

    // A date and time written under one regional format and read under another, with the format they
    // were written in: read exactly wherever both formats share their names and digits, and otherwise not
    // read at all (ok = false) -- never a different moment.
    void readAfterTheRegionalFormatChanged_data() {
        // Columns: the locale that wrote the text, the locale that reads it, and whether the read
        // has to succeed.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("mustRead");
        // 10 x 10 rows. mustRead holds when the writer is in the common list or writer equals
        // reader; for example "en_US to ko_KR" must read, while "ko_KR to de_DE" may fail but must
        // not be wrong.
        const QStringList common{"en_US", "en_GB", "de_DE", "fr_FR", "C"};
        const QStringList others{"ko_KR", "fa_IR", "ar_EG", "ja_JP", "hu_HU"};
        for (const QString& w : common + others)
            for (const QString& r : common + others)
                QTest::addRow("%s to %s", qPrintable(w), qPrintable(r))
                    << w << r << (common.contains(w) || w == r);
    }
    void readAfterTheRegionalFormatChanged() {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        QFETCH(bool, mustRead);
        const QLocale w(writer);
        const QLocale r(reader);
        for (const QDate d :
             {QDate(2027, 4, 3), QDate(2027, 3, 15), QDate(2026, 12, 24), QDate(2030, 1, 9)}) {
            bool ok = false;
            const QString text = regional::storedDate(d, w);
            const QDate back = regional::readStoredDate(text, regional::storedDateFormat(w), &ok, r);
            // Whenever ok is true, or has to be, the value must be exact, so a wrong date that
            // reports success fails here.
            if (ok || mustRead)
                QCOMPARE(back, d);
            // ok may be false only in rows where mustRead is false.
            QCOMPARE(ok || !mustRead, true);
        }
        for (const QTime t : {QTime(14, 30), QTime(9, 5, 7), QTime(0, 0, 1), QTime(23, 59, 59)}) {
            bool ok = false;
            const QString text = regional::storedTime(t, w);
            const QTime back = regional::readStoredTime(text, regional::storedTimeFormat(w), &ok, r);
            if (ok || mustRead)
                QCOMPARE(back, t);
            QCOMPARE(ok || !mustRead, true);
        }
    }

    // The user's formats come from the environment the program starts in (LC_TIME may differ from LANG).
    void systemLocaleFollowsTheEnvironment_data() {
        // The expected text joins the date and time the child prints with '|'.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("lcTime");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LANG en_US") << "en_US.UTF-8"
                                    << ""
                                    << ""
                                    << "12/24/2026|2:30:00 PM";
        QTest::newRow("LANG de_DE") << "de_DE.UTF-8"
                                    << ""
                                    << ""
                                    << "24.12.2026|14:30:00";
        // LC_TIME set to de_DE over an en_US LANG must give German formats, and LC_ALL must
        // override both.
        QTest::newRow("LC_TIME de_DE") << "en_US.UTF-8"
                                       << "de_DE.UTF-8"
                                       << ""
                                       << "24.12.2026|14:30:00";
        QTest::newRow("LC_ALL en_US") << "de_DE.UTF-8"
                                      << ""
                                      << "en_US.UTF-8"
                                      << "12/24/2026|2:30:00 PM";
    }
    void systemLocaleFollowsTheEnvironment() {
        QFETCH(QString, lang);
        QFETCH(QString, lcTime);
        QFETCH(QString, lcAll);
        QFETCH(QString, expected);
        // The child gets a copy of this environment with any inherited LC_TIME and LC_ALL removed,
        // so that only the row's values apply; an empty column leaves the variable unset.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZOVUZOR_CHILD_REGIONAL", "1");
        env.insert("LANG", lang);
        env.remove("LC_TIME");
        env.remove("LC_ALL");
        if (!lcTime.isEmpty())
            env.insert("LC_TIME", lcTime);
        if (!lcAll.isEmpty())
            env.insert("LC_ALL", lcAll);
        QProcess child;
        child.setProcessEnvironment(env);
        // Starts this test binary with the child slot's name as its argument, so that QTest runs
        // just that function.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childPrintsSystemFormats")});
        // The child is allowed up to 60 seconds.
        QVERIFY(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        QCOMPARE(child.exitCode(), 0);
        // The RESULT<...> marker is searched for inside the output, so the surrounding QTest log
        // lines do not matter; on failure the whole output is shown.
        QVERIFY2(out.contains("RESULT<" + expected + ">"), qPrintable(out));
    }

    void childPrintsSystemFormats() {
        // Skipped in a normal run, since its output would depend on the host's locale settings.
        if (qEnvironmentVariableIsEmpty("ZOVUZOR_CHILD_REGIONAL"))
            QSKIP("runs as the second process of systemLocaleFollowsTheEnvironment");
        const QDate d(2026, 12, 24);
        const QTime t(14, 30);
        // These calls take no locale argument, so they use the process's own locale; the round
        // trip is checked before the texts are printed.
        QCOMPARE(regional::parseDate(regional::storedDate(d)), d);
        QCOMPARE(regional::parseTime(regional::storedTime(t)), t);
        QTextStream(stdout) << "RESULT<" << regional::storedDate(d) << '|' << regional::storedTime(t)
                            << ">\n";
    }
};

ZOVUZOR_TEST_MAIN(TestCoreRegional)
#include "tst_core_regional.moc"
