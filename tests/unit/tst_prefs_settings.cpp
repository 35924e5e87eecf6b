// The settings dialog: texts and colour names by language, the opening selections and what they write back,
// unusual stored values, the language switch with OK or Cancel, recolouring, the sound controls.
#include "testsupport.h"

#include "core/instanceguard.h"
#include "core/palette.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "prefs/frmset.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The settings as a first start leaves them, with one sound device.
void defaults(AppState& s) {
    // Tests the settings dialog against a test application and its shared state. It covers the
    // texts and colour names by language and the opening selections. It checks how checkboxes and
    // colour and language picks write back into the state, and their effect on live notes and on
    // the tray menu. Helpers make notes the way the tray does, delete them without the
    // confirmation, and read a note's text colours from its palette. Each test sets the defaults
    // first and then changes only the fields it checks. A pick sets the combo index and then calls
    // its activated handler, because a user choice does both.
    s.font = QStringLiteral("Arial");
    s.fontsize = QStringLiteral("10");
    s.fontbold = QStringLiteral("0");
    s.fontitalic = 0;
    s.backcolor = QStringLiteral("14");
    s.forecolor = QStringLiteral("0");
    s.confirmdelete = QStringLiteral("True");
    s.language = 0;
    s.wave = QStringLiteral("none");
    s.repeatwave = false;
    s.wavedevs = 1;
}

// A new note made the way the tray menu's "new" command makes it.
Paplet* newNote(TestApp& t, const QString& text) {
    // The text is set only when a note came back, so a null result reaches the caller's QVERIFY.
    Paplet* p = t.app->frmmain().onAddpapletTriggered();
    if (p)
        p->setText(text);
    return p;
}

void deleteNote(TestApp& t, Paplet* p) {
    // Confirmation is switched off only around the unload, so the caller's stored choice is back
    // afterwards.
    const QString before = t.state().confirmdelete;
    t.state().confirmdelete = QStringLiteral("False");
    p->unloadpaplet();
    t.state().confirmdelete = before;
}

QColor textBack(const Paplet* p) {
    // The background of the note's text box, which a background pick changes.
    return p->txtpaplet->palette().color(QPalette::Base);
}
QColor textFore(const Paplet* p) {
    return p->txtpaplet->palette().color(QPalette::Text);
}

// The button texts Qt itself gives a Yes/No message box, in whatever language Qt speaks now.
QStringList yesNoTexts() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
}

