#include "frmmain.h"

#include "about/frmabout.h"
#include "alarm/frmalarm.h"
#include "core/regional.h"
#include "core/strings.h"
#include "core/twips.h"
#include "core/values.h"
#include "note/noterescue.h"
#include "note/notes.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "prefs/frmset.h"
#include "programicon.h"
#include "traymenufollower.h"
#include "traynotice.h"
#include "trayowner.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {
// Note numbers are 16-bit: the tray menu and the store count notes that way.
constexpr int maxNotes = std::numeric_limits<qint16>::max();

// How long start-up waits for a notification area before it tells the user that there is none.
constexpr std::chrono::seconds noTrayNoticeDelay{30};

QAction* makeItem(QMenu* menu, const char* name, const QString& caption) {
    auto* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QAction* makeSeparator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A note caption as a menu entry shows it: "&" is no access key there, and a tab no shortcut column.
QString menuText(QString caption) {
    caption.replace(u'&', QStringLiteral("&&"));
    caption.replace(u'\t', u' ');
    return caption;
}
} // namespace

FrmMain::FrmMain(TrayOwner& owner) : m_owner(owner) {
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QStringLiteral("Form1"));
    const QIcon icon = programIcon();
    setWindowIcon(icon);
    buildMenus();

    // Load steps.
    AppState& s = m_owner.state();
    m_tray =
        makeTrayIcon(trayhost::kindForNewIcon(), QString::number(s.notecount) + QStringLiteral(" Zovuzor "));
    m_tray->show();
    keepOutOfTaskbar(this);
    s.allhiddenflag = false;
    loadlanguagedetails();
    s.deletedcount = 0;
    hide();
    // The notes are still loading: the exported items are inert until start-up is done.
    scheduleMenuRefresh();
}

FrmMain::~FrmMain() = default;

QSystemTrayIcon* FrmMain::makeTrayIcon(TrayKind kind, const QString& tip) {
    auto* tray = new QSystemTrayIcon(windowIcon(), this);
    tray->setObjectName(QStringLiteral("trayicon"));
    tray->setToolTip(tip);
    // Queued: the icon's commands may remove the icon (exit), which the X11 tray does by deleting the very
    // widget whose mouse handler emits the signal.
    connect(tray, &QSystemTrayIcon::activated, this, &FrmMain::onTrayActivated, Qt::QueuedConnection);
    m_trayKind = kind;
    recogniseHost(kind);
    // A StatusNotifierItem host draws the menu itself from what the icon exports over D-Bus; it reads where
    // the menu is when the icon registers, so the menu is handed over before the icon is shown. The X11
    // tray would pop up a menu it was given on its own at the right button's press, next to the one the
    // icon handler opens (which stays shut during an alarm): there the icon has none.
    if (kind == TrayKind::StatusNotifier)
        tray->setContextMenu(papletmenu);
    return tray;
}

void FrmMain::recogniseHost(TrayKind kind) {
    m_doubleClick.setActivateMeans(kind == TrayKind::StatusNotifier
                                       ? trayhost::activateMeans(trayhost::watcherOwner())
                                       : ActivateMeans::Click);
}

void FrmMain::replaceTrayIcon(TrayKind kind) {
    if (m_unloaded)
        return;
    QSystemTrayIcon* old = m_tray;
    const QString tip = old ? old->toolTip() : QString();
    const bool shown = !old || old->isVisible();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_tray = makeTrayIcon(kind, tip);
    if (shown)
        m_tray->show();
}

void FrmMain::startTrayWatch() {
    // The notes are loaded: the menu's items take their states.
    prepareTrayMenu();
    if (!m_noTrayNotice) {
        m_noTrayNotice = new NoTrayNotice(
            &trayhost::available, [this] { return noTrayText(m_owner.state().german()); }, this);
        m_noTrayNotice->start(noTrayNoticeDelay);
    }
}

bool FrmMain::trayInert() const {
    return m_unloaded || m_owner.state().alarmshowing || !papletmenu->isEnabled() || m_owner.loadingNotes() ||
           QApplication::activeModalWidget() != nullptr;
}

