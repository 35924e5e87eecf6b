#include "testsupport.h"

#include "core/settings.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
const QChar nbsp(0x00A0);
const QChar lineSep(0x2028);
const QChar paraSep(0x2029);
const QChar fdd0(0xFDD0);
const QChar fdd1(0xFDD1);

QString u(const char16_t* s) {
    return QString::fromUtf16(s);
}

void placeCursor(Paplet* p, int position) {
    QTextCursor c = p->txtpaplet->textCursor();
    c.setPosition(position);
    p->txtpaplet->setTextCursor(c);
    p->txtpaplet->setFocus();
}

// What the box shows, line by line: a saved text must come back looking the same.
QStringList shownLines(Paplet* p) {
    return p->txtpaplet->toPlainText().split(u'\n');
}
} // namespace

class TestNoteText : public QObject {
    Q_OBJECT
private slots:
    // Texts the box cannot hold as they are: every character is kept, whatever the user then does to other
    // parts of the text; only a CR LF pair becomes LF.
    void oddTextsAreKept_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept"); // after loading (CR LF as LF)
        QTest::newRow("no-break space") << u(u"a\u00a0b") << u(u"a\u00a0b");
        QTest::newRow("line separator") << u(u"a\u2028b") << u(u"a\u2028b");
        QTest::newRow("paragraph separator") << u(u"a\u2029b") << u(u"a\u2029b");
        QTest::newRow("lone CR") << u(u"a\rb") << u(u"a\rb");
        QTest::newRow("U+FDD0, U+FDD1") << u(u"a\ufdd0b\ufdd1c") << u(u"a\ufdd0b\ufdd1c");
        QTest::newRow("CR LF") << u(u"a\r\nb") << u(u"a\nb");
        QTest::newRow("CR at the end") << u(u"ab\r") << u(u"ab\r");
        QTest::newRow("all together")
            << u(u"\u00a0\r\u2028\u2029\r\n\ufdd0x\ufdd1\r") << u(u"\u00a0\r\u2028\u2029\n\ufdd0x\ufdd1\r");
    }
    void oddTextsAreKept() {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        TestApp t;
        Paplet* p = t.addNote();
        p->setText(text);
        QCOMPARE(p->text(), kept);
        // shown sensibly: a no-break space as a blank, each separator as a line break
        QVERIFY(!p->txtpaplet->toPlainText().contains(nbsp));

        placeCursor(p, int(kept.size()));
        QTest::keyClicks(p->txtpaplet, QStringLiteral("yz"));
        QCOMPARE(p->text(), kept + QStringLiteral("yz"));
        placeCursor(p, 0);
        QTest::keyClick(p->txtpaplet, Qt::Key_X);
        QCOMPARE(p->text(), u'x' + kept + QStringLiteral("yz"));
        QTest::keyClick(p->txtpaplet, Qt::Key_Backspace);
        p->txtpaplet->moveCursor(QTextCursor::End);
        QTest::keyClick(p->txtpaplet, Qt::Key_Backspace);
        QTest::keyClick(p->txtpaplet, Qt::Key_Backspace);
        QCOMPARE(p->text(), kept);
        p->txtpaplet->undo();
        QCOMPARE(p->text(), kept + QStringLiteral("yz"));
    }

    // Line breaks typed or removed next to the odd ones: what is saved comes back showing the same lines.
    void editsBesideLineBreaks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Return before a lone CR") << u(u"a\rb") << 1 << int(Qt::Key_Return) << u(u"a\n\rb");
        QTest::newRow("Return after a lone CR") << u(u"a\rb") << 2 << int(Qt::Key_Return) << u(u"a\n\nb");
        QTest::newRow("Return before U+2029")
            << u(u"a\u2029b") << 1 << int(Qt::Key_Return) << u(u"a\n\u2029b");
        QTest::newRow("Return in a line separated line")
            << u(u"a\u2028b") << 1 << int(Qt::Key_Return) << u(u"a\n\u2028b");
        QTest::newRow("Delete a lone CR") << u(u"a\rb\rc") << 1 << int(Qt::Key_Delete) << u(u"ab\rc");
        QTest::newRow("Backspace joins CR and LF")
            << u(u"a\rx\nb") << 3 << int(Qt::Key_Backspace) << u(u"a\n\nb");
        QTest::newRow("Delete a no-break space")
            << u(u"a\u00a0\u00a0b") << 1 << int(Qt::Key_Delete) << u(u"a\u00a0b");
    }
    void editsBesideLineBreaks() {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, key);
        QFETCH(QString, expected);
        TestApp t;
        Paplet* p = t.addNote();
        p->setText(text);
        placeCursor(p, position);
        QTest::keyClick(p->txtpaplet, Qt::Key(key));
        QCOMPARE(p->text(), expected);

        Paplet* reloaded = t.addNote();
        reloaded->setText(p->text());
        QCOMPARE(shownLines(reloaded), shownLines(p));
    }

    // Pasted text is taken as the box shows it; the text around it keeps its characters.
    void pasteBesideOddText() {
        TestApp t;
        Paplet* p = t.addNote();
        p->setText(u(u"a\rb\u00a0c"));
        QApplication::clipboard()->setText(u(u"P\u00a0Q\r\nR"));
        placeCursor(p, 2);
        p->txtpaplet->paste();
        QCOMPARE(p->text(), u(u"a\rP\u00a0Q\nRb\u00a0c"));
    }

    // The whole road: box, save, store file, a new start, box again.
    void oddTextsSurviveSaveAndStart() {
        const QString text = u(u"x\u00a0y\u2028z\rw\u2029v\ufdd0u\ufdd1t");
        TestApp t;
        loadsettings(t.state(), *t.store);
        t.app->loadnotes();
        Paplet* p = t.app->frmmain().onAddpapletTriggered();
        p->setText(text);
        placeCursor(p, 1);
        QTest::keyClicks(p->txtpaplet, QStringLiteral("!"));
        QVERIFY(t.app->saveAll());

        t.reset();
        loadsettings(t.state(), *t.store);
        t.app->loadnotes();
        QCOMPARE(t.note(1)->text(), u'x' + QStringLiteral("!") + text.mid(1));
    }

    // The merge on its own, where the box reports a wider change than the edit made.
    void mergeKeepsWhatTheEditLeftAlone_data() {
        QTest::addColumn<QString>("exact");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("merged");
        QTest::newRow("format change over all")
            << u(u"a\rb\u00a0") << u(u"a\u2029b\u00a0") << 0 << u(u"a\rb\u00a0");
        QTest::newRow("insert at a reported start")
            << u(u"a\rb") << u(u"a\u2029X\u2029b") << 2 << u(u"a\rX\nb");
        QTest::newRow("start reported too late") << u(u"abc") << u(u"aXbc") << 3 << u(u"aXbc");
        QTest::newRow("everything replaced") << u(u"a\rb") << u(u"new") << 0 << u(u"new");
        QTest::newRow("cleared") << u(u"a\r\u2028") << QString() << 0 << QString();
    }
    void mergeKeepsWhatTheEditLeftAlone() {
        QFETCH(QString, exact);
        QFETCH(QString, shown);
        QFETCH(int, position);
        QFETCH(QString, merged);
        QCOMPARE(Paplet::mergeEdit(exact, shown, position), merged);
    }
};

ZOVUZOR_TEST_MAIN(TestNoteText)
#include "tst_note_text.moc"
