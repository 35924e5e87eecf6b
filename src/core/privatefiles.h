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

#ifdef Q_OS_UNIX
// Writes all `size` bytes to `fd`, going on after interruptions; false (errno set) when that fails.
bool writeAll(int fd, const char* data, qsizetype size);
// A rename into `folder`, or a removal from it, reaches the disk only with the folder itself.
void syncFolder(const QString& folder);
#endif

} // namespace privatefiles
