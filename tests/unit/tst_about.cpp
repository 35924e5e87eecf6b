// The about box: caption and label by language, the version from the program's version record, and the
// on-top notes put back on top when it closes.
#include "testsupport.h"

#include "about/frmabout.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "tray/frmmain.h"

#include <QLabel>
#include <QPushButton>

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // Reads the version record from the resource file and trims it, so a trailing line break does
    // not leave an empty fourth part after the split on dots; each of the three parts must match
    // versionNumbers in order.
    void versionComesFromTheVersionRecord() {
        QFile record(QStringLiteral(":/version.txt"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        const QStringList parts = QString::fromUtf8(record.readAll()).trimmed().split(u'.');
        QCOMPARE(parts.size(), 3);
        const auto v = FrmAbout::versionNumbers();
        QCOMPARE(v[0], parts[0].toInt());
        QCOMPARE(v[1], parts[1].toInt());
        QCOMPARE(v[2], parts[2].toInt());
        // Pins the whole version as well, so a change to the version record also needs this
        // expected value changed.
        QCOMPARE(v, (std::array<int, 3>{1, 0, 0}));
    }

    // The language column is the numeric language setting; 0 and 1 pick the two translations, and
    // any other value must fall back to the English texts.
    void captionAndLabelByLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        // The author line reads as one sentence in either language.
        const QString tail = QStringLiteral("\r\nzovuzor@example.org\r\n\r\nVersion 1.0.0 / September '96");
        const QString english = QStringLiteral("\r\nby the Zovuzor developers") + tail;
        QTest::newRow("English") << 0 << "about Zovuzor..." << english;
        QTest::newRow("German") << 1 << QString::fromUtf8("über Zovuzor...")
                                << QStringLiteral("\r\nvon den Zovuzor-Entwicklern") + tail;
        // Language 7 has no translation of its own, so it must give the same caption and label as
        // the English row.
        QTest::newRow("unknown language is English") << 7 << "about Zovuzor..." << english;
    }
    void captionAndLabelByLanguage() {
        QFETCH(int, language);
        QFETCH(QString, label);
        // A fresh TestApp per row keeps one row's language from leaking into the next; the
        // language is set before the box is built because the test reads the texts straight after
        // construction.
        TestApp t;
        t.state().language = qint16(language);
        FrmAbout box(*t.app);
        QCOMPARE(box.objectName(), QStringLiteral("frmabout"));
        // QTEST compares against the "caption" column of the current data row, so the caption
        // needs no QFETCH of its own.
        QTEST(box.windowTitle(), "caption");
        QCOMPARE(box.Label1->text(), label);
        QCOMPARE(box.Label1->objectName(), QStringLiteral("Label1"));
        QCOMPARE(box.Command1->text(), QStringLiteral("OK"));
        QCOMPARE(box.Command1->objectName(), QStringLiteral("Command1"));
        // Splitting the label on CRLF gives five lines because it opens with a line break and has
        // a blank line before the version: "", author line, contact line, "", version line.
        const QStringList lines = label.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines.first().isEmpty());
        QVERIFY(lines.at(3).isEmpty());
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        // Without a close button and kept on top, the OK button is the only way out that the test
        // offers.
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void okClosesAndPutsOnTopNotesBack() {
        TestApp t;
        // The colour settings are in place before the two notes are added, so both notes are
        // created with them.
        t.state().backcolor = QStringLiteral("14");
        t.state().forecolor = QStringLiteral("0");
        Paplet* shown = t.app->frmmain().onAddpapletTriggered();
        Paplet* hidden = t.app->frmmain().onAddpapletTriggered();
        QVERIFY(shown && hidden);
        // One of the two notes is hidden so the test can check that closing the box puts on-top
        // notes back without showing a hidden one.
        hidden->hide();
        // Lets the activation of the freshly added notes finish now, so it cannot change which
        // window is topmost in the middle of the test.
        QCoreApplication::processEvents(); // activation events of the new notes are done
        shown->topme = true;
        hidden->topme = true;
        QVERIFY(!hidden->isVisible());

        FrmAbout box(*t.app);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY(!hidden->isVisible());
        // Sets the state that OK must undo: the box is topmost and the visible on-top note is not.
        settopmost(&box);
        setnottopmost(shown);
        // After the click, the box must be hidden and no longer topmost, the shown note must be
        // topmost again because topme is set, and the hidden note must stay hidden.
        QTest::mouseClick(box.Command1, Qt::LeftButton);
        QVERIFY(!box.isVisible());
        QVERIFY(!isTopmost(&box));
        QVERIFY(isTopmost(shown));
        QVERIFY(!hidden->isVisible());
    }
};

ZOVUZOR_TEST_MAIN(TestAbout)
#include "tst_about.moc"