void FrmMain::runTrayCommand(const std::function<void()>& command) {
    auto run = [this, command] {
        if (!trayInert())
            command();
    };
    // A StatusNotifierItem host's click arrives as a D-Bus call: answer it before the command opens a dialog
    // or removes the icon.
    if (m_trayKind == TrayKind::StatusNotifier)
        QTimer::singleShot(0, this, run);
    else
        run();
}

void FrmMain::scheduleMenuRefresh() {
    m_menuFollower->schedule();
}

void FrmMain::buildMenus() {
    // On the X11 tray the icon handler opens the tray menu itself (it must stay shut while an alarm shows);
    // a StatusNotifierItem host draws it from the icon's exported copy. Either way its items are enabled
    // afresh at each opening, and every tray command checks at its run that tray commands are allowed.
    papletmenu = new QMenu(QStringLiteral("papletmenu"), this);
    papletmenu->setObjectName(QStringLiteral("papletmenu"));
    papletabout = makeItem(papletmenu, "papletabout", QStringLiteral("about Zovuzor..."));
    papletsettings = makeItem(papletmenu, "papletsettings", QStringLiteral("settings..."));
    sep4 = makeSeparator(papletmenu, "sep4");
    hideall = makeItem(papletmenu, "hideall", QStringLiteral("hide all"));
    savepaplets = makeItem(papletmenu, "savepaplets", QStringLiteral("save all"));
    addpaplet = makeItem(papletmenu, "addpaplet", QStringLiteral("new"));
    sep5 = makeSeparator(papletmenu, "sep5");
    sep8 = makeSeparator(papletmenu, "sep8");
    exitpaplets = makeItem(papletmenu, "exitpaplets", QStringLiteral("E&xit"));
    addListEntry(0, false, QStringLiteral("no Zovuzor"));

    auto trayCommand = [this](QAction* item, auto command) {
        connect(item, &QAction::triggered, this,
                [this, command] { runTrayCommand([this, command] { (this->*command)(); }); });
    };
    trayCommand(papletabout, &FrmMain::onPapletaboutTriggered);
    trayCommand(papletsettings, &FrmMain::onPapletsettingsTriggered);
    trayCommand(hideall, &FrmMain::onHideallTriggered);
    trayCommand(savepaplets, &FrmMain::onSavepapletsTriggered);
    trayCommand(addpaplet, &FrmMain::onAddpapletTriggered);
    trayCommand(exitpaplets, &FrmMain::onExitpapletsTriggered);
    connect(papletmenu, &QMenu::aboutToShow, this, &FrmMain::prepareTrayMenu);
    // Only a StatusNotifierItem host may show the items without asking first; the X11 tray's menu is
    // opened here, after its states are set.
    m_menuFollower = new TrayMenuFollower(
        papletmenu,
        [this] {
            if (m_trayKind == TrayKind::StatusNotifier)
                prepareTrayMenu();
        },
        this);

    actpaplet = new QMenu(QStringLiteral("active Paplet"), this);
    actpaplet->setObjectName(QStringLiteral("actpaplet"));
    papletalarm = makeItem(actpaplet, "papletalarm", QStringLiteral("alarm..."));
    topit = makeItem(actpaplet, "topit", QStringLiteral("set on top"));
    defsize = makeItem(actpaplet, "defsize", QStringLiteral("set size as default"));
    connect(papletalarm, &QAction::triggered, this, &FrmMain::onPapletalarmTriggered);
    connect(topit, &QAction::triggered, this, &FrmMain::onTopitTriggered);
    connect(defsize, &QAction::triggered, this, &FrmMain::onDefsizeTriggered);
}

QString FrmMain::tooltip() const {
    return m_tray ? m_tray->toolTip() : QString();
}

void FrmMain::loadlanguagedetails() {
    AppState& s = m_owner.state();
    const bool german = s.language == 1;
    auto text = [german](int germanId, int englishId) { return getresstring(german ? germanId : englishId); };
    if (QAction* placeholder = listpaplets.value(0))
        placeholder->setText(text(30, 40));
    addpaplet->setText(text(31, 41));
    hidealltext = text(32, 42);
    papletsettings->setText(text(33, 43));
    savepaplets->setText(text(34, 44));
    exitpaplets->setText(text(35, 45));
    s.ontoptext = text(36, 46);
    s.notontoptext = text(37, 47);
    papletalarm->setText(text(38, 48));
    s.untitledtext = text(39, 49);
    s.mes = text(65, 66);
    showalltext = text(210, 220);
    defsize->setText(text(150, 151));
    actpaplet->setTitle(text(154, 155));
    papletabout->setText(text(156, 157));

    // The hide/show item keeps its meaning in the new language.
    const QString current = hideall->text();
    const bool showing = current == QLatin1String("hide all") || current == QLatin1String("alle verstecken");
    hideall->setText(showing ? hidealltext : showalltext);
}

