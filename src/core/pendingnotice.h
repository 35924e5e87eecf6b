#pragma once

#include <QString>
#include <QStringList>

// What the program had to tell the user on its way out, where no message box may hold it up: kept in a
// private file beside the store ("<file>.message", the paths of the outside copies a save kept, one a
// line) and shown at the next start.
namespace pendingnotice {
QString pathFor(const QString& storeFile);
// Adds the copies to what the next start tells. False when that could not be written.
bool add(const QString& storeFile, const QStringList& copies);
// What an earlier run left to tell (copies that are gone since are left out); the file goes.
QStringList take(const QString& storeFile);
} // namespace pendingnotice
