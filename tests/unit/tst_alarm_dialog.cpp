// The alarm dialog: texts, key filters, the minutes limit, OK's checks and the re-arm rule, Clear, Cancel,
// the way into the calendar and back, and what closing restores.
#include "testsupport.h"

#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "core/palette.h"
#include "core/regional.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "tray/frmmain.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

Paplet* addNote(TestApp& t) {
    return t.addNote();
}

// The Base colour of a line edit is where the dialog's light-red error mark shows.
QColor base(const QWidget* w) {
    return w->palette().color(QPalette::Base);
}

// Runs `act` on the next modal dialog that comes up (from inside its exec), then closes it if still open.
void onNextModal(std::function<void(QDialog*)> act) {
    // A polling timer is used because exec of the modal dialog blocks the caller; the timer fires
    // inside exec's own event loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // Keeps polling every 5 ms until a visible modal dialog is active, and then acts on it.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible())
            return;
        // Stops the timer before acting so act runs only once; the timer has no parent, so
        // deleteLater is what frees it.
        poll->stop();
        poll->deleteLater();
        act(dlg);
        // Rejects the dialog if act left it open, so exec returns and the test goes on.
        if (dlg->isVisible())
            dlg->reject();
    });
    poll->start();
}

const QDate today(2026, 12, 24);

} // namespace

class TestAlarmDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> t;
    // The two notes are created anew for each test; changes to other would show that the dialog
    // touched a note other than the active one.
    Paplet* note = nullptr;
    Paplet* other = nullptr;

    // The dialog filled for note p as the alarm command does, shown and activated.
    std::unique_ptr<FrmAlarm> openFor(Paplet* p) {
        // The dialog writes to the note named by activenote, so it is set from the note's tag
        // first.
        t->state().activenote = p->notetag.toInt();
        auto dlg = std::make_unique<FrmAlarm>(*t->app, p);
        dlg->txtpaplet->setPlainText(QStringLiteral("note text"));
        // With an alarm set, the boxes show its date and time; without one, the date box shows
        // today and the time box stays empty.
        dlg->txtdate->setText(regional::dateText(p->alarmdate.isValid() ? p->alarmdate : today));
        dlg->txttime->setText(p->alarmdate.isValid() ? regional::timeText(p->alarmtime) : QString());
        dlg->txtring->setText(QStringLiteral("05"));
        // Clear is enabled only when the note already has an alarm.
        dlg->cmdclear->setEnabled(p->alarmdate.isValid());
        dlg->show();
        dlg->onActivate(); // the first activation, whether or not the platform delivered one
        return dlg;
    }

