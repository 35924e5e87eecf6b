#include "app.h"

#include "core/instanceguard.h"
#include "core/notestore.h"
#include "core/pendingnotice.h"
#include "core/settings.h"
#include "core/storetexts.h"
#include "exitsignals.h"
#include "journalkeeper.h"
#include "note/noterescue.h"
#include "note/paplet.h"
#include "note/screenwatch.h"
#include "platform/messageboxprompts.h"
#include "platform/soundoutput.h"
#include "platform/windowhelpers.h"
#include "tray/frmmain.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
const QString appTitle = QStringLiteral("Zovuzor");
const QString settingsSection = QStringLiteral("Settings");

// The application object whose journal is brought up to date when the process ends without leaving the
// orderly way (the display went away: the window system library calls exit()).
App* s_journalOwner = nullptr;
} // namespace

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
    if (s_journalOwner == this)
        s_journalOwner = nullptr;
    // Ending without the exit path (a test, or the process going down) leaves the journal as it is.
    m_journal.reset();
    // The windows refer to the application object: they go first, the notes before the main window whose
    // menu holds their entries.
    m_exiting = true;
    m_screenWatch.reset();
    m_notes.clear();
    delete m_frmmain;
    m_frmmain = nullptr;
}

FrmMain& App::frmmain() {
    if (!m_frmmain)
        m_frmmain = new FrmMain(*this);
    return *m_frmmain;
}

bool App::startup(InstanceGuard& guard) {
    loadsettings(m_state, m_store);
    followLanguage();
    if (!guard.acquire()) {
        // Only a language of exactly 0 is English here: the message predates the settings dialog.
        prompts().message(appTitle, m_state.language == 0 ? QStringLiteral("Zovuzor is already running!")
                                                          : QStringLiteral("Zovuzor läuft bereits!"));
        return false;
    }
    // From here a signal ends the program the orderly way, once the notes are loaded.
    m_starting = true;
    installExitHooks();
    // The journal lives beside the file itself (a link's target), or beside the link while that is missing.
    m_journal = std::make_unique<JournalKeeper>(*this, m_store.filePath());
    std::optional<JournalKeeper::Recovery> recovery =
        m_journal->takeRecovery(m_store, Paplet::designHeightTw(), Paplet::designWidthTw());
    std::optional<journal::Contents> recovered;
    if (recovery && !recovery->forOtherStore)
        recovered = std::move(recovery->contents);
    else if (recovery)
        m_beside = m_journal->takeBesideNotes();
    m_journal->setStoredSettings(settingsTexts(m_state));
    m_journal->setStoredCount(m_state.notecount);

    if (m_store.wasDamaged() && !m_exitRequested)
        prompts().message(appTitle, damagedStoreText());
    if (!m_store.missingLinkTarget().isEmpty() && !m_exitRequested)
        prompts().message(appTitle, storetexts::linkMissing(m_store, m_state.german()));
    m_store.write(settingsSection, QStringLiteral("path"), programFolder());
    // "path" is on disk at once, like every other write of the store; a store that cannot be written is
    // reported by the first save. Not while a journal is brought back: it names the store as it is, and
    // the next save writes both.
    if (!recovered) {
        m_store.sync();
        m_journal->storeRewritten();
    }
    m_store.removeLeftovers();
    if (recovered) {
        applyRecoveredSettings(recovered->settings);
        m_recovered = std::move(recovered->notes);
    }
    m_state.wavedevs = wavedevices();
    loadnotes();
    frmmain();
    m_starting = false;
    s_journalOwner = this;
    static const bool atExitHooked = std::atexit(&App::flushJournalAtExit) == 0;
    Q_UNUSED(atExitHooked);
    // The notes brought back beside the store's are in the journal, which now names the store as it is.
    if (!m_beside.empty())
        m_journal->flush();
    if (m_exitRequested) {
        exitProgram();
        return true;
    }
    frmmain().startTrayWatch();
    m_journal->start();
    if (recovered)
        prompts().message(appTitle, recoveredText(recovered->saveFailed));
    if (!m_beside.empty())
        prompts().message(appTitle, storetexts::recoveredBeside(m_store, recovery->why, besideCaptions(),
                                                                m_state.german()));
    m_beside.clear();
    if (const QStringList copies = pendingnotice::take(m_store.filePath()); !copies.isEmpty())
        prompts().message(appTitle, storetexts::outsideCopies(copies, m_state.german()));
    return true;
}

