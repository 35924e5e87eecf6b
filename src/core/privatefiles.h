#pragma once

#include <QFileDevice>
#include <QString>

// The notes, their daily copies and the recovery journal are the user's alone: files 0600 in folders 0700,
// written so that a crash or a power cut leaves the old file or the new one.
namespace privatefiles {

constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions folderPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates `folder` and every missing parent, each private. True when the folder exists afterwards.
bool makeFolder(const QString& folder);

// Copies the file `from` to a new private file `to` (never over an existing one): written beside it as
// "<to>.saving", flushed to the disk, and only then given its name. False when no copy was made.
bool copyFile(const QString& from, const QString& to);
// Writes `bytes` as the private file `path`, replacing it atomically: the old file or the new one, flushed.
bool replaceWith(const QString& path, const QByteArray& bytes);

#ifdef Q_OS_UNIX
// Writes all `size` bytes to `fd`, going on after interruptions; false (errno set) when that fails.
bool writeAll(int fd, const char* data, qsizetype size);
// A rename into `folder`, or a removal from it, reaches the disk only with the folder itself.
void syncFolder(const QString& folder);
#endif

} // namespace privatefiles
