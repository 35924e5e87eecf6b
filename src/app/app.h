#pragma once

#include "core/appstate.h"
#include "core/journal.h"
#include "core/seams.h"
#include "core/settingsstore.h"
#include "note/notes.h"
#include "qttranslation.h"
#include "tray/trayowner.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ExitSignals;
class FrmMain;
class InstanceGuard;
class JournalKeeper;
class Paplet;
class ScreenWatch;

// Stand-ins for the outside world; a null member means the real one.
struct AppSeams {
    Clock* clock = nullptr;
    Prompts* prompts = nullptr;
    SoundOutput* sound = nullptr;
};

// The application object: the shared state record, the note windows, the store and the seams. Each window
// sees only the narrow view of it that it gets at construction (AppHost, SettingsHost, TrayOwner). A test
// builds a fresh one with a temporary store, a fake clock, scripted prompts and a recording sound output.
class App : public QObject, public TrayOwner {
    Q_OBJECT
public:
    using Seams = AppSeams;
    explicit App(SettingsStore& store, Seams seams = {}, QObject* parent = nullptr);
    ~App() override;

    AppState& state() override { return m_state; }
    const AppState& state() const { return m_state; }
    Notes& notes() override { return m_notes; }
    SettingsStore& store() { return m_store; }
    Clock& clock() override { return *m_clock; }
    Prompts& prompts() override { return *m_prompts; }
    SoundOutput& sound() override { return *m_sound; }

    // The hidden main window, created (and its load steps run) on first use.
    FrmMain& frmmain();
    bool frmmainLoaded() const { return m_frmmain != nullptr; }

    // Start-up in order: settings, single-instance test, "path", wave devices, notes, main window. A journal
    // left by a run that did not save brings its changes back into the notes (the user is told once).
    // False when another instance runs: the message was shown and nothing was written.
    bool startup(InstanceGuard& guard);
    // Restores every stored note into its window and note-list entry.
    void loadnotes();
    // Writes the live notes densely renumbered (not synced).
    void savenotes();
    // savesettings, savenotes, then the file; tells the user once when the file could not be written.
    bool saveAll() override;
    // The orderly way out (exit command, session end, SIGTERM/SIGINT/SIGHUP): unload the main window
    // (save, remove the icon) and end the event loop. A save that fails on the way out asks nothing: the
    // journal keeps the changes for the next start and the program ends with status 1.
    void exitProgram() override;
    // Restores every visible on-top note to the topmost band, by ascending note number (after a dialog).
    void restoreOnTopNotes() override;
    // Qt's own texts (message box buttons, text box menus) follow state().language; start-up and the
    // settings dialog's language list call it.
    void followLanguage() override { m_qtTranslation.follow(m_state.language); }
    void languageApplied() override;

    // The exit command: saves first; when that fails the user decides whether to leave anyway (nothing in
    // memory is lost while the program keeps running). False when the user chose to stay.
    bool exitCommand() override;
    // Called by the main window's unload steps: saves settings and notes unless the exit command has just
    // done so.
    void saveForUnload() override;
    // True while loadnotes runs: it lets window events run between notes, but saving or leaving half-way
    // would drop the notes not loaded yet.
    bool loadingNotes() const override { return m_loadingNotes; }
    // True once the program is on its way out: windows closing now run none of their own handling.
    bool exiting() const { return m_exiting; }
    // The program's exit status: 1 when the last save on the way out did not reach the disk.
    int exitStatus() const { return m_exitStatus; }
    // Session end, aboutToQuit and (Linux) SIGTERM, SIGINT and SIGHUP take the exit path. Start-up
    // installs them before the first note loads; a test may too.
    void installExitHooks();
    // A request to end from outside (a signal, the session). During start-up it waits until the notes are
    // loaded (loading stops early; the notes not loaded yet are saved as they were stored).
    void requestExit();

    // A note or setting may have changed: the recovery journal catches up shortly.
    void noteChanged() override;
    // The recovery journal, once start-up has begun keeping it.
    JournalKeeper* journalKeeper() const { return m_journal.get(); }
    // Note n as a save would store it now; none for a deleted note or an unused number.
    std::optional<StoredNote> liveNote(int n) const;
    static StoredNote storedForm(const Paplet& p);
    // The last save did not reach the disk.
    bool lastSaveFailed() const { return m_lastSaveFailed; }

    // The message shown once when a save did not reach the disk / when the store was found damaged / when
    // a journal brought back changes that had not been saved.
    QString saveFailedText() const;
    QString damagedStoreText() const;
    QString recoveredText(bool saveHadFailed) const;

signals:
    void saveFailed(const QString& path);

private:
    // Settings, notes and the file; false when the file could not be written. Asks nothing.
    bool saveStore();
    // A note to be loaded: its stored form, the section that holds it, and whether the store holds it as
    // it is (a note brought back by the journal may differ).
    struct NoteToLoad {
        StoredNote note;
        int storedAs = 0;
        bool asStored = true;
    };
    std::vector<NoteToLoad> notesToLoad();
    void applyRecoveredSettings(const journal::SettingsTexts& settings);
    void leaveWithoutSaving();
    QStringList besideCaptions() const;
    void tellOutsideCopies();
    void keepOutsideCopiesForNextStart();
    static void flushJournalAtExit();

    AppState m_state;
    // The note windows; they go before the main window whose menu holds their entries.
    Notes m_notes;
    SettingsStore& m_store;
    std::unique_ptr<Clock> m_ownClock;
    std::unique_ptr<Prompts> m_ownPrompts;
    std::unique_ptr<SoundOutput> m_ownSound;
    Clock* m_clock;
    Prompts* m_prompts;
    SoundOutput* m_sound;
    FrmMain* m_frmmain = nullptr;
    bool m_exiting = false;
    bool m_savedByExitCommand = false;
    bool m_loadingNotes = false;
    bool m_starting = false;
    bool m_exitRequested = false;
    bool m_lastSaveFailed = false;
    int m_exitStatus = 0;
    std::unique_ptr<ExitSignals> m_exitSignals;
    QtTranslation m_qtTranslation;
    std::unique_ptr<JournalKeeper> m_journal;
    // The notes the journal brought back, until loadnotes takes them.
    std::optional<std::vector<journal::Note>> m_recovered;
    // The notes a journal written for another store brought back beside the store's, until start-up ends.
    std::vector<StoredNote> m_beside;
    // Notes that got no window because the program was asked to end while loading, by note number.
    std::map<int, StoredNote> m_unloaded;
    // Keeps the notes within reach while screens change, once they are loaded.
    std::unique_ptr<ScreenWatch> m_screenWatch;
};
