/*
 * Runs the program's start and end: settings and notes are read from the store, the main window is
 * created on first use, one Paplet window is built per stored note, and everything is written back
 * on save or exit. The constructor replaces any missing seam (clock, prompts, sound) with an
 * object it owns. startup must run first; it returns false when another instance holds the guard.
 * Exit comes either through exitCommand, which saves and asks before losing changes, or through
 * exitProgram from signals, session end, quit or the main window; m_exiting makes it run once, and
 * m_savedByExitCommand keeps the unload from saving a second time. state.notes is indexed from 1;
 * slot 0 stays null.
 */
#include "app.h"

#include "alarm/soundoutput.h"
#include "core/instanceguard.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/storetexts.h"
#include "exitsignals.h"
#include "frmmain.h"
#include "messageboxprompts.h"
#include "note/paplet.h"
#include "windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QTimer>

namespace {
const QString appTitle = QStringLiteral("Zovuzor");
const QString settingsSection = QStringLiteral("Settings");
} // namespace

// Each seam left null is replaced by an owned default, so m_clock, m_prompts and m_sound are never
// null after construction.
App::App(SettingsStore& store, Seams seams, QObject* parent)
    : QObject(parent), m_store(store), m_clock(seams.clock), m_prompts(seams.prompts), m_sound(seams.sound) {
    if (!m_clock) {
        m_ownClock = std::make_unique<SystemClock>();
        m_clock = m_ownClock.get();
    }
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<MessageBoxPrompts>();
        m_prompts = m_ownPrompts.get();
    }
    if (!m_sound) {
        m_ownSound = makeSystemSound();
        m_sound = m_ownSound.get();
    }
}

App::~App() {
    // The windows refer to the application object: they go first, the notes before the main window whose
    // menu holds their entries.
    m_exiting = true;
    // Starts at 1 because slot 0 never holds a note.
    for (std::size_t i = 1; i < state.notes.size(); ++i) {
        delete state.notes[i];
        state.notes[i] = nullptr;
    }
    delete m_frmmain;
    m_frmmain = nullptr;
}

// Created on first use and deleted only by the destructor.
FrmMain& App::frmmain() {
    if (!m_frmmain)
        m_frmmain = new FrmMain(*this);
    return *m_frmmain;
}

bool App::startup(InstanceGuard& guard) {
    // Settings come before the guard so that the "already running" message can use the stored
    // language.
    loadsettings(state, m_store);
    followLanguage();
    if (!guard.acquire()) {
        // Only a language of exactly 0 is English here: the message predates the settings dialog.
        prompts().message(appTitle, state.language == 0 ? QStringLiteral("Zovuzor is already running!")
                                                        : QStringLiteral("Zovuzor läuft bereits!"));
        return false;
    }
    if (m_store.wasDamaged())
        prompts().message(appTitle, damagedStoreText());
    m_store.write(settingsSection, QStringLiteral("path"), programFolder());
    // "path" is on disk at once, like every other write of the store; a store that cannot be written is
    // reported by the first save.
    m_store.sync();
    state.wavedevs = wavedevices();
    loadnotes();
    frmmain().startTrayWatch();
    installExitHooks();
    return true;
}

void App::installExitHooks() {
    // A second call does nothing, so each hook is connected once.
    if (m_exitSignals)
        return;
    m_exitSignals = std::make_unique<ExitSignals>();
    connect(m_exitSignals.get(), &ExitSignals::requested, this, &App::exitProgram);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
#if QT_CONFIG(sessionmanager)
        // Several of these signals may arrive while ending; the m_exiting check in exitProgram
        // makes the later ones return at once.
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { exitProgram(); });
#endif
        connect(gui, &QCoreApplication::aboutToQuit, this, &App::exitProgram);
    }
}

