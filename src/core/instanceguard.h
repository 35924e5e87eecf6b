#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLockFile;

// One running instance per user and machine. The lock lives in the user's runtime folder
// ($XDG_RUNTIME_DIR, which is the machine's own) and, named after the machine, in the store's folder (for
// a start without a runtime folder); where neither can be made, in the system's temporary folder under
// the user's id. A home shared between machines thus never holds one machine's lock against another, a
// lock left behind by a crashed instance is taken over, and a folder that cannot be written never turns
// the guard off.
class InstanceGuard {
public:
    InstanceGuard();
    // Exactly the given lock files (tests).
    explicit InstanceGuard(const QString& lockPath);
    // The given lock files, and `fallback` when none of them can be made.
    explicit InstanceGuard(const QStringList& lockPaths, const QString& fallback = QString());
    ~InstanceGuard();
    // True when this process now holds the lock; false when another instance of this user runs here.
    bool acquire();
    // Lets the lock go now (another instance may start).
    void release();
    // The lock files tried, in order; the last one only when none of the others could be made.
    static QStringList defaultLockPaths();
    static QString fallbackLockPath();

private:
    enum class Outcome { Held, HeldByOther, NotMade };
    Outcome tryOne(QLockFile& lock);

    std::vector<std::unique_ptr<QLockFile>> m_locks;
    std::unique_ptr<QLockFile> m_fallback;
    bool m_held = false;
};
