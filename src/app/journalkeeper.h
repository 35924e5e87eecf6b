#pragma once

#include "core/journal.h"
#include "core/storetexts.h"

#include <QObject>
#include <memory>
#include <optional>
#include <vector>

class App;
class QTimer;
class SettingsStore;

// Keeps the recovery journal beside the store up to date while the program runs. It knows what the store
// on disk holds (the settings, and for each note the section it is stored in and its stored form), and a
// short while after the user did anything it writes the notes and settings that differ from that, so
// that a kill, a power cut or the loss of the display costs at most that while of typing. A save that
// reaches the disk makes the journal unnecessary and removes it.
class JournalKeeper : public QObject {
    Q_OBJECT
public:
    // How long after the first of a burst of changes the journal is written.
    static constexpr int delayMs = 1500;

    JournalKeeper(App& app, const QString& storePath);
    ~JournalKeeper() override;

    QString path() const { return m_file.path(); }
    journal::File& file() { return m_file; }

    // What a journal left by the last run brings back.
    struct Recovery {
        journal::Contents contents;
        // Written for another store than the one there now (it could not be read then, was not there, or
        // has been changed since): none of it is applied, but its notes that the store does not hold as
        // they are come back beside the store's notes (besideNotes()).
        bool forOtherStore = false;
        storetexts::JournalWasFor why = storetexts::JournalWasFor::OtherStore;
    };
    // Start-up, before anything writes the store: the journal, when there is one. One written for another
    // store that holds nothing the store lacks is removed; one that cannot be read is set aside.
    std::optional<Recovery> takeRecovery(const SettingsStore& store, double defaultHeight,
                                         double defaultWidth);
    // The notes a journal written for another store brings back, until start-up takes them.
    std::vector<StoredNote> takeBesideNotes() { return std::exchange(m_beside, {}); }
    // The store file may have been rewritten: it is identified afresh.
    void storeRewritten();

    // What the store holds: its settings, its number of notes, and for note number n the section it is
    // stored in and its stored form (none: the store does not hold the note as it is now).
    void setStoredSettings(const journal::SettingsTexts& settings);
    void setStoredCount(int count);
    void setStoredNote(int n, int storedAs, std::optional<StoredNote> form);
    // After a save that reached the disk: the store holds every live note, numbered densely, and the
    // settings as they are; the journal goes.
    void saved();

    // From now on every user action (a key, a click, a window moved, shown or hidden) is followed by a look
    // for changes.
    void start();
    void stop();
    // Something may have changed: look within delayMs.
    void changed();
    // Brings the journal up to date now: written when the notes or settings differ from the store (or the
    // last save failed), removed when they do not. True when the journal on disk is current.
    bool flush();
    // How many times the journal was written (for tests and measurements).
    int writes() const { return m_writes; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    struct Stored {
        int storedAs = 0;
        std::optional<StoredNote> form;
    };
    // The journal as it would be now; `matchesStore` tells whether it holds nothing the store lacks.
    journal::Contents contents(bool* matchesStore) const;
    QByteArray currentStoreId() const;

    App& m_app;
    QString m_storePath;
    journal::File m_file;
    QByteArray m_storeId;
    journal::SettingsTexts m_storedSettings;
    int m_storedCount = 0;
    std::vector<Stored> m_stored; // by note number
    // What the journal file holds now (none: no journal).
    std::optional<journal::Contents> m_onDisk;
    bool m_onDiskKnown = false;
    QTimer* m_timer = nullptr;
    bool m_watching = false;
    int m_writes = 0;
    std::vector<StoredNote> m_beside;
};