// One line for each note brought back beside the store's: the start of its first line.
QStringList App::besideCaptions() const {
    constexpr int shown = 40;
    QStringList captions;
    for (const StoredNote& n : m_beside) {
        QString line = n.text.section(u'\n', 0, 0).trimmed();
        if (line.size() > shown)
            line = line.left(shown) + QStringLiteral("...");
        captions << (line.isEmpty() ? m_state.untitledtext : line);
    }
    return captions;
}

// Saves kept versions that another program had put in the store's place: "save all" says so at once.
void App::tellOutsideCopies() {
    if (const QStringList copies = m_store.takeOutsideCopies(); !copies.isEmpty())
        prompts().message(appTitle, storetexts::outsideCopies(copies, m_state.german()));
}

// On the way out nobody waits for a message box: a line on standard error, and the next start tells.
void App::keepOutsideCopiesForNextStart() {
    const QStringList copies = m_store.takeOutsideCopies();
    if (copies.isEmpty())
        return;
    std::fprintf(stderr, "%s\n", storetexts::outsideCopiesAtExit(copies).toLocal8Bit().constData());
    pendingnotice::add(m_store.filePath(), copies);
}

void App::applyRecoveredSettings(const journal::SettingsTexts& settings) {
    // Read back the way the store's own settings are: every conversion as at start-up. They stay in memory
    // only; the next save writes them.
    const int notecount = m_state.notecount;
    const int loadedcount = m_state.loadedcount;
    for (const auto& [key, text] : settings)
        m_store.write(settingsSection, key, text);
    loadsettings(m_state, m_store);
    m_state.notecount = notecount;
    m_state.loadedcount = loadedcount;
}

void App::installExitHooks() {
    if (m_exitSignals)
        return;
    m_exitSignals = std::make_unique<ExitSignals>();
    connect(m_exitSignals.get(), &ExitSignals::requested, this, &App::requestExit);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
#if QT_CONFIG(sessionmanager)
        connect(gui, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { requestExit(); });
#endif
        connect(gui, &QCoreApplication::aboutToQuit, this, &App::requestExit);
    }
}

void App::requestExit() {
    if (!m_starting) {
        exitProgram();
        return;
    }
    // Start-up has not finished: leaving now would save half the notes. Loading stops at the next note and
    // start-up then takes the exit path; a message box of start-up must not hold it up.
    m_exitRequested = true;
    if (QWidget* box = QApplication::activeModalWidget())
        box->close();
}

std::vector<App::NoteToLoad> App::notesToLoad() {
    auto stored = [this](int k) {
        return notestore::read(m_store, k, Paplet::designHeightTw(), Paplet::designWidthTw());
    };
    std::vector<NoteToLoad> list;
    if (m_recovered) {
        // What the journal brought back: notes it names by their section, and notes it holds whole.
        for (const journal::Note& n : *m_recovered)
            list.push_back(n.note ? NoteToLoad{*n.note, 0, false}
                                  : NoteToLoad{stored(n.storedAs), n.storedAs, true});
        m_recovered.reset();
        return list;
    }
    const notestore::Layout storedAt = notestore::layout(m_store);
    const int count = std::max(0, m_state.notecount);
    list.reserve(std::size_t(count));
    for (int i = 1; i <= count; ++i) {
        const int section = storedAt.section(i);
        list.push_back(NoteToLoad{stored(section), section, true});
    }
    // Notes a journal written for another store brought back: after the store's, not stored yet.
    for (const StoredNote& n : m_beside)
        list.push_back(NoteToLoad{n, 0, false});
    return list;
}

