#pragma once

#include "notestore.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The recovery journal: what changed since the store was last written, kept in a private file beside the
// store (paplt32.ini.journal) so that a kill, a power cut or the loss of the display costs at most the
// last moments of typing. It names the store it applies to by a digest of the store's bytes: a journal
// whose store has been written since (or replaced) is stale and never applied.
//
// The file: 8 bytes "ZVZJRNL\n", then a QDataStream (Qt 6.0 format) with the format version, the store's
// digest, a flag for "the last save on the way out failed", every setting as the store's text, and the
// live notes in order, each either a reference to the stored section it still equals or the whole note;
// last a SHA-256 of everything before it. It is written to a new file, flushed to the disk and renamed
// over the old one, so the journal on disk is always the old one or the new one.
namespace journal {

using SettingsTexts = QList<QPair<QString, QString>>;

struct Note {
    // The stored section this note equals (1, 2, ...), when `note` is empty; otherwise unused.
    int storedAs = 0;
    // The whole note, when it differs from what the store holds (or the store does not hold it).
    std::optional<StoredNote> note;
};

struct Contents {
    QByteArray storeId;      // digest of the store file it applies to
    bool saveFailed = false; // the program ended with a save that did not reach the store
    SettingsTexts settings;  // every setting, as written to section "Settings" (without "path", "Total")
    std::vector<Note> notes; // the live notes, in note-number order
};

bool sameNote(const StoredNote& a, const StoredNote& b);
bool operator==(const Note& a, const Note& b);
bool operator==(const Contents& a, const Contents& b);

// Identifies the store file's content: a digest of its bytes, or a fixed mark while it does not exist (also
// for an empty path), and another one while it cannot be read.
QByteArray storeId(const QString& storePath);
QByteArray unreadableStoreId();

// Where the journal of a store lives.
QString pathFor(const QString& storePath);

QByteArray encode(const Contents& c);
// Nullopt when the bytes are not a whole, intact journal of this format.
std::optional<Contents> decode(const QByteArray& bytes);

// The steps of writing a journal, in order; a test can stop the writer before any of them, as a kill would.
enum class Step { Open, Write, Sync, Close, Rename, SyncFolder };

class File {
public:
    explicit File(const QString& storePath);
    QString path() const { return m_path; }

    // What the journal file holds; nullopt when there is none or it is not intact.
    std::optional<Contents> read() const;
    bool exists() const;
    // Atomically replaces the journal, flushed to the disk. False when it could not be written (the old
    // one, if any, is still there).
    bool write(const Contents& c);
    // Removes the journal (and a leftover of a write that was cut short). True when none is left.
    bool remove();
    // Removes what a write that was cut short may have left (never the journal itself).
    void removeLeftover();
    // Keeps a journal that cannot be read beside it as "<journal>.bad", out of the way of the next one.
    void setAside();

    // Test seam: called before each step; the writer writes in pieces of `chunk` bytes.
    std::function<void(Step)> beforeStep;
    qsizetype chunk = 1 << 20;

private:
    void step(Step s) {
        if (beforeStep)
            beforeStep(s);
    }
    QString m_path;
};

} // namespace journal