private slots:
    void init() {
        t = std::make_unique<TestApp>();
        t->clock.set(QDateTime(today, QTime(9, 0)));
        // Clear asks for confirmation unless a test sets confirmdelete to something else.
        t->state().confirmdelete = QStringLiteral("True");
        note = addNote(*t);
        other = addNote(*t);
        // The active note has an alarm at 10:00 today, rings 5 minutes early and has already rung,
        // so each test can see whether hasrung is reset.
        note->alarmdate = today;
        note->alarmtime = QTime(10, 0);
        note->ringearly = 5;
        note->hasrung = true;
        other->alarmdate = today.addDays(3);
        other->alarmtime = QTime(8, 15);
    }
    void cleanup() { t.reset(); }

    void textsFollowTheLanguage_data() {
        // The texts are listed in the order of the widgets named in the column's comment, with the
        // limit message last.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // Label1 Label2 Label5 cmdclear cmdcancel mes
        QTest::newRow("English") << 0 << QStringList{"Date:", "Time:",  "minutes earlier",
                                                     "Clear", "Cancel", "maximum value is 59 !"};
        QTest::newRow("German") << 1 << QStringList{"Datum:",  "Zeit:",   "Minuten früher",
                                                    "Löschen", "Abbruch", "maximaler Wert ist 59 !"};
        // Any language value without its own translation falls back to the English texts.
        QTest::newRow("other values are English")
            << 7
            << QStringList{"Date:", "Time:", "minutes earlier", "Clear", "Cancel", "maximum value is 59 !"};
    }
    void textsFollowTheLanguage() {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        t->state().language = qint16(language);
        t->state().mes.clear(); // not yet set by the main window: the dialog takes it from the table
        // Built without a note, so Clear starts disabled; the date and note boxes are read-only
        // and the dialog stays on top without a close button.
        FrmAlarm dlg(*t->app);
        QCOMPARE(dlg.objectName(), QStringLiteral("frmalarm"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Alarm"));
        QCOMPARE((QStringList{dlg.Label1->text(), dlg.Label2->text(), dlg.Label5->text(),
                              dlg.cmdclear->text(), dlg.cmdcancel->text(), dlg.mes}),
                 texts);
        QCOMPARE(dlg.Label3->text(), QStringLiteral("Paplet:"));
        QCOMPARE(dlg.Label4->text(), QStringLiteral("Alarm:"));
        QCOMPARE(dlg.cmdok->text(), QStringLiteral("OK"));
        QVERIFY(!dlg.cmdclear->isEnabled());
        QVERIFY(dlg.txtdate->isReadOnly());
        QVERIFY(dlg.txtpaplet->isReadOnly());
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // The date is only ever picked from the calendar: the dialog opens with the keyboard on it, but with
    // nothing selected as if for typing over it.
    void opensWithTheDateNotSelected() {
        auto dlg = openFor(note);
        // Waits for the dialog to become active, so the focus has settled on the date box before
        // it is checked.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QCOMPARE(QApplication::focusWidget(), dlg->txtdate);
        QVERIFY(!dlg->txtdate->hasSelectedText());
    }

    void messageComesFromTheMainWindowsLanguageTexts() {
        // A limit message that is already set in the shared state is taken over as it stands
        // instead of being looked up by language.
        t->state().mes = QStringLiteral("custom limit text");
        FrmAlarm dlg(*t->app);
        QCOMPARE(dlg.mes, QStringLiteral("custom limit text"));
    }

    void noteBoxTakesTheSettingsColoursAndFont() {
        AppState& s = t->state();
        // The colours are numeric strings that the dialog turns into palette colours for the note
        // box.
        s.backcolor = QStringLiteral("11");
        s.forecolor = QStringLiteral("4");
        s.font = QStringLiteral("DejaVu Serif");
        s.fontsize = QStringLiteral("14");
        s.fontbold = QStringLiteral("True");
        FrmAlarm dlg(*t->app);
        QCOMPARE(base(dlg.txtpaplet), palette::color(11));
        QCOMPARE(dlg.txtpaplet->palette().color(QPalette::Text), palette::color(4));
        QCOMPARE(dlg.txtpaplet->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(dlg.txtpaplet->font().pointSizeF(), 14.0);
        QVERIFY(!dlg.txtpaplet->font().bold());
    }

    void keyFilters_data() {
        // Each row fills the box with before, selects it all or puts the cursor at the end, types
        // the given characters and expects the resulting text.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::newRow("time: digits and colon") << "txttime"
                                                << "" << false << "14:30"
                                                << "14:30";
        // Characters are filtered one by one: from "1a4. 3-0x", only the digits reach the time
        // box, giving "1430".
        QTest::newRow("time: letters, dots, blanks refused") << "txttime"
                                                             << "" << false << "1a4. 3-0x"
                                                             << "1430";
        // The sixth typed character is refused because the time box then already holds five.
        QTest::newRow("time: five characters typed at most") << "txttime"
                                                             << "" << false << "14:305"
                                                             << "14:30";
        // Text longer than five characters that the opener put in leaves no room, so even a digit
        // is refused.
        QTest::newRow("time: longer text from the opener refuses typing") << "txttime"
                                                                          << "14:30:00" << false << "1"
                                                                          << "14:30:00";
        // Replacing a selection is allowed, because the text that results stays within the limit.
        QTest::newRow("time: typing over a selection replaces it") << "txttime"
                                                                   << "14:30:00" << true << "9:05"
                                                                   << "9:05";
        QTest::newRow("minutes: digits only") << "txtring"
                                              << "" << false << "1:a"
                                              << "1";
        QTest::newRow("minutes: two characters at most") << "txtring"
                                                         << "" << false << "123"
                                                         << "12";
    }
    // Cursor placement matters: without a selection, the typed characters are added at the end of
    // before.
    void keyFilters() {
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(bool, selectAll);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        auto dlg = openFor(note);
        auto* edit = dlg->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        edit->setText(before);
        if (selectAll)
            edit->selectAll();
        else
            edit->end(false);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), after);
    }

    void backspaceAndEditingKeysStillWork() {
        auto dlg = openFor(note);
        dlg->txttime->setText(QStringLiteral("14:30:00"));
        dlg->txttime->end(false);
        // Four Backspaces from the end remove "0:00" from "14:30:00", leaving "14:3".
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(dlg->txttime, Qt::Key_Backspace);
        QCOMPARE(dlg->txttime->text(), QStringLiteral("14:3"));
        // Home and Delete remove the leading "1", and a "0" typed at the front turns "4:3" into
        // "04:3".
        QTest::keyClick(dlg->txttime, Qt::Key_Home);
        QTest::keyClick(dlg->txttime, Qt::Key_Delete);
        QTest::keyClicks(dlg->txttime, QStringLiteral("0"));
        QCOMPARE(dlg->txttime->text(), QStringLiteral("04:3"));
        // Ctrl+A reaches the box and selects its "05", so the typed "7" replaces the whole text.
        QTest::keyClick(dlg->txtring, Qt::Key_A, Qt::ControlModifier); // select all passes
        QTest::keyClicks(dlg->txtring, QStringLiteral("7"));
        QCOMPARE(dlg->txtring->text(), QStringLiteral("7"));
    }

    // Text that comes in other than by typing (pasted by key, by the context menu's Paste or with the middle
    // button, or dropped) is held to the typing rule: all of it or nothing.
    void pastedAndDroppedTextIsFilteredLikeTyping_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("incoming");
        QTest::addColumn<QString>("after");
        // Each of the six cases is repeated for each of the four ways the text can come in, with
        // the way's name written into the row name.
        for (const char* way : {"key", "menu", "middle button", "drop"}) {
            const QString w = QLatin1String(way);
            QTest::addRow("time, %s: a letter refuses all of it", way) << "txttime" << w << ""
                                                                       << "9:0x"
                                                                       << "";
            QTest::addRow("time, %s: digits and colon", way) << "txttime" << w << ""
                                                             << "9:05"
                                                             << "9:05";
            // "14:3" plus "05" would be six characters, so the whole paste is refused even though
            // each character is allowed.
            QTest::addRow("time, %s: beyond five characters", way) << "txttime" << w << "14:3"
                                                                   << "05"
                                                                   << "14:3";
            // The opener's text is already longer than five characters, so nothing can be added to
            // it by any of these ways.
            QTest::addRow("time, %s: after the opener's own text", way) << "txttime" << w << "10:00:00 AM"
                                                                        << "x"
                                                                        << "10:00:00 AM";
            QTest::addRow("minutes, %s: a colon", way) << "txtring" << w << ""
                                                       << "1:"
                                                       << "";
            QTest::addRow("minutes, %s: digits", way) << "txtring" << w << ""
                                                      << "12"
                                                      << "12";
        }
    }
    void pastedAndDroppedTextIsFilteredLikeTyping() {
        QFETCH(QString, box);
        QFETCH(QString, way);
        QFETCH(QString, before);
        QFETCH(QString, incoming);
        QFETCH(QString, after);
        QClipboard* clipboard = QApplication::clipboard();
        // The middle-button case needs a selection clipboard, which not every platform has.
        if (way == u"middle button" && !clipboard->supportsSelection())
            QSKIP("this platform has no selection to paste with the middle button");
        t->state().activenote = 1;
        FrmAlarm dlg(*t->app, t->note(1));
        auto* edit = dlg.findChild<QLineEdit*>(box);
        QVERIFY(edit);
        // The text is put in before the dialog is shown, the same order in which the opener fills
        // it.
        edit->setText(before); // as the opener fills it
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        edit->setFocus();
        edit->end(false);
        if (way == u"key") {
            clipboard->setText(incoming);
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (way == u"menu") {
            clipboard->setText(incoming);
            // Finds the menu's Paste action by its text; it is triggered only if it is enabled.
            std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
            QAction* paste = nullptr;
            for (QAction* a : menu->actions())
                if (a->text().startsWith(u"&Paste"))
                    paste = a;
            QVERIFY(paste);
            if (paste->isEnabled())
                paste->trigger();
        } else if (way == u"middle button") {
            // The middle button pastes from the selection clipboard, not from the ordinary
            // clipboard.
            clipboard->setText(incoming, QClipboard::Selection);
            QTest::mouseClick(edit, Qt::MiddleButton, {}, edit->rect().center());
        } else {
            QMimeData data;
            data.setText(incoming);
            const QPoint at = edit->rect().center();
            // A drag-enter is sent before the drop, since the edit takes a drop only after it has
            // accepted the drag.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &drop);
        }
        QCOMPARE(edit->text(), after);
    }

    void minutesAbove59AreRefusedWithTheMessage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("asked");
        // Each recorded prompt is written as title, a bar, then the message text.
        QTest::newRow("English") << 0 << "Zovuzor|maximum value is 59 !";
        QTest::newRow("German") << 1 << "Zovuzor|maximaler Wert ist 59 !";
    }
    void minutesAbove59AreRefusedWithTheMessage() {
        QFETCH(int, language);
        QFETCH(QString, asked);
        t->state().language = qint16(language);
        t->state().mes.clear();
        auto dlg = openFor(note);
        dlg->txtring->clear();
        // Typing "6" alone is within the limit and asks nothing; the "5" that makes 65 brings up
        // the message, and the box is left at "59".
        QTest::keyClicks(dlg->txtring, QStringLiteral("6"));
        QVERIFY(t->prompts.asked().isEmpty());
        QTest::keyClicks(dlg->txtring, QStringLiteral("5"));
        QCOMPARE(t->prompts.asked(), QStringList{asked});
        QCOMPARE(dlg->txtring->text(), QStringLiteral("59"));
        t->prompts.clear();
        // The message comes only for values above 59: setting 59 itself, or 00, asks nothing.
        dlg->txtring->setText(QStringLiteral("59")); // 59 itself is allowed
        dlg->txtring->setText(QStringLiteral("00"));
        QVERIFY(t->prompts.asked().isEmpty());
    }

    // OK checks the time and the minutes; a failed check marks the box light red, focuses it and keeps
    // the dialog open with nothing written.
    void okChecksTimeAndMinutes_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("ring");
        // faulty names the box that must be marked; an empty value means OK must accept the input
        // and write it to the note.
        QTest::addColumn<QString>("faulty"); // box marked, or "" when accepted
        QTest::addColumn<QTime>("alarmtime");
        QTest::addColumn<int>("ringearly");
        QTest::newRow("typed hours and minutes") << "14:30"
                                                 << "05"
                                                 << "" << QTime(14, 30) << 5;
        // A one-digit hour and a one-character minutes value are accepted; "0" becomes ringearly
        // 0.
        QTest::newRow("one-digit hour") << "9:05"
                                        << "0"
                                        << "" << QTime(9, 5) << 0;
        QTest::newRow("with seconds") << "14:30:00"
                                      << "12"
                                      << "" << QTime(14, 30) << 12;
        // The time text that the alarm command writes keeps its seconds, here 16:45:10.
        QTest::newRow("as the alarm command writes it") << regional::timeText(QTime(16, 45, 10)) << "59"
                                                        << "" << QTime(16, 45, 10) << 59;
        QTest::newRow("empty time") << ""
                                    << "05"
                                    << "txttime" << QTime() << 0;
        QTest::newRow("hour 25") << "25:00"
                                 << "05"
                                 << "txttime" << QTime() << 0;
        // Digits without a colon are not taken as a time, so "1430" marks the time box.
        QTest::newRow("only digits") << "1430"
                                     << "05"
                                     << "txttime" << QTime() << 0;
        QTest::newRow("empty minutes") << "14:30"
                                       << ""
                                       << "txtring" << QTime() << 0;
        QTest::newRow("minutes not a number") << "14:30"
                                              << "x"
                                              << "txtring" << QTime() << 0;
    }
    void okChecksTimeAndMinutes() {
        QFETCH(QString, time);
        QFETCH(QString, ring);
        QFETCH(QString, faulty);
        QFETCH(QTime, alarmtime);
        QFETCH(int, ringearly);
        auto dlg = openFor(note);
        dlg->txttime->setText(time);
        dlg->txtring->setText(ring);
        // Clicking OK runs the checks on the time and then on the minutes.
        dlg->cmdok->click();
        // On success, the dialog closes with the Accepted result, keeps today's date and writes
        // only the active note.
        if (faulty.isEmpty()) {
            QVERIFY(!dlg->isVisible());
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
            QCOMPARE(note->alarmdate, today);
            QCOMPARE(note->alarmtime, alarmtime);
            QCOMPARE(int(note->ringearly), ringearly);
            QCOMPARE(other->alarmtime, QTime(8, 15)); // only the active note is touched
            return;
        }
        auto* box = dlg->findChild<QLineEdit*>(faulty);
        QVERIFY(dlg->isVisible());
        // On failure, the faulty box is marked light red and gets the focus, and the note keeps
        // its 10:00 time and 5 minutes.
        QCOMPARE(base(box), palette::color(12));
        QCOMPARE(dlg->focusWidget(), box);
        QCOMPARE(note->alarmtime, QTime(10, 0));
        QCOMPARE(int(note->ringearly), 5);
        // The mark goes with the next change of that box.
        box->setText(box->text() + u'1');
        // Any change to the marked box clears the mark back to white.
        QCOMPARE(base(box), palette::color(15));
    }

    // A rung alarm rings again only when the user changed its date or its time, not for the minutes
    // alone and not for what the opener filled in.
    void okReArmsOnlyForDateOrTimeChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("hasrung");
        QTest::newRow("nothing") << "" << true;
        QTest::newRow("minutes only") << "ring" << true;
        QTest::newRow("time edited") << "time" << false;
        // Editing the time and then putting back the opener's 10:00 text still counts as a change,
        // so the alarm is re-armed.
        QTest::newRow("time edited back and forth") << "time same" << false;
        QTest::newRow("date picked") << "date" << false;
        // Activating the dialog again after the date has changed must not make it forget that
        // change.
        QTest::newRow("date picked, then the dialog activated again") << "date reactivate" << false;
    }
    void okReArmsOnlyForDateOrTimeChanges() {
        QFETCH(QString, change);
        QFETCH(bool, hasrung);
        auto dlg = openFor(note);
        if (change == u"ring")
            dlg->txtring->setText(QStringLiteral("15"));
        if (change.startsWith(u"time")) {
            dlg->txttime->setText(QStringLiteral("11:00"));
            if (change.endsWith(u"same"))
                dlg->txttime->setText(regional::timeText(QTime(10, 0)));
        }
        if (change.startsWith(u"date")) {
            dlg->txtdate->setText(regional::dateText(today.addDays(1)));
            if (change.endsWith(u"reactivate"))
                dlg->onActivate();
        }
        dlg->cmdok->click();
        QVERIFY(!dlg->isVisible());
        // hasrung goes false only when the date or the time was changed by the user.
        QCOMPARE(note->hasrung, hasrung);
    }

    void theAlarmCommandsFillingIsAcceptedAsIs() {
        note->alarmtime = QTime(7, 5, 30);
        note->ringearly = 0;
        t->state().activenote = 1;
        FrmAlarm dlg(*t->app, t->note(1));
        // The main window fills the dialog itself; OK must accept that filling, seconds and all,
        // and leave hasrung as it was, since nothing was changed by the user.
        t->app->frmmain().fillAlarmDialog(dlg);
        dlg.show();
        dlg.cmdok->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(note->alarmdate, today);
        QCOMPARE(note->alarmtime, QTime(7, 5, 30));
        QCOMPARE(note->hasrung, true);
    }

    void clear_data() {
        QTest::addColumn<QString>("confirmdelete");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("cleared");
        // The answers are stored as ints in the data table and turned back into Prompts::Answer in
        // the test.
        const int yes = int(Prompts::Answer::Yes), no = int(Prompts::Answer::No);
        QTest::newRow("no confirmation") << "False" << 0 << no << "" << true;
        // With confirmation on, Clear asks under the title in the chosen language; the declined
        // rows keep the alarm.
        QTest::newRow("confirmed") << "True" << 0 << yes << "Attention|Delete alarm ?" << true;
        QTest::newRow("declined") << "True" << 0 << no << "Attention|Delete alarm ?" << false;
        QTest::newRow("German, confirmed") << "True" << 1 << yes << "Aufgepaßt|Alarm löschen?" << true;
        QTest::newRow("German, declined") << "True" << 1 << no << "Aufgepaßt|Alarm löschen?" << false;
    }
    void clear() {
        QFETCH(QString, confirmdelete);
        QFETCH(int, language);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        QFETCH(bool, cleared);
        t->state().confirmdelete = confirmdelete;
        t->state().language = qint16(language);
        // The answer is queued before the dialog opens, so it is given to the prompt that Clear
        // brings up.
        t->prompts.nextAnswer(Prompts::Answer(answer));
        auto dlg = openFor(note);
        QVERIFY(dlg->cmdclear->isEnabled());
        // The edited time shows that Clear writes no box's value to the note.
        dlg->txttime->setText(QStringLiteral("11:11")); // not written by Clear
        dlg->cmdclear->click();
        // The prompt list is empty when no confirmation is needed, and otherwise holds just the
        // one question.
        QCOMPARE(t->prompts.asked(), asked.isEmpty() ? QStringList() : QStringList{asked});
        QCOMPARE(dlg->isVisible(), !cleared);
        // Clearing removes only the alarm date and closes the dialog; the time, the minutes,
        // hasrung and the other note stay as they were.
        QCOMPARE(note->alarmdate, cleared ? QDate() : today);
        QCOMPARE(note->alarmtime, QTime(10, 0));
        QCOMPARE(int(note->ringearly), 5);
        QCOMPARE(note->hasrung, true);
        QCOMPARE(other->alarmdate, today.addDays(3));
    }

    // Cancel closes the dialog without writing the edited time or minutes and without re-arming
    // the note.
    void cancelWritesNothing() {
        auto dlg = openFor(note);
        dlg->txttime->setText(QStringLiteral("11:11"));
        dlg->txtring->setText(QStringLiteral("30"));
        dlg->cmdcancel->click();
        QVERIFY(!dlg->isVisible());
        QCOMPARE(note->alarmtime, QTime(10, 0));
        QCOMPARE(int(note->ringearly), 5);
        QCOMPARE(note->hasrung, true);
    }

    // The date box opens the calendar below the dialog's boxes; a picked day comes back as regional date
    // text, and closing the calendar without a pick keeps the date.
    void dateBoxOpensTheCalendar_data() {
        QTest::addColumn<QString>("how");
        // Cell numbers follow the grid: with December 2026 beginning on a Tuesday, cell 8 holds
        // the 7th (8 - 2 + 1), cell 32 holds the 31st, cell 0 is empty and cell 40 is a heading.
        QTest::addColumn<int>("cell"); // -1: close without a pick; 40: a heading
        QTest::addColumn<QDate>("expected");
        // December 2026 begins on a Tuesday (cell 2).
        QTest::newRow("click, pick the 7th") << "click" << 8 << QDate(2026, 12, 7);
        QTest::newRow("F4, pick the 31st") << "F4" << 32 << QDate(2026, 12, 31);
        QTest::newRow("space, heading") << "space" << 40 << today;
        QTest::newRow("return, empty cell") << "return" << 0 << today;
        QTest::newRow("click, background") << "click" << -1 << today;
    }
    void dateBoxOpensTheCalendar() {
        QFETCH(QString, how);
        QFETCH(int, cell);
        QFETCH(QDate, expected);
        auto dlg = openFor(note);
        // A stale pick from an earlier opening is set up, so the test shows that only this
        // calendar's result reaches the date box.
        t->state().datepicked = true; // an earlier opening picked a date: this one starts afresh
        t->state().pickeddate = QDate(2001, 1, 1);
        QString startdate;
        QPoint calendarAt;
        // The handler is set up before the calendar opens, because the calendar runs modally and
        // the click or key below does not return until it closes.
        onNextModal([&](QDialog* d) {
            auto* cal = qobject_cast<FrmCal*>(d);
            QVERIFY(cal);
            startdate = cal->startdate;
            calendarAt = cal->frameGeometry().topLeft();
            if (cell < 0) {
                // Clicks the bottom-left corner of the calendar, away from the day cells, to close
                // it without a pick.
                QTest::mouseClick(cal, Qt::LeftButton, {}, QPoint(2, cal->height() - 2));
                return;
            }
            QTest::mouseClick(cal->Label1[cell], Qt::LeftButton);
        });
        // Each of the four ways opens the same calendar: a click, F4, Space or Return on the date
        // box.
        if (how == u"click")
            QTest::mouseClick(dlg->txtdate, Qt::LeftButton);
        else if (how == u"F4")
            QTest::keyClick(dlg->txtdate, Qt::Key_F4);
        else if (how == u"space")
            QTest::keyClick(dlg->txtdate, Qt::Key_Space);
        else
            QTest::keyClick(dlg->txtdate, Qt::Key_Return);
        // The calendar starts from the date box's text, not from the stale pickeddate.
        QCOMPARE(startdate, regional::dateText(today));
        QCOMPARE(dlg->txtdate->text(), regional::dateText(expected));
        QVERIFY(dlg->isVisible()); // Return on the date box is for the calendar, not for OK
        // The calendar's frame sits at the dialog's left edge, at the height of the OK button,
        // below the boxes.
        QCOMPARE(calendarAt.x(), dlg->frameGeometry().left());
        QCOMPARE(calendarAt.y(), dlg->frameGeometry().top() + dlg->cmdok->y());
        // A picked date re-arms the alarm.
        dlg->cmdok->click();
        // Only a date that differs from today re-arms the note, so the rows that keep today also
        // keep hasrung true.
        QCOMPARE(note->alarmdate, expected);
        QCOMPARE(note->hasrung, expected == today);
    }

    void closingPutsTheOnTopNotesBackOnTop() {
        note->topme = true;
        note->show();
        other->topme = false;
        other->show();
        // The on-top note is first taken out of topmost, so the test can see the dialog's closing
        // put it back.
        setnottopmost(note);
        auto dlg = openFor(note);
        dlg->cmdcancel->click();
        // After Cancel, only notes with topme are topmost again; the other note is not, and
        // neither is the dialog.
        QVERIFY(isTopmost(note));
        QVERIFY(!isTopmost(other));
        QVERIFY(!isTopmost(dlg.get()));
    }
};

ZOVUZOR_TEST_MAIN(TestAlarmDialog)
#include "tst_alarm_dialog.moc"