void App::loadnotes() {
    m_loadingNotes = true;
    std::vector<NoteToLoad> toLoad = notesToLoad();
    const int count = int(toLoad.size());
    m_state.notecount = count;
    m_notes.reset(count);
    QStringList unreadAlarms;
    // Asked of the window system once for all notes, not once a note.
    const QList<screenfit::Screen> screens = currentScreens();
    for (int i = 1; i <= count; ++i) {
        const NoteToLoad& next = toLoad[std::size_t(i - 1)];
        if (m_exitRequested) {
            // The program is asked to end: the notes not loaded yet are kept as they are, for the save on
            // the way out.
            m_unloaded[i] = next.note;
            if (m_journal)
                m_journal->setStoredNote(i, next.storedAs,
                                         next.asStored ? std::optional(next.note) : std::nullopt);
            continue;
        }
        const StoredNote& stored = next.note;
        // The main window comes first, so its icon and texts exist before any note window.
        Paplet* p = frmmain().makeNote(i, stored.visible);
        p->topme = stored.ontop;
        p->alarmdate = stored.date;
        p->alarmtime = stored.time;
        if (stored.alarmUnread) {
            p->alarmkept = true;
            p->keptdate = stored.dateText;
            p->kepttime = stored.timeText;
        }
        p->setText(stored.text);
        p->hasrung = stored.hasrung;
        p->ringearly = stored.ringearly;
        p->setLeftTw(stored.left);
        p->setTopTw(stored.top);
        p->setHeightTw(stored.height);
        p->ioldheight = stored.oldheight;
        p->setWidthTw(stored.width);
        rescueNote(*p, screens); // a note stored beyond today's screens comes up within reach

        if (stored.visible) {
            p->show();
            if (p->topme)
                settopmost(p);
        }
        if (stored.text.isEmpty()) {
            p->captstr = m_state.untitledtext;
            p->setcaption();
        }
        if (stored.alarmUnread)
            unreadAlarms << QStringLiteral("%1: %2 %3").arg(p->captstr, stored.dateText, stored.timeText);
        // What the store holds for this note, as a save would write it back (the window may round).
        if (m_journal)
            m_journal->setStoredNote(i, next.storedAs,
                                     next.asStored ? std::optional(storedForm(*p)) : std::nullopt);
        QCoreApplication::processEvents();
    }
    m_loadingNotes = false;
    if (!m_screenWatch)
        m_screenWatch = std::make_unique<ScreenWatch>([this] { return m_notes.live(); });
    if (m_state.notecount > 0)
        m_state.activenote = 1;
    frmmain().updateHideAll();
    if (!unreadAlarms.isEmpty() && !m_exitRequested)
        prompts().message(appTitle, storetexts::unreadAlarms(unreadAlarms, m_state.german()));
}

StoredNote App::storedForm(const Paplet& p) {
    StoredNote n;
    n.text = p.text();
    n.left = p.leftTw();
    n.top = p.topTw();
    n.height = p.heightTw();
    n.oldheight = p.ioldheight;
    n.width = p.widthTw();
    n.hasrung = p.hasrung;
    n.ringearly = p.ringearly;
    n.date = p.alarmdate;
    n.time = p.alarmtime;
    // An alarm that could not be read goes back as it was, unless the user has set or cleared it since.
    if (p.alarmkept && p.alarmdate.isNull() && p.alarmtime == QTime(0, 0)) {
        n.alarmUnread = true;
        n.dateText = p.keptdate;
        n.timeText = p.kepttime;
    }
    n.ontop = p.topme;
    n.visible = p.isVisible();
    return n;
}

std::optional<StoredNote> App::liveNote(int n) const {
    if (Paplet* p = m_notes.note(n))
        return p->deletedflag ? std::nullopt : std::optional(storedForm(*p));
    if (const auto u = m_unloaded.find(n); u != m_unloaded.end())
        return u->second;
    return std::nullopt;
}

void App::noteChanged() {
    if (m_journal)
        m_journal->changed();
}

void App::flushJournalAtExit() {
    // Runs inside exit(): only the journal is written (plain file calls), nothing that needs the display.
    App* app = s_journalOwner;
    if (app && !app->m_exiting && app->m_journal)
        app->m_journal->flush();
}

