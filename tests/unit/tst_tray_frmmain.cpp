/*
 * Tests for the tray controller FrmMain and the program icon. Most slots build a fresh TestApp,
 * set fields of its shared AppState (language, counts, flags, default size, active note) before or
 * after asking the app for its single FrmMain, and then drive it by calling its handlers directly
 * or triggering its QActions. They check the menus, tooltip, note visibility and the state that
 * results. Menus are compared as "objectName=text" lists from items(), so both item order and
 * object names count. Tray activations go through trayMenuOpens, which counts aboutToShow while a
 * 10 ms timer closes any popup, so a menu opened by the handler cannot hold up the test.
 */
#include "testsupport.h"

#include "about/frmabout.h"
#include "alarm/frmalarm.h"
#include "core/regional.h"
#include "core/twips.h"
#include "core/values.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "tray/frmmain.h"
#include "tray/programicon.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

namespace {
// "name=caption" for every item of a menu, top to bottom (separators by name alone).
QStringList items(const QMenu* menu) {
    // A separator adds only its object name, such as "sep4"; any other item adds both, such as
    // "addpaplet=new", so a wrong caption or a wrong name both fail the comparison.
    QStringList out;
    for (const QAction* a : menu->actions())
        out << (a->isSeparator() ? a->objectName() : a->objectName() + u'=' + a->text());
    return out;
}

// Lets the icon handler run with `reason` and reports whether it opened the tray menu (which is closed
// again at once).
bool trayMenuOpens(FrmMain& fm, QSystemTrayIcon::ActivationReason reason) {
    // The spy is connected before the handler runs, so a showing that happens inside
    // onTrayActivated is counted.
    QSignalSpy shown(fm.papletmenu, &QMenu::aboutToShow);
    QTimer closer;
    // Each tick closes whatever popup is active, so a menu that the handler opens and waits on is
    // dismissed and the call below can return.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(10);
    fm.onTrayActivated(reason);
    // Exactly one showing counts as opened; zero means the handler ignored or refused this reason.
    return shown.count() == 1;
}

Paplet* newNote(TestApp& t) {
    // The note is made through the same slot as the "new" item, and that slot returns it; callers
    // check it for null where it matters.
    return t.app->frmmain().onAddpapletTriggered();
}
} // namespace

// Qt Test runs each private slot as a test. A slot with a matching _data slot runs once per row
// added there, and QFETCH reads that row's columns.
class TestTrayFrmmain : public QObject {
    Q_OBJECT
private slots:
    void loadStepsSetTipIconAndHiddenWindow() {
        TestApp t;
        // These counters and the flag are set before the first frmmain() call, so the load steps
        // see them: the tip takes notecount, deletedcount is reset to 0 and allhiddenflag is
        // cleared.
        t.state().notecount = 3;
        t.state().deletedcount = 7;
        t.state().allhiddenflag = true;
        FrmMain& fm = t.app->frmmain();
        QCOMPARE(fm.objectName(), QStringLiteral("frmmain"));
        QCOMPARE(fm.tooltip(), QStringLiteral("3 Zovuzor ")); // the load form keeps its trailing blank
        QVERIFY(fm.trayIcon()->isVisible());
        QVERIFY(!fm.trayIcon()->icon().isNull());
        QVERIFY(!fm.windowIcon().isNull());
        QVERIFY(!fm.isVisible());
        QCOMPARE(t.state().deletedcount, 0);
        QVERIFY(!t.state().allhiddenflag);
        QCOMPARE(&t.app->frmmain(), &fm); // created once

        // After the load, modifytooltip builds the tip from the count it is given with no trailing
        // blank, and 0 and 1 take the same form as any other count.
        fm.modifytooltip(4);
        QCOMPARE(fm.tooltip(), QStringLiteral("4 Zovuzor"));
        fm.modifytooltip(0);
        QCOMPARE(fm.tooltip(), QStringLiteral("0 Zovuzor"));
        fm.modifytooltip(1); // no singular
        QCOMPARE(fm.tooltip(), QStringLiteral("1 Zovuzor"));
    }

