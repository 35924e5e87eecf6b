#include "testsupport.h"

#include "core/instanceguard.h"
#include "core/settingsstore.h"

#include <QProcess>
#include <QSysInfo>
#include <sys/stat.h>

namespace {
// Starts this test program as another instance that takes the lock and holds it until killed.
bool startHolder(QProcess& child, const QString& lockPath) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZOVUZOR_CHILD_LOCK", lockPath);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childHoldsLock")});
    if (!child.waitForStarted(30000))
        return false;
    QByteArray out;
    QDeadlineTimer deadline(30000);
    while (!out.contains("HOLDING") && !deadline.hasExpired()) {
        if (child.state() != QProcess::Running)
            return false;
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    return out.contains("HOLDING");
}
} // namespace

class TestCoreInstance : public QObject {
    Q_OBJECT
private slots:
    // The lock is the machine's own: in the runtime folder, and in the store's folder under the machine's
    // name. A lock another machine left in a shared home (in the place earlier versions used, or under its
    // own name) never keeps the program from starting, and the folder the program makes is private.
    void lockIsPerMachine() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/paplt32");
        const QStringList paths = InstanceGuard::defaultLockPaths();
        QCOMPARE(paths.size(), 2);
        QCOMPARE(paths[0], runtime + QStringLiteral("/zovuzor.lock"));
        QVERIFY(paths[1].startsWith(folder + QStringLiteral("/zovuzor-")));
        QVERIFY(paths[1].contains(QSysInfo::machineHostName()));

        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QDir().mkpath(folder));
        QFile::setPermissions(folder,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // locks of a live process on another machine
        for (const QString& name :
             {QStringLiteral("zovuzor.lock"), QStringLiteral("zovuzor-otherhost.lock")}) {
            QFile other(folder + u'/' + name);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("1\nzovuzor\notherhost\n");
        }
        {
            InstanceGuard guard;
            QVERIFY(guard.acquire());
            QVERIFY(QFileInfo::exists(paths[0]));
            QVERIFY(QFileInfo::exists(paths[1]));
            QVERIFY(!InstanceGuard().acquire());
        }
        QDir(folder).removeRecursively();
        InstanceGuard fresh;
        QVERIFY(fresh.acquire());
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    // Where the store's folder cannot take a lock (and there is no runtime folder), the guard still works:
    // its lock goes to the temporary folder, named after the user.
    void unwritableFolderKeepsTheGuard() {
        QVERIFY(InstanceGuard::fallbackLockPath().startsWith(QDir::tempPath() + QStringLiteral("/zovuzor-")));
        QTemporaryDir dir;
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly)); // a file where the folder should be
        const QStringList blocked{dir.filePath(QStringLiteral("plain/zovuzor-here.lock"))};
        const QString fallback = dir.filePath(QStringLiteral("tmp/zovuzor-1000.lock"));
        InstanceGuard first(blocked, fallback);
        QVERIFY(first.acquire());
        QVERIFY(QFileInfo::exists(fallback));
        QVERIFY(!InstanceGuard(blocked, fallback).acquire());
        first.release();
        QVERIFY(InstanceGuard(blocked, fallback).acquire());
    }

    void secondInstanceIsRefusedAndCrashedOneTakenOver() {
        QTemporaryDir dir;
        const QString lock = dir.filePath(QStringLiteral("zovuzor.lock"));
        QProcess holder;
        QVERIFY(startHolder(holder, lock));
        {
            InstanceGuard second(lock);
            QVERIFY(!second.acquire());
        }
        // The first instance dies without cleaning up: its lock file stays behind with a dead PID.
        holder.kill();
        QVERIFY(holder.waitForFinished(30000));
        QVERIFY(QFileInfo::exists(lock));
        InstanceGuard next(lock);
        QVERIFY(next.acquire());
        // and while this one holds it, yet another is refused
        QVERIFY(!InstanceGuard(lock).acquire());
    }

    void childHoldsLock() {
        const QString lock = qEnvironmentVariable("ZOVUZOR_CHILD_LOCK");
        if (lock.isEmpty())
            QSKIP("runs as the other instance of secondInstanceIsRefusedAndCrashedOneTakenOver");
        InstanceGuard guard(lock);
        QVERIFY(guard.acquire());
        QTextStream(stdout) << "HOLDING" << Qt::endl;
        QThread::sleep(120); // until the parent kills this process
    }
};

ZOVUZOR_TEST_MAIN(TestCoreInstance)
#include "tst_core_instance.moc"
