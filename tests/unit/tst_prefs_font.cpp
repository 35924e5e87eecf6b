// The font picker: what it shows at opening, what OK writes and applies to the notes, what Cancel leaves.
#include "testsupport.h"

#include "note/paplet.h"
#include "prefs/frmfont.h"
#include "prefs/frmset.h"
#include "tray/frmmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Tests the font picker dialog against a test application and its shared state. Each test seeds
// the font fields with defaults, builds the dialog, fills its lists, changes the controls and
// presses OK or Cancel. It then checks the stored state, the owner dialog's font description and
// the fonts of live and deleted notes. The lists are filled either by calling fillLists directly
// or by showing the dialog, after which listsFilled turns true. FontNotes builds the three notes
// the apply tests need. The font fields are strings except fontitalic, which is a number, so each
// test sets a field in its own type.
void defaults(AppState& s) {
    s.font = QStringLiteral("DejaVu Sans");
    s.fontsize = QStringLiteral("10");
    s.fontbold = QStringLiteral("0");
    s.fontitalic = 0;
    s.backcolor = QStringLiteral("14");
    s.forecolor = QStringLiteral("0");
    s.confirmdelete = QStringLiteral("False");
    s.wave = QStringLiteral("none");
    s.wavedevs = 1;
}

// Makes a note through the tray's add action. The text is set only when a note came back, so a
// null result reaches the caller, where FontNotes::ok catches it.
Paplet* newNote(TestApp& t, const QString& text) {
    Paplet* p = t.app->frmmain().onAddpapletTriggered();
    if (p)
        p->setText(text);
    return p;
}

// Collects the entries in index order, so a whole list can be compared in one QCOMPARE.
QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Two live notes and a deleted one between them.
struct FontNotes {
    Paplet* a = nullptr;
    // Unloaded in the constructor, so the apply tests can check that its font stays as it was.
    Paplet* gone = nullptr;
    Paplet* b = nullptr;
    // The deleted note is made between the two live ones, so the checks cover a live note on each
    // side of it.
    explicit FontNotes(TestApp& t) {
        a = newNote(t, QStringLiteral("one"));
        gone = newNote(t, QStringLiteral("two"));
        b = newNote(t, QString());
        if (gone)
            gone->unloadpaplet(); // confirmdelete is off
    }
    // True only if all three notes were made and the middle one is marked deleted. Tests QVERIFY
    // this before touching any note.
    bool ok() const { return a && gone && b && gone->deletedflag; }
};

} // namespace