void FrmMain::modifytooltip(qint16 stnumber) {
    if (m_tray)
        m_tray->setToolTip(QString::number(stnumber) + QStringLiteral(" Zovuzor"));
    // The live notes changed: "hide all" and "save all" follow at once for a host that does not announce
    // each opening of the menu.
    scheduleMenuRefresh();
}

void FrmMain::followLanguage() {
    loadlanguagedetails();
    for (Paplet* p : m_owner.notes().live())
        p->followLanguage();
    showHideAllCaption();
}

void FrmMain::updateHideAll() {
    m_owner.state().allhiddenflag = allhidden();
    showHideAllCaption();
}

void FrmMain::showHideAllCaption() {
    hideall->setText(m_owner.state().allhiddenflag ? showalltext : hidealltext);
}

bool FrmMain::allhidden() {
    // Looks at the indices 1 .. (number of entries held - 1): with gaps left by deleted notes an index
    // without an entry counts as unchecked, and the highest entries are not looked at.
    bool result = false;
    const int c = int(listpaplets.size());
    for (int i = 1; i <= c - 1; ++i) {
        QAction* entry = listpaplets.value(i);
        if (entry && entry->isChecked())
            return false;
        result = true;
    }
    return result;
}

QAction* FrmMain::addListEntry(int n, bool checked, const QString& caption) {
    QAction* entry = listpaplets.value(n);
    if (!entry) {
        entry = new QAction(caption, papletmenu);
        entry->setObjectName(QStringLiteral("listpaplets%1").arg(n));
        // Entries stand between sep5 and sep8 in note-number order.
        auto next = listpaplets.upperBound(n);
        papletmenu->insertAction(next != listpaplets.end() ? next.value() : sep8, entry);
        listpaplets.insert(n, entry);
        if (n > 0) {
            entry->setCheckable(true);
            connect(entry, &QAction::triggered, this, [this, entry, n](bool nowChecked) {
                // The menu has already flipped the mark; the command flips it itself.
                entry->setChecked(!nowChecked);
                runTrayCommand([this, n] { onListpapletsTriggered(n); });
            });
        } else {
            entry->setEnabled(false); // the placeholder does nothing
        }
    } else {
        entry->setText(caption);
    }
    if (n > 0)
        entry->setChecked(checked);
    return entry;
}

void FrmMain::removeListEntry(int n) {
    if (n <= 0)
        return;
    if (QAction* entry = listpaplets.take(n)) {
        papletmenu->removeAction(entry);
        entry->deleteLater();
    }
}

void FrmMain::onTrayActivated(QSystemTrayIcon::ActivationReason reason) {
    // While an alarm shows nothing opens (the alarm watch also disables the menu); nor while the notes are
    // still loading or a dialog waits for an answer.
    if (trayInert()) {
        m_doubleClick.reset();
        return;
    }
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        m_doubleClick.reset();
        onPapletaboutTriggered();
        break;
    case QSystemTrayIcon::Trigger:
        // A single click does nothing; a StatusNotifierItem host reports a double click as two of them, or
        // GNOME Shell's as one.
        if (m_trayKind == TrayKind::StatusNotifier && m_doubleClick.click())
            onPapletaboutTriggered();
        break;
    case QSystemTrayIcon::Context:
        // The X11 tray reports the right button. A StatusNotifierItem host shows the exported menu itself
        // and asks the icon only when it cannot; then the menu opens here, unless it is open already.
        if (papletmenu->isVisible())
            return;
        prepareTrayMenu();
        papletmenu->exec(QCursor::pos());
        break;
    default:
        break;
    }
}