    void menusInOrder_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("tray");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("texts");
        // In each row, "tray" is the whole tray menu from top to bottom. The note list sits
        // between sep5 and sep8, and with no notes it holds only the listpaplets0 placeholder.
        QTest::newRow("English") << 0
                                 << QStringList{"papletabout=about Zovuzor...",
                                                "papletsettings=settings...",
                                                "sep4",
                                                "hideall=hide all",
                                                "savepaplets=save all",
                                                "addpaplet=new",
                                                "sep5",
                                                "listpaplets0=no Zovuzor",
                                                "sep8",
                                                "exitpaplets=E&xit"}
                                 << QStringList{"active Paplet", "papletalarm=alarm...", "topit=set on top",
                                                "defsize=set size as default"}
                                 << QStringList{"set on top", "not on top",
                                                "untitled",   "maximum value is 59 !",
                                                "hide all",   "show all"};
        // The German row checks that every caption, including the active-note submenu and the
        // AppState texts, is taken from the language loaded at creation.
        QTest::newRow("German") << 1
                                << QStringList{"papletabout=über Zovuzor...",
                                               "papletsettings=Einstellungen...",
                                               "sep4",
                                               "hideall=alle verstecken",
                                               "savepaplets=alles speichern",
                                               "addpaplet=neu",
                                               "sep5",
                                               "listpaplets0=keine Zovuzor",
                                               "sep8",
                                               "exitpaplets=&Beenden"}
                                // the on-top item follows the active note, not the language
                                << QStringList{"aktiver Paplet", "papletalarm=Alarm...", "topit=set on top",
                                               "defsize=Größe als Standard setzen"}
                                << QStringList{
                                       "immer im Vordergrund",    "nicht im Vordergrund", "unbenannt",
                                       "maximaler Wert ist 59 !", "alle verstecken",      "alle anzeigen"};
        // Everything but 1 is English (only the second-instance message reads it otherwise).
        QTest::newRow("language 2") << 2
                                    << QStringList{"papletabout=about Zovuzor...",
                                                   "papletsettings=settings...",
                                                   "sep4",
                                                   "hideall=hide all",
                                                   "savepaplets=save all",
                                                   "addpaplet=new",
                                                   "sep5",
                                                   "listpaplets0=no Zovuzor",
                                                   "sep8",
                                                   "exitpaplets=E&xit"}
                                    << QStringList{"active Paplet", "papletalarm=alarm...",
                                                   "topit=set on top", "defsize=set size as default"}
                                    << QStringList{"set on top", "not on top",
                                                   "untitled",   "maximum value is 59 !",
                                                   "hide all",   "show all"};
    }
    void menusInOrder() {
        QFETCH(int, language);
        QFETCH(QStringList, tray);
        QFETCH(QStringList, active);
        QFETCH(QStringList, texts);
        TestApp t;
        // The language is set before frmmain() is first called, so the menus are built in that
        // language from the start.
        t.state().language = qint16(language);
        FrmMain& fm = t.app->frmmain();
        QCOMPARE(items(fm.papletmenu), tray);
        // The active-note submenu's own title comes first, followed by its items in the same
        // name=caption form.
        QCOMPARE(QStringList{fm.actpaplet->title()} + items(fm.actpaplet), active);
        const AppState& s = t.state();
        // These six texts are kept outside the menus (in AppState and in FrmMain) for later
        // relabelling, so they must follow the language as well.
        QCOMPARE(
            (QStringList{s.ontoptext, s.notontoptext, s.untitledtext, s.mes, fm.hidealltext, fm.showalltext}),
            texts);
        // the active-note items never appear in the tray menu
        QVERIFY(!fm.papletmenu->actions().contains(fm.topit));
        QVERIFY(!fm.papletmenu->actions().contains(fm.actpaplet->menuAction()));
    }

    // A language switch keeps the hide/show item's meaning.
    void languageSwitchRelabelsHideShow() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        t.state().language = 1;
        fm.loadlanguagedetails();
        QCOMPARE(fm.hideall->text(), QStringLiteral("alle verstecken"));
        t.state().language = 0;
        fm.loadlanguagedetails();
        QCOMPARE(fm.hideall->text(), QStringLiteral("hide all"));
        // This sets the English show label, because language 0 was loaded just before, and the two
        // switches that follow must keep the "show" meaning.
        fm.hideall->setText(fm.showalltext);
        t.state().language = 1;
        fm.loadlanguagedetails();
        QCOMPARE(fm.hideall->text(), QStringLiteral("alle anzeigen"));
        t.state().language = 0;
        fm.loadlanguagedetails();
        QCOMPARE(fm.hideall->text(), QStringLiteral("show all"));
    }

    void allhiddenLooksAtIndicesBelowTheEntryCount_data() {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QList<int>>("unchecked");
        QTest::addColumn<bool>("expected");
        // With no entries at all, allhidden is false, so an empty note list never counts as all
        // hidden.
        QTest::newRow("no notes") << QList<int>{} << QList<int>{} << false;
        QTest::newRow("one shown") << QList<int>{1} << QList<int>{} << false;
        QTest::newRow("one hidden") << QList<int>{} << QList<int>{1} << true;
        // One checked entry at the last index held is enough to make the result false.
        QTest::newRow("last shown") << QList<int>{3} << QList<int>{1, 2} << false;
        QTest::newRow("all hidden") << QList<int>{} << QList<int>{1, 2, 3} << true;
        // entry 2 deleted: 3 entries are held, so only indices 1 and 2 are looked at and shown note 3 is not
        QTest::newRow("gap hides the last") << QList<int>{3} << QList<int>{1} << true;
        // entry 1 deleted: index 1 has no entry (unchecked), index 2 is shown
        QTest::newRow("gap at the start") << QList<int>{2} << QList<int>{3} << false;
    }
    // addListEntry(n, checked, caption) adds the entry for note n, and checked stands for a shown
    // note. Only the entries are set up here, with no Paplet behind them, so allhidden is tested
    // on the menu entries alone.
    void allhiddenLooksAtIndicesBelowTheEntryCount() {
        QFETCH(QList<int>, checked);
        QFETCH(QList<int>, unchecked);
        QFETCH(bool, expected);
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        for (int n : checked)
            fm.addListEntry(n, true, QStringLiteral("note"));
        for (int n : unchecked)
            fm.addListEntry(n, false, QStringLiteral("note"));
        QCOMPARE(fm.allhidden(), expected);
    }

    void listEntriesStayInNoteOrderBetweenSeparators() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        // The entries are added out of order (3, 1, 2), and then 2 is removed, to show that the
        // menu keeps ascending note order and closes the gap.
        fm.addListEntry(3, true, QStringLiteral("three"));
        fm.addListEntry(1, false, QStringLiteral("one"));
        fm.addListEntry(2, true, QStringLiteral("two"));
        fm.removeListEntry(2);
        // Index 6 is sep5, because six items come before it (about, settings, sep4, hideall,
        // savepaplets, addpaplet). Five items from there reach sep8.
        QCOMPARE(items(fm.papletmenu).mid(6, 5),
                 (QStringList{"sep5", "listpaplets0=no Zovuzor", "listpaplets1=one", "listpaplets3=three",
                              "sep8"}));
        QVERIFY(fm.listpaplets.value(3)->isChecked());
        QVERIFY(!fm.listpaplets.value(1)->isChecked());
        // Removing an entry drops its key from listpaplets, not just its menu item, so later
        // lookups by that number get null.
        QVERIFY(!fm.listpaplets.contains(2));
    }

    void newNoteEntryAndTip_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("untitled");
        QTest::newRow("English") << 0 << QStringLiteral("untitled");
        QTest::newRow("German") << 1 << QStringLiteral("unbenannt");
    }
    void newNoteEntryAndTip() {
        QFETCH(int, language);
        QFETCH(QString, untitled);
        TestApp t;
        t.state().language = qint16(language);
        FrmMain& fm = t.app->frmmain();
        // The first new note takes number 1: notecount goes to 1, note(1) returns it and its tag
        // is the text "1".
        Paplet* p = newNote(t);
        QVERIFY(p);
        QCOMPARE(t.state().notecount, 1);
        QCOMPARE(t.note(1), p);
        QCOMPARE(p->notetag, QStringLiteral("1"));
        QCOMPARE(p->captstr, untitled);
        QVERIFY(p->isVisible());
        // The placeholder stays in the map but is hidden once any note has an entry.
        QVERIFY(!fm.listpaplets.value(0)->isVisible());
        QAction* entry = fm.listpaplets.value(1);
        QVERIFY(entry);
        QVERIFY(entry->isChecked());
        QCOMPARE(entry->text(), untitled);
        // The new entry comes straight after the placeholder: sep5 at position k, listpaplets0 at
        // k+1 and listpaplets1 at k+2.
        QCOMPARE(items(fm.papletmenu).indexOf("listpaplets1=" + untitled),
                 items(fm.papletmenu).indexOf("sep5") + 2);
        QCOMPARE(fm.tooltip(), QStringLiteral("1 Zovuzor"));
        QVERIFY(!t.state().allhiddenflag);

        // A second note takes the next number, and the tip is updated with the new count.
        Paplet* second = newNote(t);
        QCOMPARE(second->notetag, QStringLiteral("2"));
        QCOMPARE(fm.tooltip(), QStringLiteral("2 Zovuzor"));
    }

    void newNoteSizeAndCentre_data() {
        QTest::addColumn<QString>("defwidth");
        QTest::addColumn<int>("defheight");
        QTest::addColumn<bool>("designSize");
        // The saved default is used only when both parts are non-zero. Width "0" or height 0 falls
        // back to the note's design size, so only the last row expects 3000 by 2400 twips.
        QTest::newRow("no default") << "0" << 0 << true;
        QTest::newRow("width only") << "3000" << 0 << true;
        QTest::newRow("height only") << "0" << 2400 << true;
        QTest::newRow("default size") << "3000" << 2400 << false;
    }
    void newNoteSizeAndCentre() {
        QFETCH(QString, defwidth);
        QFETCH(int, defheight);
        QFETCH(bool, designSize);
        TestApp t;
        t.state().defwidth = defwidth;
        t.state().defheight = qint16(defheight);
        Paplet* p = newNote(t);
        // Sizes are in twips. The checks below allow one pixel's worth of twips, because the
        // window itself is sized in whole pixels.
        const double w = designSize ? Paplet::designWidthTw() : 3000;
        const double h = designSize ? Paplet::designHeightTw() : 2400;
        const double px = twips::perPixelX();
        QVERIFY2(qAbs(p->widthTw() - w) <= px, qPrintable(QString::number(p->widthTw())));
        QVERIFY2(qAbs(p->heightTw() - h) <= twips::perPixelY(), qPrintable(QString::number(p->heightTw())));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The note's centre in twips must match the primary screen's centre in pixels times twips
        // per pixel. For example, a screen at x 0 and 1920 wide has its centre at 960 px, which is
        // 14400 twips if perPixelX is 15.
        QVERIFY(qAbs(p->leftTw() + p->widthTw() / 2 - (screen.x() + screen.width() / 2.0) * px) <= px);
        QVERIFY(qAbs(p->topTw() + p->heightTw() / 2 -
                     (screen.y() + screen.height() / 2.0) * twips::perPixelY()) <= twips::perPixelY());
    }

    void hideAllShowAll_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("hideText");
        QTest::addColumn<QString>("showText");
        QTest::newRow("English") << 0 << QStringLiteral("hide all") << QStringLiteral("show all");
        QTest::newRow("German") << 1 << QStringLiteral("alle verstecken") << QStringLiteral("alle anzeigen");
    }
    void hideAllShowAll() {
        QFETCH(int, language);
        QFETCH(QString, hideText);
        QFETCH(QString, showText);
        TestApp t;
        t.state().language = qint16(language);
        FrmMain& fm = t.app->frmmain();
        Paplet* a = newNote(t);
        Paplet* b = newNote(t);
        Paplet* gone = newNote(t);
        // a deleted note is neither shown nor hidden
        gone->deletedflag = true;
        gone->hide();
        t.state().deletedcount = 1;
        fm.removeListEntry(3);
        // one note hidden on its own before
        fm.onListpapletsTriggered(2);
        QVERIFY(!b->isVisible());
        QCOMPARE(fm.hideall->text(), hideText);

        // Hide all hides every live note, unchecks their entries, flips the label to "show" and
        // sets allhiddenflag.
        fm.hideall->trigger();
        QVERIFY(!a->isVisible() && !b->isVisible());
        QVERIFY(!fm.listpaplets.value(1)->isChecked() && !fm.listpaplets.value(2)->isChecked());
        QCOMPARE(fm.hideall->text(), showText);
        QVERIFY(t.state().allhiddenflag);

        // Show all brings back a and b together with their check marks, but it must not bring back
        // the deleted note.
        fm.hideall->trigger();
        QVERIFY(a->isVisible() && b->isVisible());
        QVERIFY(!gone->isVisible());
        QVERIFY(fm.listpaplets.value(1)->isChecked() && fm.listpaplets.value(2)->isChecked());
        QCOMPARE(fm.hideall->text(), hideText);
        QVERIFY(!t.state().allhiddenflag);
    }

    void listEntryTogglesItsNote() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        Paplet* a = newNote(t);
        Paplet* b = newNote(t);

        fm.onListpapletsTriggered(0); // the placeholder does nothing
        QVERIFY(a->isVisible() && b->isVisible());

        // through the menu item itself, as the user chooses it
        fm.listpaplets.value(1)->trigger();
        QVERIFY(!a->isVisible());
        QVERIFY(!fm.listpaplets.value(1)->isChecked());
        QCOMPARE(fm.hideall->text(), QStringLiteral("hide all"));
        QVERIFY(!t.state().allhiddenflag);

        // Hiding the last visible note makes every note hidden, so the label flips to "show all"
        // and the flag is set, just as hide all would do.
        fm.listpaplets.value(2)->trigger();
        QVERIFY(!b->isVisible());
        QCOMPARE(fm.hideall->text(), QStringLiteral("show all"));
        QVERIFY(t.state().allhiddenflag);

        // Showing any one note again flips the label back to "hide all".
        fm.listpaplets.value(1)->trigger();
        QVERIFY(a->isVisible());
        QVERIFY(fm.listpaplets.value(1)->isChecked());
        QCOMPARE(fm.hideall->text(), QStringLiteral("hide all"));
    }

    void topitTogglesActiveNote() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        newNote(t);
        Paplet* p = newNote(t);
        // The active note is chosen by number, so topit acts on the second note and must leave
        // note 1 alone.
        t.state().activenote = 2;
        // The label is set to the on-top text first, because the trigger reads the label and then
        // toggles: "set on top" leads to on top and "not on top" leads back.
        fm.topit->setText(t.state().ontoptext);

        fm.topit->trigger();
        QCOMPARE(fm.topit->text(), QStringLiteral("not on top"));
        QVERIFY(p->topme);
        QVERIFY(isTopmost(p));
        QVERIFY(!isTopmost(t.note(1)));

        fm.topit->trigger();
        QCOMPARE(fm.topit->text(), QStringLiteral("set on top"));
        QVERIFY(!p->topme);
        QVERIFY(!isTopmost(p));
    }

    // After a dialog closes, the visible on-top notes go back into the band; hidden and deleted ones do not.
    void restoreOnTopNotesSkipsHiddenAndDeleted() {
        TestApp t;
        Paplet* shown = newNote(t);
        Paplet* plain = newNote(t);
        Paplet* hidden = newNote(t);
        Paplet* deleted = newNote(t);
        // plain keeps topme false as the control. hidden and deleted have the flag set but must
        // not be raised or shown again.
        for (Paplet* p : {shown, hidden, deleted})
            p->topme = true;
        hidden->hide();
        deleted->deletedflag = true;
        deleted->hide();
        t.app->restoreOnTopNotes();
        QVERIFY(isTopmost(shown));
        QVERIFY(!isTopmost(plain));
        QVERIFY(!isTopmost(hidden));
        QVERIFY(!hidden->isVisible());
        QVERIFY(!isTopmost(deleted));
        QVERIFY(!deleted->isVisible());
    }

    void defsizeTakesActiveNoteSize() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        Paplet* p = newNote(t);
        p->setWidthTw(3300);
        p->setHeightTw(2250);
        t.state().activenote = 1;
        // defsize copies the active note's size into the defaults: the width as text through
        // values::numberText and the height as a rounded integer.
        fm.defsize->trigger();
        QCOMPARE(t.state().defwidth, values::numberText(p->widthTw()));
        QCOMPARE(int(t.state().defheight), qRound(p->heightTw()));
        QCOMPARE(p->widthTw(), 3300.0); // the note itself does not change

        // later notes take the new default
        Paplet* q = newNote(t);
        QCOMPARE(q->widthTw(), p->widthTw());
        QCOMPARE(q->heightTw(), p->heightTw());
    }

    void alarmDialogFilledFromActiveNote_data() {
        QTest::addColumn<bool>("hasAlarm");
        QTest::addColumn<int>("ringearly");
        QTest::addColumn<QString>("ring");
        // The ring text is "05" for 5 whether or not the note has an alarm, "0" for 0 and "15" for
        // 15.
        QTest::newRow("no alarm") << false << 5 << "05";
        QTest::newRow("5 minutes") << true << 5 << "05";
        QTest::newRow("0 minutes") << true << 0 << "0";
        QTest::newRow("15 minutes") << true << 15 << "15";
    }
    void alarmDialogFilledFromActiveNote() {
        QFETCH(bool, hasAlarm);
        QFETCH(int, ringearly);
        QFETCH(QString, ring);
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        Paplet* p = newNote(t);
        p->setText(QStringLiteral("dentist"));
        p->ringearly = qint16(ringearly);
        const QDate date(2026, 12, 24);
        const QTime time(14, 30);
        if (hasAlarm) {
            p->alarmdate = date;
            p->alarmtime = time;
        }
        t.state().activenote = 1;
        // The clock is fixed, so the date field for a note with no alarm can be predicted: it is
        // the test clock's day.
        t.clock.set(QDateTime(QDate(2026, 3, 7), QTime(9, 0)));

        // The dialog is built on the app but not shown; fillAlarmDialog only fills its fields from
        // the active note.
        FrmAlarm dlg(*t.app);
        fm.fillAlarmDialog(dlg);
        QVERIFY(dlg.txtpaplet && dlg.txtdate && dlg.txttime && dlg.txtring && dlg.cmdclear);
        QCOMPARE(dlg.txtpaplet->toPlainText(), QStringLiteral("dentist"));
        QCOMPARE(dlg.txtring->text(), ring);
        if (hasAlarm) {
            // The expected texts come from the regional helpers, so the test holds under any
            // locale.
            QCOMPARE(dlg.txtdate->text(), regional::dateText(date));
            QCOMPARE(dlg.txttime->text(), regional::timeText(time));
            QVERIFY(dlg.cmdclear->isEnabled());
        } else {
            QCOMPARE(dlg.txtdate->text(), regional::dateText(QDate(2026, 3, 7)));
            QCOMPARE(dlg.txttime->text(), QString());
        }
    }

    void iconHandler() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();

        // with no live note, "hide all" and "save all" are disabled at the opening
        QVERIFY(trayMenuOpens(fm, QSystemTrayIcon::Context));
        QVERIFY(!fm.hideall->isEnabled());
        QVERIFY(!fm.savepaplets->isEnabled());
        // One live note is enough to enable both items at the next opening.
        newNote(t);
        QVERIFY(trayMenuOpens(fm, QSystemTrayIcon::Context));
        QVERIFY(fm.hideall->isEnabled());
        QVERIFY(fm.savepaplets->isEnabled());

        // single clicks and the middle button do nothing
        for (auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::Unknown})
            QVERIFY(!trayMenuOpens(fm, reason));

        // nothing opens while an alarm shows, nor while the alarm watch has the menu disabled
        t.state().alarmshowing = true;
        QVERIFY(!trayMenuOpens(fm, QSystemTrayIcon::Context));
        t.state().alarmshowing = false;
        // Disabling the menu stands for the alarm watch; re-enabling it must make the menu open
        // again.
        fm.papletmenu->setEnabled(false);
        QVERIFY(!trayMenuOpens(fm, QSystemTrayIcon::Context));
        fm.papletmenu->setEnabled(true);
        QVERIFY(trayMenuOpens(fm, QSystemTrayIcon::Context));
    }

    // The icon's notification is handled after the icon's own mouse handling has returned: "exit" removes
    // the icon, and on X11 that deletes the widget whose handler sent the notification.
    void iconNotificationHandledOutsideTheIcon() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        QSignalSpy shown(fm.papletmenu, &QMenu::aboutToShow);
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        closer.start(10);
        // The signal is emitted directly, the way the icon sends it. The handler is connected so
        // that it runs later from the event loop, not inside this emit.
        emit fm.trayIcon()->activated(QSystemTrayIcon::Context);
        // Right after the emit nothing has been shown. QTRY_COMPARE then runs the event loop until
        // the queued handling opens the menu.
        QCOMPARE(shown.count(), 0);
        QTRY_COMPARE(shown.count(), 1);
    }

    void doubleClickOpensAboutBoxOnly() {
        TestApp t;
        FrmMain& fm = t.app->frmmain();
        QString opened;
        QTimer closer;
        // The closer notes whether the modal window is the about box before closing it, so a modal
        // exec returns and the test can go on.
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                if (qobject_cast<FrmAbout*>(modal))
                    opened = QStringLiteral("about");
                modal->close();
            }
        });
        closer.start(10);
        // A double click opens the about box and does not show the tray menu.
        QVERIFY(!trayMenuOpens(fm, QSystemTrayIcon::DoubleClick));
        QCOMPARE(opened, QStringLiteral("about"));
    }

    // Every size a panel may ask for, at 100 % and 200 %, is drawn to the pixel grid: across the middle of
    // the icon every pixel is one of the drawing's own colours or clear, never a blend of two (which is
    // what a drawing scaled by a fraction gives), and the sheet fills most of the width.
    void programIconIsCrisp_data() {
        QTest::addColumn<int>("size");
        for (int size : {16, 20, 22, 24, 32, 40, 48, 64}) {
            QTest::addRow("%d", size) << size;
            // "%%" puts a literal percent sign in the row name. The pixel size is doubled to stand
            // for the same panel size at 200 %.
            QTest::addRow("%d at 200%%", size) << 2 * size;
        }
        QTest::newRow("96") << 96;
        QTest::newRow("128") << 128;
        // sizes that are no multiple of a drawing's grid: a whole-scaled one with a margin
        QTest::newRow("18") << 18;
        QTest::newRow("26") << 26;
        QTest::newRow("36") << 36;
    }
    void programIconIsCrisp() {
        QFETCH(int, size);
        // The pixmap is converted to ARGB32, so that pixel() returns alpha in the top byte that
        // qAlpha reads.
        const QImage img = programIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(img.size(), QSize(size, size));
        const QList<QRgb> own = {qRgb(0xff, 0xe4, 0x5c), qRgb(0x7a, 0x5c, 0x00), qRgb(0x8c, 0x7a, 0x3a)};
        auto crisp = [&](int x, int y) {
            const QRgb p = img.pixel(x, y);
            // A pixel is crisp if it is fully clear, or fully opaque and exactly one of the
            // palette colours. Anything in between counts as a blend. ORing in 0xff000000 sets
            // alpha to 255 to match the qRgb values.
            return qAlpha(p) == 0 || (qAlpha(p) == 255 && own.contains(p | 0xff000000));
        };
        // Only the middle row and the middle column are scanned, since that is where a scaled
        // drawing would show blended edges.
        const int mid = size / 2;
        int firstOpaque = -1;
        int lastOpaque = -1;
        for (int i = 0; i < size; ++i) {
            QVERIFY2(
                crisp(i, mid),
                qPrintable(QStringLiteral("(%1,%2) is %3").arg(i).arg(mid).arg(img.pixel(i, mid), 8, 16)));
            QVERIFY2(
                crisp(mid, i),
                qPrintable(QStringLiteral("(%1,%2) is %3").arg(mid).arg(i).arg(img.pixel(mid, i), 8, 16)));
            // The first and last opaque pixels on the middle row give the width of the sheet
            // drawing.
            if (qAlpha(img.pixel(i, mid)) == 255) {
                lastOpaque = i;
                if (firstOpaque < 0)
                    firstOpaque = i;
            }
        }
        // The span times 5 must be at least size times 3, that is at least 60 % of the width. At
        // size 16 that is 48/5 = 9.6, so 10 opaque pixels are needed.
        QVERIFY2((lastOpaque - firstOpaque + 1) * 5 >= size * 3,
                 qPrintable(QString::number(lastOpaque - firstOpaque + 1)));
        // the sheet is yellow paper inside its outline
        bool paper = false;
        for (int x = firstOpaque; x <= lastOpaque; ++x)
            paper = paper || img.pixel(x, mid) == qRgb(0xff, 0xe4, 0x5c);
        // Within that span, at least one pixel must be exactly the first palette colour.
        QVERIFY(paper);
    }
};

ZOVUZOR_TEST_MAIN(TestTrayFrmmain)
#include "tst_tray_frmmain.moc"