QStringList items(const QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

class TestPrefsSettings : public QObject {
    Q_OBJECT
private slots:
    void dialogIsFixedAndOnTop() {
        TestApp t;
        defaults(t.state());
        FrmSet dlg(*t.app);
        QCOMPARE(dlg.objectName(), QStringLiteral("frmset"));
        const Qt::WindowFlags f = dlg.windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        // With no close or minimise and maximise buttons, the dialog ends through its own OK and
        // Cancel.
        QVERIFY(!(f & Qt::WindowCloseButtonHint));
        QVERIFY(!(f & Qt::WindowMinMaxButtonsHint));
        // Each named child must exist; the missing name is printed on failure.
        for (const char* name : {"Frame1", "Label1", "cbobackcolor", "Label2", "cboforecolor", "Label3",
                                 "lblfont", "cmdfont", "Frame2", "Label5", "cbolang", "Label4", "lblwave",
                                 "cmdwave", "chkrwave", "chkconfirm", "cmdok", "cmdcancel"})
            QVERIFY2(dlg.findChild<QWidget*>(QLatin1String(name)), name);
        QVERIFY(dlg.lblfont->isReadOnly());
        QVERIFY(dlg.lblwave->isReadOnly());
        QVERIFY(!dlg.cbobackcolor->isEditable());
        // OK holds the focus at opening.
        QCOMPARE(dlg.focusWidget(), dlg.cmdok);
    }

    void openingTextsByLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, frames, labels, boxes, buttons
        QTest::addColumn<QString>("firstColour");
        QTest::addColumn<QString>("greenColour");
        QTest::addColumn<QString>("lastColour");
        QTest::addColumn<QString>("fontLine");
        // The expected texts are in the order the test body collects them. "&&" is how a Qt label
        // shows a single ampersand. The colour columns are entries 0, 2 and 15 of the 16-entry
        // list.
        QTest::newRow("English")
            << 0 << QStringList{"Settings", "Colors && Fonts", "Misc",        "Background", "Foreground",
                                "Language", "confirm delete",  "repeat wave", "Cancel",     "Font",
                                "Font...",  "Sound",           "Wave...",     "OK"}
            << "black"
            << "green"
            << "bright white"
            << "Arial bold italic 12 pt";
        QTest::newRow("German") << 1
                                << QStringList{"Einstellungen",
                                               "Farben && Fonts",
                                               "Verschiedenes",
                                               "Hintergrund",
                                               "Vordergrund",
                                               "Sprache",
                                               QString::fromUtf8("löschen bestätigen"),
                                               "Wave wiederholen",
                                               "Abbruch",
                                               "Font",
                                               "Font...",
                                               "Sound",
                                               "Wave...",
                                               "OK"}
                                << "schwarz" << QString::fromUtf8("grün") << "hellweiss"
                                << "Arial fett kursiv 12 pt";
    }
    void openingTextsByLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        TestApp t;
        defaults(t.state());
        t.state().language = qint16(language);
        // Bold, italic and 12 pt, so the font line shows both style words.
        t.state().fontbold = QStringLiteral("1");
        t.state().fontitalic = 1;
        t.state().fontsize = QStringLiteral("12");
        FrmSet dlg(*t.app);
        const QStringList shown{dlg.windowTitle(),      dlg.Frame1->title(),  dlg.Frame2->title(),
                                dlg.Label1->text(),     dlg.Label2->text(),   dlg.Label5->text(),
                                dlg.chkconfirm->text(), dlg.chkrwave->text(), dlg.cmdcancel->text(),
                                dlg.Label3->text(),     dlg.cmdfont->text(),  dlg.Label4->text(),
                                dlg.cmdwave->text(),    dlg.cmdok->text()};
        QCOMPARE(shown, texts);
        // Sixteen colour names, and the same list in both boxes.
        QCOMPARE(dlg.cbobackcolor->count(), 16);
        QCOMPARE(items(dlg.cboforecolor), items(dlg.cbobackcolor));
        QTEST(dlg.cbobackcolor->itemText(0), "firstColour");
        QTEST(dlg.cbobackcolor->itemText(2), "greenColour");
        QTEST(dlg.cbobackcolor->itemText(15), "lastColour");
        QCOMPARE(items(dlg.cbolang), (QStringList{"English", "Deutsch"}));
        QCOMPARE(dlg.cbolang->currentIndex(), language);
        // The indices follow the stored numbers from defaults: background 14 and foreground 0.
        QCOMPARE(dlg.cbobackcolor->currentIndex(), 14);
        QCOMPARE(dlg.cboforecolor->currentIndex(), 0);
        QTEST(dlg.lblfont->text(), "fontLine");
        // The language handler ran at opening: OK's texts and the shared on-top texts are ready.
        QCOMPARE(dlg.showallstr, language ? QStringLiteral("alle anzeigen") : QStringLiteral("show all"));
        QCOMPARE(dlg.hideallstr, language ? QStringLiteral("alle verstecken") : QStringLiteral("hide all"));
        QCOMPARE(t.state().ontoptext,
                 language ? QStringLiteral("immer im Vordergrund") : QStringLiteral("set on top"));
        QCOMPARE(t.state().notontoptext,
                 language ? QStringLiteral("nicht im Vordergrund") : QStringLiteral("not on top"));
        // The style words carry a leading space, so they join the family name directly, as in
        // "Arial bold 10 pt".
        QCOMPARE(dlg.boldstr, language ? QStringLiteral(" fett") : QStringLiteral(" bold"));
        QCOMPARE(dlg.italicstr, language ? QStringLiteral(" kursiv") : QStringLiteral(" italic"));
    }

    void fontDescription_data() {
        QTest::addColumn<QString>("bold");
        QTest::addColumn<int>("italic");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("plain") << "0" << 0 << "10"
                               << "Arial 10 pt"
                               << "Arial 10 pt";
        QTest::newRow("bold") << "1" << 0 << "10"
                              << "Arial bold 10 pt"
                              << "Arial fett 10 pt";
        // A stored bold of "True" counts as bold, as "1" does.
        QTest::newRow("bold as stored text") << "True" << 0 << "10"
                                             << "Arial bold 10 pt"
                                             << "Arial fett 10 pt";
        QTest::newRow("italic") << "0" << 1 << "9"
                                << "Arial italic 9 pt"
                                << "Arial kursiv 9 pt";
        QTest::newRow("both") << "1" << 1 << "12"
                              << "Arial bold italic 12 pt"
                              << "Arial fett kursiv 12 pt";
    }
    void fontDescription() {
        QFETCH(QString, bold);
        QFETCH(int, italic);
        QFETCH(QString, size);
        TestApp t;
        defaults(t.state());
        t.state().fontbold = bold;
        t.state().fontitalic = qint16(italic);
        t.state().fontsize = size;
        FrmSet dlg(*t.app);
        QTEST(dlg.lblfont->text(), "english");
        // Switching the language inside the dialog rewrites the description with the new words.
        dlg.cbolang->setCurrentIndex(1);
        // QComboBox emits activated only on user interaction, so setCurrentIndex alone runs no
        // handler and the test calls it itself.
        dlg.onCbolangActivated(1);
        QTEST(dlg.lblfont->text(), "german");
    }

    void checkBoxesFollowAndWriteTheRecord_data() {
        QTest::addColumn<QString>("confirmdelete");
        QTest::addColumn<bool>("repeatwave");
        QTest::addColumn<bool>("confirmChecked");
        QTest::addColumn<QString>("confirmAfterOpening");
        QTest::newRow("on, stored as text") << "True" << true << true << "True";
        // A stored "-1" counts as on, and opening rewrites it as "True". The off values "0" and
        // "false" are not rewritten.
        QTest::newRow("on, stored as a number") << "-1" << false << true << "True";
        QTest::newRow("off stays as stored") << "0" << false << false << "0";
        QTest::newRow("off as text") << "false" << true << false << "false";
    }
    void checkBoxesFollowAndWriteTheRecord() {
        QFETCH(QString, confirmdelete);
        QFETCH(bool, repeatwave);
        TestApp t;
        defaults(t.state());
        t.state().confirmdelete = confirmdelete;
        t.state().repeatwave = repeatwave;
        FrmSet dlg(*t.app);
        QTEST(dlg.chkconfirm->isChecked(), "confirmChecked");
        QCOMPARE(dlg.chkrwave->isChecked(), repeatwave);
        QTEST(t.state().confirmdelete, "confirmAfterOpening");

        // A real click toggles the box, which writes "True" or "False" into the state at once,
        // without OK.
        QTest::mouseClick(dlg.chkconfirm, Qt::LeftButton, {}, dlg.chkconfirm->rect().center());
        QCOMPARE(t.state().confirmdelete, dlg.chkconfirm->isChecked() ? QStringLiteral("True") : "False");
        QTest::mouseClick(dlg.chkrwave, Qt::LeftButton, {}, dlg.chkrwave->rect().center());
        // The repeat box writes straight into the boolean, so one click inverts it.
        QCOMPARE(t.state().repeatwave, !repeatwave);
    }

    void soundControlsByDeviceCount() {
        TestApp t;
        defaults(t.state());
        t.state().wave = QStringLiteral("/sounds/ding.wav");
        t.state().repeatwave = true;
        {
            // The inner scope ends the first dialog before the device count changes.
            FrmSet dlg(*t.app);
            QVERIFY(dlg.cmdwave->isEnabled());
            QVERIFY(dlg.chkrwave->isEnabled());
            QCOMPARE(dlg.lblwave->text(), QStringLiteral("/sounds/ding.wav"));
        }
        // With no sound device, the sound controls are disabled and the field shows "none", while
        // the stored wave and repeat flag stay as they were.
        t.state().wavedevs = 0;
        FrmSet dlg(*t.app);
        QVERIFY(!dlg.cmdwave->isEnabled());
        QVERIFY(!dlg.chkrwave->isEnabled());
        QCOMPARE(dlg.lblwave->text(), QStringLiteral("none"));
        QCOMPARE(t.state().wave, QStringLiteral("/sounds/ding.wav"));
        QCOMPARE(t.state().repeatwave, true);
    }

    // A path longer than its field shows its end, the file name, after an ellipsis; a long font description
    // shows its start. Either way the field keeps the whole text, and shows it as its tip.
    void longTextsAreElidedWhereTheyMatterLeast() {
        TestApp t;
        defaults(t.state());
        const QString path = QStringLiteral(
            "/home/someone/Music/Alarm sounds/a rather long folder name/and one more/bell.wav");
        t.state().wave = path;
        t.state().font = QStringLiteral("A Font Family With A Very Long Name Indeed Condensed");
        FrmSet dlg(*t.app);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.lblwave->text(), path);
        QCOMPARE(dlg.lblwave->toolTip(), path);
        const QString wave = dlg.lblwave->shownText();
        // QChar 0x2026 is the horizontal ellipsis, placed before the file name here and after the
        // font's start below.
        QVERIFY2(wave.startsWith(QChar(0x2026)) && wave.endsWith(QStringLiteral("/bell.wav")),
                 qPrintable(wave));
        const QString font = dlg.lblfont->shownText();
        QVERIFY2(font.startsWith(QStringLiteral("A Font")) && font.endsWith(QChar(0x2026)), qPrintable(font));
        QCOMPARE(dlg.lblfont->text(), dlg.lblfont->toolTip());
        // Whatever part is drawn, the full description still ends with the size.
        QVERIFY(dlg.lblfont->text().endsWith(QStringLiteral(" 10 pt")));
    }

    // Values the lists cannot show come from a hand-edited or foreign store: the dialog shows the entry in
    // force and leaves the stored text alone until the user picks an entry.
    void unusualStoredValuesAreKept_data() {
        QTest::addColumn<QString>("backcolor");
        QTest::addColumn<QString>("forecolor");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("backShown");
        QTest::addColumn<int>("foreShown");
        // Background 20 and foreground 99 show the last entry, 15, and language 2 shows English.
        QTest::newRow("above the palette") << "20"
                                           << "99" << 2 << 15 << 15;
        // Negative numbers show entry 0 in both boxes.
        QTest::newRow("below the palette") << "-3"
                                           << "-1" << -1 << 0 << 0;
        // A background that is no number shows entry 14 and an empty foreground shows entry 0.
        // Language 32767 shows English.
        QTest::newRow("not a number") << "yellow"
                                      << "" << 32767 << 14 << 0;
    }
    void unusualStoredValuesAreKept() {
        QFETCH(QString, backcolor);
        QFETCH(QString, forecolor);
        QFETCH(int, language);
        TestApp t;
        defaults(t.state());
        t.state().backcolor = backcolor;
        t.state().forecolor = forecolor;
        t.state().language = qint16(language);
        {
            FrmSet dlg(*t.app);
            QTEST(dlg.cbobackcolor->currentIndex(), "backShown");
            QTEST(dlg.cboforecolor->currentIndex(), "foreShown");
            QCOMPARE(dlg.cbolang->currentIndex(), 0); // every language but German shows English
            QCOMPARE(dlg.windowTitle(), QStringLiteral("Settings"));
            QCOMPARE(dlg.cbobackcolor->itemText(0), QStringLiteral("black"));
            // OK with no pick made leaves all three stored values as they came in.
            dlg.onCmdokClicked();
        }
        QCOMPARE(t.state().backcolor, backcolor);
        QCOMPARE(t.state().forecolor, forecolor);
        QCOMPARE(t.state().language, qint16(language));

        // A pick by the user replaces them.
        FrmSet dlg(*t.app);
        // Each handler writes the chosen index into the state as text, for example 3 as "3".
        dlg.cbobackcolor->setCurrentIndex(3);
        dlg.onCbobackcolorActivated(3);
        dlg.cboforecolor->setCurrentIndex(12);
        dlg.onCboforecolorActivated(12);
        dlg.cbolang->setCurrentIndex(0);
        dlg.onCbolangActivated(0);
        QCOMPARE(t.state().backcolor, QStringLiteral("3"));
        QCOMPARE(t.state().forecolor, QStringLiteral("12"));
        QCOMPARE(t.state().language, qint16(0));
    }

    void openingWritesColoursBackAsNumbers() {
        TestApp t;
        defaults(t.state());
        // A leading space still reads as 9, and opening writes the value back without it.
        t.state().backcolor = QStringLiteral(" 9");
        t.state().forecolor = QStringLiteral("4");
        FrmSet dlg(*t.app);
        QCOMPARE(dlg.cbobackcolor->currentIndex(), 9);
        QCOMPARE(t.state().backcolor, QStringLiteral("9"));
        QCOMPARE(t.state().forecolor, QStringLiteral("4"));
    }

    void colourSelectionRecoloursLiveNotesOnly() {
        TestApp t;
        defaults(t.state());
        Paplet* a = newNote(t, QStringLiteral("first"));
        Paplet* gone = newNote(t, QStringLiteral("deleted"));
        Paplet* b = newNote(t, QString());
        QVERIFY(a && gone && b);
        // Deleted before the dialog opens, so its colours are the ones that must stay.
        deleteNote(t, gone);
        QVERIFY(gone->deletedflag);
        const QColor goneBack = textBack(gone);
        const QColor goneFore = textFore(gone);

        FrmSet dlg(*t.app);
        dlg.cbobackcolor->setCurrentIndex(9);
        dlg.onCbobackcolorActivated(9);
        dlg.cboforecolor->setCurrentIndex(15);
        dlg.onCboforecolorActivated(15);
        for (Paplet* p : {a, b}) {
            // Entry 9 gives pure blue behind the text and entry 15 gives white text, as the
            // expected colours show.
            QCOMPARE(textBack(p), QColor(0, 0, 255));
            QCOMPARE(textFore(p), QColor(255, 255, 255));
        }
        QCOMPARE(textBack(gone), goneBack);
        QCOMPARE(textFore(gone), goneFore);
        QCOMPARE(t.state().backcolor, QStringLiteral("9"));
        QCOMPARE(t.state().forecolor, QStringLiteral("15"));

        // Cancel undoes nothing.
        dlg.onCmdcancelClicked();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The pick was applied the moment it was made, so Cancel leaves both the notes and the
        // state recoloured.
        QCOMPARE(textBack(a), QColor(0, 0, 255));
        QCOMPARE(t.state().backcolor, QStringLiteral("9"));
    }

    void languageSwitchThenCancelKeepsTrayMenu() {
        TestApp t;
        defaults(t.state());
        FrmMain& fm = t.app->frmmain();
        QVERIFY(fm.papletsettings);
        // The tray menu starts in English.
        QCOMPARE(fm.papletsettings->text(), QStringLiteral("settings..."));

        FrmSet dlg(*t.app);
        dlg.cbolang->setCurrentIndex(1);
        dlg.onCbolangActivated(1);
        // The language pick writes the state at once, before OK.
        QCOMPARE(t.state().language, qint16(1));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Einstellungen"));
        QCOMPARE(dlg.chkconfirm->text(), QString::fromUtf8("löschen bestätigen"));
        QCOMPARE(dlg.cbobackcolor->itemText(14), QStringLiteral("light yellow")); // names stay until reopened
        QCOMPARE(t.state().ontoptext, QStringLiteral("immer im Vordergrund"));
        dlg.onCmdcancelClicked();

        // Cancel keeps the new language stored but leaves the tray menu in English; relabelling
        // waits for OK.
        QCOMPARE(t.state().language, qint16(1));
        QCOMPARE(fm.papletsettings->text(), QStringLiteral("settings..."));
        QCOMPARE(fm.addpaplet->text(), QStringLiteral("new"));
        QCOMPARE(fm.hideall->text(), QStringLiteral("hide all"));
    }

    void languageSwitchThenOkRelabelsMenuAndEmptyNotes_data() {
        QTest::addColumn<bool>("allHidden");
        QTest::addColumn<QString>("hideallText");
        // When all notes are hidden, the menu item offers to show them, so its German text is the
        // show-all one.
        QTest::newRow("some note shown") << false << "alle verstecken";
        QTest::newRow("all notes hidden") << true << "alle anzeigen";
    }
    void languageSwitchThenOkRelabelsMenuAndEmptyNotes() {
        QFETCH(bool, allHidden);
        TestApp t;
        defaults(t.state());
        FrmMain& fm = t.app->frmmain();
        Paplet* empty = newNote(t, QString());
        Paplet* text = newNote(t, QStringLiteral("shopping"));
        Paplet* goneEmpty = newNote(t, QString());
        QVERIFY(empty && text && goneEmpty);
        deleteNote(t, goneEmpty);
        // An empty note takes the untitled text as its caption.
        QCOMPARE(empty->captstr, QStringLiteral("untitled"));
        // Sets the hidden flag and the matching English show-all text together, so OK has a
        // consistent pair to translate.
        t.state().allhiddenflag = allHidden;
        if (allHidden)
            fm.hideall->setText(QStringLiteral("show all"));

        FrmSet dlg(*t.app);
        dlg.cbolang->setCurrentIndex(1);
        dlg.onCbolangActivated(1);
        dlg.onCmdokClicked();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        QCOMPARE(fm.papletsettings->text(), QStringLiteral("Einstellungen..."));
        QCOMPARE(fm.papletabout->text(), QString::fromUtf8("über Zovuzor..."));
        QCOMPARE(fm.savepaplets->text(), QStringLiteral("alles speichern"));
        QCOMPARE(fm.exitpaplets->text(), QStringLiteral("&Beenden"));
        QTEST(fm.hideall->text(), "hideallText");
        QCOMPARE(t.state().untitledtext, QStringLiteral("unbenannt"));
        QCOMPARE(empty->captstr, QStringLiteral("unbenannt"));
        // The tray list entry for each note follows the note's caption.
        QCOMPARE(fm.listpaplets.value(1)->text(), QStringLiteral("unbenannt"));
        QCOMPARE(text->captstr, QStringLiteral("shopping"));
        QCOMPARE(fm.listpaplets.value(2)->text(), QStringLiteral("shopping"));
        // A deleted empty note keeps its old caption.
        QCOMPARE(goneEmpty->captstr, QStringLiteral("untitled"));
    }

    // Qt's own texts (message box buttons, text box menus) speak the program's language: German from the
    // start when it is stored, switched at once with the language list, and English again when the program
    // is gone.
    void qtsOwnTextsFollowTheLanguage() {
        const QStringList english{QStringLiteral("&Yes"), QStringLiteral("&No")};
        const QStringList german{QStringLiteral("&Ja"), QStringLiteral("&Nein")};
        {
            TestApp t;
            // The seeded settings store German, which startup reads.
            t.seed("[Settings]\nlanguage=1\n");
            // Startup takes an instance guard whose lock file lies in the test folder.
            InstanceGuard guard(t.dir.filePath(QStringLiteral("lock")));
            QVERIFY(t.app->startup(guard));
            QCOMPARE(yesNoTexts(), german);
            FrmSet dlg(*t.app);
            // Calling the handler without moving the list is enough to switch Qt's own texts.
            dlg.onCbolangActivated(0);
            QCOMPARE(yesNoTexts(), english);
            dlg.onCbolangActivated(1);
            QCOMPARE(yesNoTexts(), german);
        }
        // With the application gone, Qt's texts are English again.
        QCOMPARE(yesNoTexts(), english);
    }

    void closingLeavesTheBandAndRestoresOnTopNotes() {
        TestApp t;
        defaults(t.state());
        Paplet* p = newNote(t, QStringLiteral("on top"));
        QVERIFY(p);
        p->show();
        // The note is marked on top and made topmost, as its on-top setting does.
        p->topme = true;
        settopmost(p);
        FrmSet dlg(*t.app);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // The dialog is raised over the on-top note.
        settopmost(&dlg);
        setnottopmost(p); // as a window manager may do while the dialog is in front
        dlg.onCmdcancelClicked();
        QVERIFY(!dlg.isVisible());
        // Closing drops the dialog from the topmost band and makes the on-top note topmost again.
        QVERIFY(!isTopmost(&dlg));
        QVERIFY(isTopmost(p));
    }
};

ZOVUZOR_TEST_MAIN(TestPrefsSettings)
#include "tst_prefs_settings.moc"