class TestPrefsFont : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a language index (0 English, 1 German) with stored bold and italic values.
    // The texts column holds the captions in the order the test body collects them.
    void opensWithTheStoredFont_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("fontbold");
        QTest::addColumn<int>("fontitalic");
        QTest::addColumn<QStringList>("texts"); // title, Label1, Label2, bold, italic, OK, Cancel
        const QStringList english{"select font", "Font:", "Size", "bold", "italic", "OK", "Cancel"};
        const QStringList german{"Fontauswahl", "Font:",  QString::fromUtf8("Größe"), "fett", "kursiv",
                                 "OK",          "Abbruch"};
        QTest::newRow("English, plain") << 0 << "0" << 0 << english;
        QTest::newRow("English, bold as text") << 0 << "True" << 0 << english;
        QTest::newRow("German, italic") << 1 << "0" << 1 << german;
        QTest::newRow("German, both") << 1 << "1" << 1 << german;
    }
    void opensWithTheStoredFont() {
        QFETCH(int, language);
        QFETCH(QString, fontbold);
        QFETCH(int, fontitalic);
        QFETCH(QStringList, texts);
        TestApp t;
        defaults(t.state());
        t.state().language = qint16(language);
        t.state().fontbold = fontbold;
        t.state().fontitalic = qint16(fontitalic);
        // Nine is not among the listed sizes, so the size box must show the stored text as typed.
        t.state().fontsize = QStringLiteral("9");
        FrmFont dlg(*t.app);
        QCOMPARE(dlg.objectName(), QStringLiteral("frmfont"));
        // The dialog stays on top and offers no close button, so only its own OK and Cancel end
        // it.
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        const QStringList shown{dlg.windowTitle(),    dlg.Label1->text(),    dlg.Label2->text(),
                                dlg.chkbold->text(),  dlg.chkitalic->text(), dlg.cmdok->text(),
                                dlg.cmdcancel->text()};
        QCOMPARE(shown, texts);
        QCOMPARE(items(dlg.cboftsize), (QStringList{"6", "8", "10", "12", "14"}));
        QVERIFY(dlg.cboftsize->isEditable());
        QVERIFY(!dlg.cbofonts->isEditable());

        // The stored selections reach the controls only once the lists are filled.
        dlg.fillLists();
        QCOMPARE(dlg.cbofonts->currentText(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(dlg.cboftsize->currentText(), QStringLiteral("9"));
        // Bold is on for any stored text but "0", so "True" and "1" both tick the box.
        QCOMPARE(dlg.chkbold->isChecked(), fontbold != "0");
        QCOMPARE(dlg.chkitalic->isChecked(), fontitalic != 0);
    }

    void listsTheScreenFontsSortedOnceDrawn() {
        TestApp t;
        defaults(t.state());
        FrmFont dlg(*t.app);
        // Until the lists are filled, the dialog holds a wait cursor and keeps OK disabled. Both
        // end once showing lets the fill run.
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(!dlg.cmdok->isEnabled());
        dlg.show();
        QTRY_VERIFY(dlg.listsFilled());
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(dlg.cmdok->isEnabled());
        const QStringList listed = items(dlg.cbofonts);
        // A family is listed exactly when it is not private, so private families are the only ones
        // left out.
        for (const QString& family : QFontDatabase::families())
            QVERIFY2(listed.contains(family) != QFontDatabase::isPrivateFamily(family), qPrintable(family));
        // Sorted without regard to case: "arial" and "Arial Black" may sit in either case order as
        // long as the letters ascend.
        QVERIFY(std::is_sorted(listed.cbegin(), listed.cend(), [](const QString& x, const QString& y) {
            return QString::compare(x, y, Qt::CaseInsensitive) < 0;
        }));
        // Ends the dialog through Cancel before it goes out of scope.
        dlg.onCmdcancelClicked();
    }

    void aFaceTheScreenLacksStaysSelected() {
        TestApp t;
        defaults(t.state());
        // A family name that no installed font supplies.
        t.state().font = QStringLiteral("Arial Imaginary");
        FrmFont dlg(*t.app);
        dlg.fillLists();
        QCOMPARE(dlg.cbofonts->currentText(), QStringLiteral("Arial Imaginary"));
        const QStringList listed = items(dlg.cbofonts);
        // The missing face is added to the list exactly once, so it stays the current entry and OK
        // writes it back unchanged.
        QCOMPARE(listed.count(QStringLiteral("Arial Imaginary")), 1);
        dlg.onCmdokClicked();
        QCOMPARE(t.state().font, QStringLiteral("Arial Imaginary"));
    }

    // The description column is what the owner's font line shows after OK. It gives the family,
    // then the bold and italic words in the language, then the size and "pt". For example, the
    // "German words" row gives "DejaVu Sans fett kursiv 12 pt".
    void okWritesTheFontAndAppliesItToLiveNotes_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("description");
        QTest::newRow("plain at 10") << 0 << "DejaVu Serif"
                                     << "10" << false << false << "DejaVu Serif 10 pt";
        QTest::newRow("typed size 9, bold") << 0 << "DejaVu Sans"
                                            << "9" << true << false << "DejaVu Sans bold 9 pt";
        QTest::newRow("bold italic") << 0 << "DejaVu Sans Mono"
                                     << "14" << true << true << "DejaVu Sans Mono bold italic 14 pt";
        QTest::newRow("German words") << 1 << "DejaVu Sans"
                                      << "12" << true << true << "DejaVu Sans fett kursiv 12 pt";
    }
    void okWritesTheFontAndAppliesItToLiveNotes() {
        QFETCH(int, language);
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        TestApp t;
        defaults(t.state());
        t.state().language = qint16(language);
        // The record starts bold and italic, so rows that clear the boxes prove OK writes both
        // back.
        t.state().fontbold = QStringLiteral("1");
        t.state().fontitalic = 1;
        FontNotes notes(t);
        QVERIFY(notes.ok());
        // Saved before the dialog opens, to compare with the deleted note's font after OK.
        const QFont goneFont = notes.gone->txtpaplet->font();

        FrmSet owner(*t.app);
        // Opened with a settings dialog as owner, so OK can be seen refreshing the owner's font
        // description.
        FrmFont dlg(*t.app, &owner);
        dlg.fillLists();
        // findText must succeed, so every face named in the rows has to be installed where the
        // test runs.
        const int at = dlg.cbofonts->findText(face);
        QVERIFY2(at >= 0, qPrintable(face));
        dlg.cbofonts->setCurrentIndex(at);
        // Set as edit text, so a size missing from the list, such as 9, is taken the same way as a
        // listed one.
        dlg.cboftsize->setEditText(size);
        dlg.chkbold->setChecked(bold);
        dlg.chkitalic->setChecked(italic);
        dlg.onCmdokClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        QCOMPARE(t.state().font, face);
        QCOMPARE(t.state().fontsize, size);
        // Bold is written back as the text "1" or "0", and italic as the number 1 or 0.
        QCOMPARE(t.state().fontbold, bold ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(t.state().fontitalic, qint16(italic ? 1 : 0));
        QTEST(owner.lblfont->text(), "description");
        for (Paplet* p : {notes.a, notes.b}) {
            const QFont f = p->txtpaplet->font();
            QCOMPARE(f.family(), face);
            // The size text becomes the note's point size as a real number; for example, "9" gives
            // 9.0.
            QCOMPARE(f.pointSizeF(), size.toDouble());
            QCOMPARE(f.bold(), bold);
            QCOMPARE(f.italic(), italic);
        }
        // A deleted note keeps the font it had before OK.
        QCOMPARE(notes.gone->txtpaplet->font(), goneFont);
    }

    // A size text the notes cannot take is not dropped silently: OK says so in the user's language and
    // leaves the picker open on the size, with nothing written or applied; a usable size then goes through.
    void unusableSizeIsToldAndNothingChanges_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("language");
        // Each expected prompt is the title, a bar, then the message. The message gives the
        // accepted range as above 0 and at most 1638.
        const QString english =
            QStringLiteral("Zovuzor|Please type a font size greater than 0 and no more than 1638.");
        const QString german = QStringLiteral("Zovuzor|Bitte geben Sie eine Schriftgröße größer als 0 und "
                                              "höchstens 1638 ein.");
        QTest::addColumn<QString>("asked");
        // The rows cover empty text, a non-number, zero, a negative number and a number above
        // 1638, with the two languages alternating.
        QTest::newRow("empty") << "" << 0 << english;
        QTest::newRow("word") << "big" << 1 << german;
        QTest::newRow("zero") << "0" << 0 << english;
        QTest::newRow("negative") << "-8" << 1 << german;
        QTest::newRow("absurd") << "100000" << 0 << english;
    }
    void unusableSizeIsToldAndNothingChanges() {
        QFETCH(QString, typed);
        QFETCH(int, language);
        QFETCH(QString, asked);
        TestApp t;
        defaults(t.state());
        t.state().language = qint16(language);
        // A stored size that the rejected OK must leave as it is.
        t.state().fontsize = QStringLiteral("12");
        FontNotes notes(t);
        QVERIFY(notes.ok());
        // The notes take the stored font first, so "before" holds the font that the rejected OK
        // must not change.
        for (Paplet* p : {notes.a, notes.b})
            p->applyNoteFont(t.state());
        const QFont before = notes.a->txtpaplet->font();

        FrmSet owner(*t.app);
        const QString description = owner.lblfont->text();
        FrmFont dlg(*t.app, &owner);
        // Shown, so that isVisible after the failed OK proves the dialog stayed open.
        dlg.show();
        dlg.fillLists();
        // Bold is ticked while still stored as "0", to show the rejected OK writes no field at
        // all.
        dlg.chkbold->setChecked(true);
        dlg.cboftsize->setEditText(typed);
        dlg.onCmdokClicked();

        // Exactly one prompt was asked, in the chosen language.
        QCOMPARE(t.prompts.asked(), QStringList{asked});
        QVERIFY(dlg.isVisible());
        // The whole typed size is selected for retyping. For the empty row the selection is empty
        // too.
        QCOMPARE(dlg.cboftsize->lineEdit()->selectedText(), typed);
        QCOMPARE(t.state().fontsize, QStringLiteral("12"));
        QCOMPARE(t.state().fontbold, QStringLiteral("0"));
        QCOMPARE(owner.lblfont->text(), description);
        QCOMPARE(notes.a->txtpaplet->font(), before);

        // A second OK with a usable size is accepted. It also writes the bold box ticked before
        // the first attempt.
        dlg.cboftsize->setEditText(QStringLiteral("14"));
        dlg.onCmdokClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(t.state().fontsize, QStringLiteral("14"));
        QCOMPARE(notes.b->txtpaplet->font().pointSizeF(), 14.0);
        QVERIFY(notes.b->txtpaplet->font().bold());
    }

    void cancelChangesNothing() {
        TestApp t;
        defaults(t.state());
        FontNotes notes(t);
        QVERIFY(notes.ok());
        for (Paplet* p : {notes.a, notes.b})
            p->applyNoteFont(t.state());
        const QFont before = notes.a->txtpaplet->font();

        FrmSet owner(*t.app);
        const QString description = owner.lblfont->text();
        FrmFont dlg(*t.app, &owner);
        dlg.fillLists();
        // Every control is changed, so each stored field and both notes can show that Cancel kept
        // them.
        dlg.cbofonts->setCurrentIndex(dlg.cbofonts->findText(QStringLiteral("DejaVu Serif")));
        dlg.cboftsize->setEditText(QStringLiteral("14"));
        dlg.chkbold->setChecked(true);
        dlg.chkitalic->setChecked(true);
        dlg.onCmdcancelClicked();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));

        QCOMPARE(t.state().font, QStringLiteral("DejaVu Sans"));
        QCOMPARE(t.state().fontsize, QStringLiteral("10"));
        QCOMPARE(t.state().fontbold, QStringLiteral("0"));
        QCOMPARE(t.state().fontitalic, qint16(0));
        QCOMPARE(owner.lblfont->text(), description);
        QCOMPARE(notes.a->txtpaplet->font(), before);
        // Both live notes took the same font from the stored record, so one saved copy serves for
        // both.
        QCOMPARE(notes.b->txtpaplet->font(), before);
    }
};

ZOVUZOR_TEST_MAIN(TestPrefsFont)
#include "tst_prefs_font.moc"
