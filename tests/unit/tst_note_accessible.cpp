// What a screen reader finds in the program's windows: a note named after its caption with three named
// caption-bar buttons that do what a click does, in the language in force; the alarm window as an alert;
// a name for every control of every dialog, and Tab going round the controls as they are laid out.
#include "testsupport.h"

#include "about/frmabout.h"
#include "alarm/alarmmsg.h"
#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "core/regional.h"
#include "prefs/frmfont.h"
#include "prefs/frmset.h"
#include "prefs/frmwave.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace {

QAccessibleInterface* iface(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

QAccessibleInterface* captionBarOf(Paplet* p) {
    QAccessibleInterface* note = iface(p);
    for (int i = 0; i < note->childCount(); ++i) {
        if (note->child(i)->role() == QAccessible::ToolBar)
            return note->child(i);
    }
    return nullptr;
}

// The caption bar's buttons as "name:actions", in order.
QStringList buttonsOf(Paplet* p) {
    QStringList out;
    QAccessibleInterface* bar = captionBarOf(p);
    if (!bar)
        return {QStringLiteral("no caption bar")};
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface* b = bar->child(i);
        if (b->role() != QAccessible::Button)
            out << QStringLiteral("not a button");
        else
            out << b->text(QAccessible::Name) + u':' + b->actionInterface()->actionNames().join(u',');
    }
    return out;
}

