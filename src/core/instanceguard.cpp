#include "instanceguard.h"

#include "privatefiles.h"
#include "settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
std::unique_ptr<QLockFile> lockAt(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    // Only a running process holds the lock; a lock whose process is gone is taken over at once,
    // however young it is.
    lock->setStaleLockTime(0);
    return lock;
}

// A name the file system takes whatever the machine is called.
QString machineName() {
    QString name = QSysInfo::machineHostName();
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'.')
            c = u'_';
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}
} // namespace

InstanceGuard::InstanceGuard() : InstanceGuard(defaultLockPaths(), fallbackLockPath()) {}

InstanceGuard::InstanceGuard(const QString& lockPath) : InstanceGuard(QStringList{lockPath}) {}

InstanceGuard::InstanceGuard(const QStringList& lockPaths, const QString& fallback) {
    for (const QString& path : lockPaths)
        m_locks.push_back(lockAt(path));
    if (!fallback.isEmpty())
        m_fallback = lockAt(fallback);
}

InstanceGuard::~InstanceGuard() = default;

InstanceGuard::Outcome InstanceGuard::tryOne(QLockFile& lock) {
    if (lock.isLocked())
        return Outcome::Held;
    const QString folder = QFileInfo(lock.fileName()).absolutePath();
    if (!QFileInfo::exists(folder))
        privatefiles::makeFolder(folder);
    if (lock.tryLock(0))
        return Outcome::Held;
    // Only a lock held by another live process means another instance. A folder where no lock can be
    // made says nothing about other instances.
    return lock.error() == QLockFile::LockFailedError ? Outcome::HeldByOther : Outcome::NotMade;
}

bool InstanceGuard::acquire() {
    if (m_held)
        return true;
    bool any = false;
    for (auto& lock : m_locks) {
        const Outcome o = tryOne(*lock);
        if (o == Outcome::HeldByOther) {
            release();
            return false;
        }
        any = any || o == Outcome::Held;
    }
    if (!any && m_fallback) {
        const Outcome o = tryOne(*m_fallback);
        if (o == Outcome::HeldByOther)
            return false;
    }
    // Where no lock at all can be made the program still starts: refusing would lose more than two
    // instances, which the store's check for outside changes catches.
    m_held = true;
    return true;
}

void InstanceGuard::release() {
    for (auto& lock : m_locks)
        lock->unlock();
    if (m_fallback)
        m_fallback->unlock();
    m_held = false;
}

QStringList InstanceGuard::defaultLockPaths() {
    QStringList paths;
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        paths << QDir(runtime).filePath(QStringLiteral("zovuzor.lock"));
#endif
    paths << QFileInfo(SettingsStore::defaultPath())
                 .absoluteDir()
                 .filePath(QStringLiteral("zovuzor-%1.lock").arg(machineName()));
    return paths;
}

QString InstanceGuard::fallbackLockPath() {
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME", QStringLiteral("user"));
#endif
    return QDir(QDir::tempPath()).filePath(QStringLiteral("zovuzor-%1.lock").arg(user));
}
