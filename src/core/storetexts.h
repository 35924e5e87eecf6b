#pragma once

#include <QString>
#include <QStringList>

class SettingsStore;

// The messages about the store, in English or German.
namespace storetexts {
// A save did not reach the disk: where, why, and that nothing was lost.
QString saveFailed(const SettingsStore& store, bool german);
// The store was found damaged (or could not be read) at start: which copies exist.
QString damaged(const SettingsStore& store, bool german);
// Alarms whose stored date or time could not be read; each entry of `notes` names one note and its texts.
QString unreadAlarms(const QStringList& notes, bool german);
// A journal brought back changes that had not been saved (after a save that failed on the way out, or
// none at all).
QString recovered(const SettingsStore& store, bool saveHadFailed, bool german);
// The store's name is a link whose target is not there (said at start).
QString linkMissing(const SettingsStore& store, bool german);
// Saves kept the versions another program had put in the store's place as these copies.
QString outsideCopies(const QStringList& copies, bool german);
// The same, as the line on standard error on the way out.
QString outsideCopiesAtExit(const QStringList& copies);
// A recovery journal written for a store other than the one there now brought back notes beside the
// store's: why it did not match, and the notes (one line each).
enum class JournalWasFor { UnreadableStore, MissingStore, OtherStore };
QString recoveredBeside(const SettingsStore& store, JournalWasFor why, const QStringList& notes, bool german);
} // namespace storetexts