// Presses the named caption-bar button as a screen reader does, and lets the press run.
bool press(Paplet* p, const QString& name) {
    QAccessibleInterface* bar = captionBarOf(p);
    for (int i = 0; bar && i < bar->childCount(); ++i) {
        QAccessibleInterface* b = bar->child(i);
        if (b->text(QAccessible::Name) == name) {
            b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

// What a screen reader calls a control by: its accessible name, its own words (a button's or a label's) or
// the label made its buddy. A group's title names the group, not each control in it; a drop-down list reads
// as its current entry, so it needs a label of its own.
QString ownName(QWidget* w) {
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    for (QLabel* l : w->window()->findChildren<QLabel*>()) {
        if (l->buddy() == w)
            return l->text();
    }
    return {};
}

// The controls of a dialog that take the keyboard (the parts of a list or a scroll area aside).
QList<QWidget*> controlsOf(QWidget* dialog) {
    QList<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        QWidget* parent = w->parentWidget();
        const bool ownControl = parent == dialog || qobject_cast<QGroupBox*>(parent);
        if (ownControl && w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(dialog))
            out << w;
    }
    return out;
}

// The Tab chain from the control that has the keyboard when the dialog opens, round to it again.
QStringList tabChain(QWidget* dialog) {
    QWidget* start = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QStringList chain{start->objectName()};
    for (QWidget* w = start->nextInFocusChain(); w != start && chain.size() < 50; w = w->nextInFocusChain()) {
        const bool ownControl = w == dialog || controlsOf(dialog).contains(w);
        if (ownControl && (w->focusPolicy() & Qt::TabFocus))
            chain << w->objectName();
    }
    return chain;
}

} // namespace

class TestNoteAccessible : public QObject {
    Q_OBJECT
private slots:
    void noteReadsAsAWindowNamedAfterItsCaption() {
        TestApp t;
        Paplet* p = t.addNote();
        p->setText(QStringLiteral("shopping\r\nlist"));
        QAccessibleInterface* note = iface(p);
        QCOMPARE(note->role(), QAccessible::Window);
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("shopping list"));
        QVERIFY(p->windowTitle().isEmpty()); // what the window manager shows stays as it was

        QAccessibleInterface* bar = captionBarOf(p);
        QVERIFY(bar);
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("shopping list"));
        QCOMPARE(buttonsOf(p),
                 (QStringList{QStringLiteral("note menu:Press"), QStringLiteral("roll up:Press"),
                              QStringLiteral("delete:Press")}));
        QAccessibleInterface* text = iface(p->txtpaplet);
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("note text"));
        QCOMPARE(note->indexOfChild(text) >= 0, true);

        // The name follows the caption.
        p->setText(QString());
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("untitled"));
        p->setText(QStringLiteral("a text that is longer than thirty characters"));
        QCOMPARE(note->text(QAccessible::Name), QStringLiteral("a text that is longer than thi..."));
        QCOMPARE(bar->text(QAccessible::Name), note->text(QAccessible::Name));
    }

    void rollUpAndDownByTheirPressActions() {
        TestApp t;
        Paplet* p = t.addNote();
        p->setHeightTw(1800);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        const int expanded = p->height();

        QVERIFY(press(p, QStringLiteral("roll up")));
        QVERIFY(p->rolledUp());
        QCOMPARE(buttonsOf(p),
                 (QStringList{QStringLiteral("note menu:Press"), QStringLiteral("roll down:Press"),
                              QStringLiteral("delete:Press")}));
        QVERIFY(press(p, QStringLiteral("roll down")));
        QVERIFY(!p->rolledUp());
        QCOMPARE(p->height(), expanded);
    }

    void deleteAsksLikeAClick() {
        TestApp t;
        Paplet* p = t.addNote();
        p->setText(QStringLiteral("keep me"));
        t.state().confirmdelete = QStringLiteral("True");
        t.prompts.nextAnswer(Prompts::Answer::No);
        QVERIFY(press(p, QStringLiteral("delete")));
        QCOMPARE(t.prompts.asked(), QStringList{QStringLiteral("Attention|Delete Paplet: keep me ?")});
        QVERIFY(!p->deletedflag);

        t.state().confirmdelete = QStringLiteral("False");
        QVERIFY(press(p, QStringLiteral("delete")));
        QVERIFY(p->deletedflag);
        QCOMPARE(t.state().deletedcount, 1);
    }

    void noteMenuOpensTheNotesMenu() {
        TestApp t;
        t.addNote();
        Paplet* p = t.addNote();
        FrmMain& fm = t.app->frmmain();
        QWidget* opened = nullptr;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup;
                popup->close();
            }
        });
        poll.start(5);
        QVERIFY(press(p, QStringLiteral("note menu")));
        QTRY_COMPARE(opened, static_cast<QWidget*>(fm.actpaplet));
        QCOMPARE(t.state().activenote, 2); // the menu acts on this note
    }

    void namesFollowTheLanguage() {
        TestApp t;
        Paplet* p = t.addNote();
        t.state().language = 1;
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(p, &change);
        QCOMPARE(buttonsOf(p),
                 (QStringList{QString::fromUtf8("Notizmenü:Press"), QStringLiteral("einrollen:Press"),
                              QString::fromUtf8("löschen:Press")}));
        QCOMPARE(iface(p->txtpaplet)->text(QAccessible::Name), QStringLiteral("Notiztext"));
        p->rollup(0);
        QCOMPARE(buttonsOf(p).value(1), QStringLiteral("ausrollen:Press"));

        // Back to English, also where no change of language reached the window (Qt has no German texts):
        // showing the note catches up.
        t.state().language = 0;
        p->show();
        QCOMPARE(iface(p->txtpaplet)->text(QAccessible::Name), QStringLiteral("note text"));
        QCOMPARE(buttonsOf(p).value(0), QStringLiteral("note menu:Press"));
    }

    void alarmWindowIsAnAlert() {
        TestApp t;
        AlarmMsg msg(*t.app);
        msg.setWindowTitle(QStringLiteral("Alarm 10:00"));
        msg.Label1->setText(QStringLiteral("dentist"));
        QAccessibleInterface* alert = iface(&msg);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        QCOMPARE(alert->text(QAccessible::Name), QStringLiteral("Alarm 10:00"));
        QStringList texts;
        for (int i = 0; i < alert->childCount(); ++i)
            texts << alert->child(i)->text(QAccessible::Name);
        QVERIFY2(texts.contains(QStringLiteral("dentist")), qPrintable(texts.join(u'|')));
        QCOMPARE(iface(msg.cmdok)->text(QAccessible::Name), QStringLiteral("OK"));
    }

    // Every control of every dialog has a name of its own, in either language, and Tab goes round the
    // controls as they are laid out (from where the keyboard is when the dialog opens).
    void dialogControlsAreNamedAndTabFollowsTheLayout_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("chain");
        const QStringList set{"cmdok",   "cmdcancel", "cbobackcolor", "cboforecolor", "lblfont",   "cmdfont",
                              "cbolang", "lblwave",   "cmdwave",      "chkrwave",     "chkconfirm"};
        const QStringList font{"cbofonts", "cboftsize", "chkbold", "chkitalic", "cmdok", "cmdcancel"};
        // Drive, folder, file: the order in which the lists feed each other.
        const QStringList wave{"Drive1", "Dir1", "File1", "cmdok", "cmdcancel"};
        const QStringList alarm{"txtdate", "txttime", "txtring", "cmdok", "cmdclear", "cmdcancel"};
        const QStringList cal{"frmcal", "cbomonth", "HScroll1"};
        for (int language : {0, 1}) {
            const char* l = language ? "German" : "English";
            QTest::addRow("settings %s", l) << "frmset" << language << set;
            QTest::addRow("font %s", l) << "frmfont" << language << font;
            QTest::addRow("wave %s", l) << "frmwave" << language << wave;
            QTest::addRow("alarm %s", l) << "frmalarm" << language << alarm;
            QTest::addRow("calendar %s", l) << "frmcal" << language << cal;
            QTest::addRow("about %s", l) << "frmabout" << language << QStringList{"Command1"};
            QTest::addRow("alarm window %s", l) << "alarmmsg" << language << QStringList{"cmdok"};
        }
    }
    void dialogControlsAreNamedAndTabFollowsTheLayout() {
        QFETCH(QString, dialog);
        QFETCH(int, language);
        QFETCH(QStringList, chain);
        TestApp t;
        t.state().language = qint16(language);
        t.state().wavedevs = 1;
        std::unique_ptr<QDialog> d;
        if (dialog == QLatin1String("frmset"))
            d = std::make_unique<FrmSet>(*t.app);
        else if (dialog == QLatin1String("frmfont"))
            d = std::make_unique<FrmFont>(*t.app);
        else if (dialog == QLatin1String("frmwave"))
            d = std::make_unique<FrmWave>(*t.app);
        else if (dialog == QLatin1String("frmalarm"))
            d = std::make_unique<FrmAlarm>(*t.app);
        else if (dialog == QLatin1String("frmabout"))
            d = std::make_unique<FrmAbout>(*t.app);
        else if (dialog == QLatin1String("alarmmsg"))
            d = std::make_unique<AlarmMsg>(*t.app);
        else {
            auto cal = std::make_unique<FrmCal>(*t.app);
            cal->opening();
            cal->setFocus();
            d = std::move(cal);
        }
        QCOMPARE(d->objectName(), dialog);

        for (QWidget* w : controlsOf(d.get())) {
            const QString name = ownName(w);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(w->objectName() + QStringLiteral(" has no name")));
            // A list reads as its entry (on Linux the label comes with it); everything else by that name.
            if (!qobject_cast<QComboBox*>(w))
                QVERIFY2(!iface(w)->text(QAccessible::Name).isEmpty(), qPrintable(w->objectName()));
        }
        QCOMPARE(tabChain(d.get()), chain);
    }

    void calendarTellsTheDayUnderItsCursor() {
        TestApp t;
        for (const auto& [language, first, moved] :
             {std::tuple{0, "7 March 1998", "8 March 1998"}, std::tuple{1, "7. März 1998", "8. März 1998"}}) {
            t.state().language = qint16(language);
            FrmCal cal(*t.app);
            cal.startdate = regional::dateText(QDate(1998, 3, 7));
            cal.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cal));
            cal.activateWindow();
            cal.setFocus();
            QTRY_COMPARE(cal.accessibleDescription(), QString::fromUtf8(first));
            QCOMPARE(iface(cal.HScroll1)->text(QAccessible::Name), language ? "Jahr" : "year");
            QTest::keyClick(&cal, Qt::Key_Right);
            QCOMPARE(cal.accessibleDescription(), QString::fromUtf8(moved));
        }
    }
};

ZOVUZOR_TEST_MAIN(TestNoteAccessible)
#include "tst_note_accessible.moc"