void App::loadnotes() {
    // Set for the whole load; processEvents below lets other events run while the notes are still
    // being built.
    m_loadingNotes = true;
    // A negative stored count loads nothing; slot 0 is kept empty, so a count of 3 gives 4 slots
    // with notes at 1..3.
    const int count = std::max(0, state.notecount);
    state.notes.assign(std::size_t(count) + 1, nullptr);
    const notestore::Layout storedAt = notestore::layout(m_store);
    QStringList unreadAlarms;
    for (int i = 1; i <= count; ++i) {
        const StoredNote stored =
            notestore::read(m_store, storedAt.section(i), Paplet::designHeightTw(), Paplet::designWidthTw());
        // The first entry loads the main window, so its icon and texts exist before any note window.
        QAction* entry = frmmain().addListEntry(i, false, QString());

        auto* p = new Paplet(*this);
        state.notes[std::size_t(i)] = p;
        p->notetag = QString::number(i);
        p->topme = stored.ontop;
        p->alarmdate = stored.date;
        p->alarmtime = stored.time;
        // The raw date and time texts of an alarm that could not be read are kept so savenotes can
        // write them back unchanged.
        if (stored.alarmUnread) {
            p->alarmkept = true;
            p->keptdate = stored.dateText;
            p->kepttime = stored.timeText;
        }
        p->setText(stored.text);
        p->applyNoteFont(state);
        p->hasrung = stored.hasrung;
        p->ringearly = stored.ringearly;
        p->setLeftTw(stored.left);
        p->setTopTw(stored.top);
        p->setTextBackColor(state.backColor());
        p->setTextForeColor(state.foreColor());
        p->setHeightTw(stored.height);
        p->ioldheight = stored.oldheight;
        p->setWidthTw(stored.width);

        if (stored.visible) {
            p->show();
            if (entry)
                entry->setChecked(true);
            if (p->topme)
                settopmost(p);
        }
        // A note without text gets the untitled caption both in its window and in its menu entry.
        if (stored.text.isEmpty()) {
            if (entry)
                entry->setText(state.untitledtext);
            p->captstr = state.untitledtext;
            p->setcaption();
        }
        if (stored.alarmUnread)
            unreadAlarms << QStringLiteral("%1: %2 %3").arg(p->captstr, stored.dateText, stored.timeText);
        // Lets the interface respond between notes while a long list loads.
        QCoreApplication::processEvents();
    }
    m_loadingNotes = false;
    FrmMain& fm = frmmain();
    // With at least one note the "no Zovuzor" placeholder is hidden and note 1 becomes the active
    // note.
    if (state.notecount > 0) {
        if (QAction* placeholder = fm.listpaplets.value(0))
            placeholder->setVisible(false);
        state.activenote = 1;
    }
    state.allhiddenflag = fm.allhidden();
    if (state.allhiddenflag && fm.hideall)
        fm.hideall->setText(state.language == 1 ? QStringLiteral("alle anzeigen")
                                                : QStringLiteral("show all"));
    if (!unreadAlarms.isEmpty())
        prompts().message(appTitle, storetexts::unreadAlarms(unreadAlarms, state.german()));
}

void App::savenotes() {
    // Also the sections an earlier save of this run wrote above today's count: they hold deleted notes.
    notestore::removeSections(m_store, std::max(state.loadedcount, state.notecount));
    // Surviving notes are renumbered without gaps: notes 1, 2 (deleted) and 3 are written as 1 and
    // 2.
    int j = 0;
    for (int i = 1; i <= state.notecount; ++i) {
        Paplet* p = state.note(i);
        if (!p || p->deletedflag)
            continue;
        StoredNote n;
        n.text = p->text();
        n.left = p->leftTw();
        n.top = p->topTw();
        n.height = p->heightTw();
        n.oldheight = p->ioldheight;
        n.width = p->widthTw();
        n.hasrung = p->hasrung;
        n.ringearly = p->ringearly;
        n.date = p->alarmdate;
        n.time = p->alarmtime;
        // An alarm that could not be read goes back as it was, unless it was set or cleared since.
        p->alarmkept = p->alarmkept && p->alarmdate.isNull() && p->alarmtime == QTime(0, 0);
        if (p->alarmkept) {
            n.alarmUnread = true;
            n.dateText = p->keptdate;
            n.timeText = p->kepttime;
        }
        n.ontop = p->topme;
        n.visible = p->isVisible();
        notestore::write(m_store, ++j, n);
    }
}

bool App::saveAll() {
    savesettings(state, m_store, programFolder());
    savenotes();
    // A failed sync shows the save-failed message and emits saveFailed with the store's path.
    if (m_store.sync())
        return true;
    prompts().message(appTitle, saveFailedText());
    emit saveFailed(m_store.path());
    return false;
}

QString App::saveFailedText() const {
    return storetexts::saveFailed(m_store, state.german());
}

QString App::damagedStoreText() const {
    return storetexts::damaged(m_store, state.german());
}

bool App::exitCommand() {
    // Once exit has begun the command reports success without saving again.
    if (m_exiting)
        return true;
    savesettings(state, m_store, programFolder());
    savenotes();
    if (!m_store.sync()) {
        emit saveFailed(m_store.path());
        const QString question =
            saveFailedText() + QStringLiteral("\n\n") +
            (state.german() ? QStringLiteral("Trotzdem beenden? Alle Änderungen seit dem letzten Speichern "
                                             "gehen dann verloren.")
                            : QStringLiteral("Exit anyway? Every change since the last save would be lost."));
        // Any answer other than Yes cancels the exit, and the program keeps running.
        if (prompts().askYesNo(appTitle, question) != Prompts::Answer::Yes)
            return false;
    }
    m_savedByExitCommand = true;
    exitProgram();
    return true;
}

void App::saveForUnload() {
    if (m_savedByExitCommand)
        return;
    saveAll();
}

void App::exitProgram() {
    if (m_exiting)
        return;
    // unload runs while m_exiting is still false; it saves unless exitCommand already did and
    // hides the tray icon.
    frmmain().unload();
    m_exiting = true;
    // Nothing more happens in the windows that are left: no alarm comes up while the program ends.
    for (Paplet* p : state.notes)
        if (p && p->Timer1)
            p->Timer1->stop();
    QCoreApplication::quit();
}

// Topmost is applied again only to notes that are live, marked topme and visible.
void App::restoreOnTopNotes() {
    for (int i = 1; i <= state.notecount; ++i) {
        Paplet* p = state.note(i);
        if (p && !p->deletedflag && p->topme && p->isVisible())
            settopmost(p);
    }
}