void App::savenotes() {
    // Also the sections an earlier save of this run wrote above today's count: they hold deleted notes.
    notestore::removeSections(m_store, std::max(m_state.loadedcount, m_state.notecount));
    int j = 0;
    for (int i = 1; i <= m_state.notecount; ++i) {
        if (const std::optional<StoredNote> n = liveNote(i))
            notestore::write(m_store, ++j, *n);
    }
}

bool App::saveStore() {
    savesettings(m_state, m_store, programFolder());
    savenotes();
    m_lastSaveFailed = !m_store.sync();
    if (m_lastSaveFailed)
        return false;
    if (m_journal)
        m_journal->saved();
    return true;
}

bool App::saveAll() {
    if (saveStore()) {
        tellOutsideCopies();
        return true;
    }
    if (m_journal)
        m_journal->flush();
    prompts().message(appTitle, saveFailedText());
    emit saveFailed(m_store.path());
    return false;
}

QString App::saveFailedText() const {
    return storetexts::saveFailed(m_store, m_state.german());
}

QString App::damagedStoreText() const {
    return storetexts::damaged(m_store, m_state.german());
}

QString App::recoveredText(bool saveHadFailed) const {
    return storetexts::recovered(m_store, saveHadFailed, m_state.german());
}

bool App::exitCommand() {
    if (m_exiting)
        return true;
    if (!saveStore()) {
        emit saveFailed(m_store.path());
        // The journal keeps the changes for the next start when it can be written.
        const bool kept = m_journal && m_journal->flush();
        QString outcome;
        if (kept)
            outcome = m_state.german()
                          ? QStringLiteral("Trotzdem beenden? Die Änderungen seit dem letzten "
                                           "Speichern bleiben erhalten und kommen beim nächsten "
                                           "Start von Zovuzor zurück.")
                          : QStringLiteral("Exit anyway? The changes since the last save are kept "
                                           "and come back the next time Zovuzor starts.");
        else
            outcome = m_state.german() ? QStringLiteral("Trotzdem beenden? Alle Änderungen seit dem letzten "
                                                        "Speichern gehen dann verloren.")
                                       : QStringLiteral("Exit anyway? Every change since the last save would "
                                                        "be lost.");
        if (prompts().askYesNo(appTitle, saveFailedText() + QStringLiteral("\n\n") + outcome) !=
            Prompts::Answer::Yes)
            return false;
        m_exitStatus = 1;
    }
    keepOutsideCopiesForNextStart();
    m_savedByExitCommand = true;
    exitProgram();
    return true;
}

void App::saveForUnload() {
    if (m_savedByExitCommand)
        return;
    if (!saveStore())
        leaveWithoutSaving();
    keepOutsideCopiesForNextStart();
}

void App::leaveWithoutSaving() {
    // On the way out nobody is asked anything: the session or whoever sent the signal does not wait for
    // an answer. The journal keeps the changes, and the next start brings them back and says so.
    m_exitStatus = 1;
    const bool kept = m_journal && m_journal->flush();
    emit saveFailed(m_store.path());
    const QString where = QDir::toNativeSeparators(m_store.path());
    const QString what =
        kept ? QStringLiteral("zovuzor: could not save the notes to %1; the changes are kept in %2 and come "
                              "back at the next start")
                   .arg(where, QDir::toNativeSeparators(m_journal->path()))
             : QStringLiteral("zovuzor: could not save the notes to %1; the changes since the last save are "
                              "lost")
                   .arg(where);
    std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
}

void App::exitProgram() {
    if (m_exiting)
        return;
    if (m_starting) {
        requestExit();
        return;
    }
    frmmain().unload();
    m_exiting = true;
    if (m_journal)
        m_journal->stop();
    // Nothing more happens in the windows that are left: no alarm comes up while the program ends.
    for (Paplet* p : m_notes.windows())
        if (p && p->Timer1)
            p->Timer1->stop();
    QCoreApplication::exit(m_exitStatus);
}

void App::restoreOnTopNotes() {
    for (Paplet* p : m_notes.live())
        if (p->topme && p->isVisible())
            settopmost(p);
}

void App::languageApplied() {
    frmmain().followLanguage();
}