void FrmMain::prepareTrayMenu() {
    const bool inert = trayInert();
    const bool anyNote = m_owner.state().livecount() != 0;
    for (QAction* item : papletmenu->actions()) {
        if (!item->isSeparator())
            item->setEnabled(!inert);
    }
    savepaplets->setEnabled(!inert && anyNote);
    hideall->setEnabled(!inert && anyNote);
    if (QAction* placeholder = listpaplets.value(0))
        placeholder->setEnabled(false);
}

void FrmMain::onPapletaboutTriggered() {
    FrmAbout dlg(m_owner);
    dlg.exec();
}

void FrmMain::onPapletsettingsTriggered() {
    FrmSet dlg(m_owner);
    dlg.exec();
}

void FrmMain::onHideallTriggered() {
    const bool hiding = hideall->text() == hidealltext;
    for (Paplet* p : m_owner.notes().live()) {
        if (QAction* entry = listpaplets.value(p->notetag.toInt()))
            entry->setChecked(!hiding);
        p->setVisible(!hiding);
    }
    hideall->setText(hiding ? showalltext : hidealltext);
    m_owner.state().allhiddenflag = allhidden();
}

void FrmMain::onSavepapletsTriggered() {
    m_owner.saveAll();
}

Paplet* FrmMain::makeNote(int n, bool listed) {
    AppState& s = m_owner.state();
    addListEntry(n, listed, s.untitledtext);
    if (QAction* placeholder = listpaplets.value(0))
        placeholder->setVisible(false);
    auto* p = new Paplet(m_owner);
    m_owner.notes().put(n, p);
    p->notetag = QString::number(n);
    connect(p, &Paplet::activated, this, &FrmMain::onNoteActivated);
    connect(p, &Paplet::captionChanged, this, &FrmMain::onNoteCaptionChanged);
    connect(p, &Paplet::hiddenByUser, this, &FrmMain::onNoteHiddenByUser);
    connect(p, &Paplet::alarmRinging, this, &FrmMain::onNoteAlarmRinging);
    connect(p, &Paplet::alarmAcknowledged, this, &FrmMain::onAlarmAcknowledged);
    connect(p, &Paplet::menuRequested, this, &FrmMain::onNoteMenuRequested);
    connect(p, &Paplet::deleted, this, &FrmMain::onNoteDeleted);
    return p;
}

Paplet* FrmMain::onAddpapletTriggered() {
    AppState& s = m_owner.state();
    if (s.notecount >= maxNotes)
        return nullptr;
    s.notecount += 1;
    const int n = s.notecount;
    Paplet* p = makeNote(n, true);
    p->captstr = s.untitledtext;
    if (s.defwidthTwips() != 0 && s.defheight != 0) {
        p->setWidthTw(s.defwidthTwips());
        p->setHeightTw(s.defheight);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        const double screenLeft = g.x() * twips::perPixelX();
        const double screenTop = g.y() * twips::perPixelY();
        const double screenWidth = g.width() * twips::perPixelX();
        const double screenHeight = g.height() * twips::perPixelY();
        p->setLeftTw(screenLeft + screenWidth / 2 - p->widthTw() / 2);
        p->setTopTw(screenTop + screenHeight / 2 - p->heightTw() / 2);
    }
    // A default size larger than the screen would leave the note's corners out of reach.
    rescueNote(*p);
    p->showActive();
    modifytooltip(qint16(s.livecount()));
    s.allhiddenflag = allhidden();
    return p;
}

void FrmMain::onListpapletsTriggered(int n) {
    if (n == 0)
        return;
    QAction* entry = listpaplets.value(n);
    Paplet* p = m_owner.notes().note(n);
    if (!entry || !p || p->deletedflag)
        return;
    entry->setChecked(!entry->isChecked());
    if (p->isVisible()) {
        p->hide();
    } else {
        p->show();
        p->raise();
    }
    updateHideAll();
}

void FrmMain::onExitpapletsTriggered() {
    m_owner.exitCommand();
}

void FrmMain::onPapletalarmTriggered() {
    FrmAlarm dlg(m_owner, m_owner.notes().note(m_owner.state().activenote));
    fillAlarmDialog(dlg);
    dlg.exec();
}

