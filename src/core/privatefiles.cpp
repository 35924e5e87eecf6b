/*
 * Creates private folders and writes private files so that a crash leaves either the old file or
 * the whole new one. On Unix, copyFile and replaceWith both go through writeTemp, which writes
 * "<target>.saving" with mode 0600 and flushes it to the disk. copyFile then gives that file the
 * target's name as a second link, which fails when the target exists, while replaceWith renames it
 * over the target. Both then sync the folder so that the new name itself reaches the disk.
 * Elsewhere QFile and QSaveFile do the same job, with the permissions set afterwards.
 */
#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace privatefiles {

bool makeFolder(const QString& folder) {
    QStringList missing;
    // Walks up from the absolute path and collects every level that does not exist, outermost
    // first, so that only folders this call creates get their mode changed; at the root a path is
    // its own parent, and the loop stops there.
    for (QString p = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).absolutePath();
        if (parent == p)
            break;
        p = parent;
    }
    // Nothing was missing: the result is true only when the existing path is a folder, so a plain
    // file with that name gives false.
    if (missing.isEmpty())
        return QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        return false;
    for (const QString& m : missing)
        QFile::setPermissions(m, folderPermissions);
    return true;
}

#ifdef Q_OS_UNIX
namespace {
// Owns a descriptor and closes it when it leaves scope; close() gives up ownership first, so the
// destructor never closes it twice, and reports the result of close, which can carry a delayed
// write error.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
    bool close() {
        const int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

// Writes what `fill` writes to the new private file `temp`, flushed to the disk; removed again on failure.
template <typename Fill> bool writeTemp(const QByteArray& temp, Fill fill) {
    ::unlink(temp.constData());
    Fd out;
    // O_EXCL makes the open fail when something appears at the temporary name after the unlink,
    // instead of writing through it.
    out.fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0)
        return false;
    // The mode given to open is cut by the umask, so fchmod sets exactly 0600; any failed step
    // removes the half-written file.
    if (::fchmod(out.fd, 0600) != 0 || !fill(out.fd) || ::fsync(out.fd) != 0 || !out.close()) {
        ::unlink(temp.constData());
        return false;
    }
    return true;
}
} // namespace

bool copyFile(const QString& from, const QString& to) {
    const QByteArray target = QFile::encodeName(to);
    const QByteArray temp = target + ".saving";
    Fd in;
    in.fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        return false;
    const bool written = writeTemp(temp, [&](int out) {
        QByteArray buffer(1 << 20, Qt::Uninitialized);
        while (true) {
            const ssize_t n = ::read(in.fd, buffer.data(), size_t(buffer.size()));
            // A read cut short by a signal is retried, not treated as an error.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            if (n == 0)
                return true;
            if (!writeAll(out, buffer.constData(), n))
                return false;
        }
    });
    if (!written)
        return false;
    // A second name, not a rename: a copy that appeared meanwhile is never overwritten.
    const bool named = ::link(temp.constData(), target.constData()) == 0;
    ::unlink(temp.constData());
    if (named)
        syncFolder(QFileInfo(to).absolutePath());
    return named;
}

bool replaceWith(const QString& path, const QByteArray& bytes) {
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".saving";
    if (!writeTemp(temp, [&](int out) { return writeAll(out, bytes.constData(), bytes.size()); }))
        return false;
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop advances past what was written and
        // retries the rest.
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write of zero bytes would loop forever; it is reported as EIO so that callers reading
        // errno get a reason.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#else
bool copyFile(const QString& from, const QString& to) {
    const QString temp = to + QStringLiteral(".saving");
    QFile::remove(temp);
    // An existing target gives false, as the link does on Unix.
    if (QFileInfo::exists(to) || !QFile::copy(from, temp))
        return false;
    QFile::setPermissions(temp, filePermissions);
    if (!QFile::rename(temp, to)) {
        QFile::remove(temp);
        return false;
    }
    return true;
}

bool replaceWith(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(filePermissions);
    if (out.write(bytes) != bytes.size()) {
        // cancelWriting followed by commit throws the temporary file away and leaves the old file
        // untouched.
        out.cancelWriting();
        out.commit();
        return false;
    }
    return out.commit();
}
#endif

} // namespace privatefiles