void FrmMain::fillAlarmDialog(FrmAlarm& dlg) {
    Paplet* p = m_owner.notes().note(m_owner.state().activenote);
    if (!p)
        return;
    if (dlg.txtpaplet)
        dlg.txtpaplet->setPlainText(p->text());
    if (!p->alarmdate.isNull()) {
        QString ring = QString::number(p->ringearly);
        if (ring.size() == 1 && ring != QLatin1String("0"))
            ring.prepend(u'0');
        if (dlg.txtdate)
            dlg.txtdate->setText(regional::dateText(p->alarmdate));
        if (dlg.txttime)
            dlg.txttime->setText(regional::timeText(p->alarmtime));
        if (dlg.txtring)
            dlg.txtring->setText(ring);
        if (dlg.cmdclear)
            dlg.cmdclear->setEnabled(true);
    } else {
        if (dlg.txtdate)
            dlg.txtdate->setText(regional::dateText(m_owner.clock().now().date()));
        if (dlg.txtring)
            dlg.txtring->setText(QStringLiteral("05"));
        if (dlg.txttime)
            dlg.txttime->setText(QString());
    }
}

void FrmMain::onTopitTriggered() {
    const AppState& s = m_owner.state();
    Paplet* p = m_owner.notes().note(s.activenote);
    if (topit->text() == s.ontoptext) {
        topit->setText(s.notontoptext);
        if (p) {
            settopmost(p);
            p->topme = true;
        }
    } else {
        topit->setText(s.ontoptext);
        if (p) {
            setnottopmost(p);
            p->topme = false;
        }
    }
}

void FrmMain::onDefsizeTriggered() {
    AppState& s = m_owner.state();
    Paplet* p = m_owner.notes().note(s.activenote);
    if (!p)
        return;
    s.defwidth = values::numberText(p->widthTw());
    // Halves go to the even neighbour (the default rounding mode); the value stays a 16-bit height.
    const double h = std::nearbyint(p->heightTw());
    s.defheight = qint16(std::clamp(h, double(std::numeric_limits<qint16>::min()),
                                    double(std::numeric_limits<qint16>::max())));
}

void FrmMain::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_owner.saveForUnload();
    if (m_tray)
        m_tray->hide();
}

void FrmMain::closeEvent(QCloseEvent* e) {
    e->accept();
    m_owner.exitProgram();
}

void FrmMain::setTopitCaption(const Paplet* p) {
    const AppState& s = m_owner.state();
    topit->setText(p->topme ? s.notontoptext : s.ontoptext);
}

void FrmMain::onNoteActivated(int n) {
    if (const Paplet* p = m_owner.notes().note(n))
        setTopitCaption(p);
}

void FrmMain::onNoteCaptionChanged(int n, const QString& caption) {
    if (QAction* entry = n >= 1 ? listpaplets.value(n) : nullptr)
        entry->setText(menuText(caption));
}

void FrmMain::onNoteHiddenByUser(int n) {
    if (QAction* entry = n >= 1 ? listpaplets.value(n) : nullptr)
        entry->setChecked(false);
    // As when the note is hidden from the note list: when no note is shown any more, the tray offers
    // "show all".
    updateHideAll();
}

void FrmMain::onNoteAlarmRinging(int n) {
    if (QAction* entry = n >= 1 ? listpaplets.value(n) : nullptr)
        entry->setChecked(true);
    // No tray command while the alarm is up; the alarm's acknowledgement frees them again.
    papletmenu->setEnabled(false);
}

void FrmMain::onAlarmAcknowledged() {
    papletmenu->setEnabled(true);
}

void FrmMain::onNoteMenuRequested(int n) {
    const Paplet* p = m_owner.notes().note(n);
    if (!p)
        return;
    // The alarm item names the note's alarm, if it has one, after its first eight characters.
    const QString base = papletalarm->text().left(8);
    if (!p->alarmdate.isNull())
        papletalarm->setText(base + QStringLiteral(" (") + regional::dateText(p->alarmdate) +
                             QStringLiteral(" / ") + regional::timeText(p->alarmtime) + u')');
    else
        papletalarm->setText(base);
    setTopitCaption(p);
    actpaplet->exec(QCursor::pos());
}

void FrmMain::onNoteDeleted(int n) {
    const AppState& s = m_owner.state();
    modifytooltip(qint16(s.livecount()));
    if (s.livecount() == 0) {
        if (QAction* placeholder = listpaplets.value(0))
            placeholder->setVisible(true);
    }
    removeListEntry(n);
}
