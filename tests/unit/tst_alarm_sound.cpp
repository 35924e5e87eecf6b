#include "testsupport.h"

#include "platform/soundoutput.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QtEndian>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool hasAudioOutput() {
    return !QMediaDevices::audioOutputs().isEmpty();
}

} // namespace

class TestAlarmSound : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(bytes);
        return f.fileName();
    }

private slots:
    void bundledChimeIsASmallMonoPcmWaveEndingInSilence() {
        QFile f(QStringLiteral(":/sounds/alarm.wav"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        QVERIFY(b.size() < 100 * 1024);
        QCOMPARE(b.left(4), QByteArray("RIFF"));
        QCOMPARE(b.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 20), quint16(1));  // PCM
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 22), quint16(1));  // mono
        QCOMPARE(qFromLittleEndian<quint16>(b.constData() + 34), quint16(16)); // 16 bit
        const quint32 rate = qFromLittleEndian<quint32>(b.constData() + 24);
        QCOMPARE(b.mid(36, 4), QByteArray("data"));
        const quint32 bytes = qFromLittleEndian<quint32>(b.constData() + 40);
        QCOMPARE(qsizetype(44 + bytes), b.size());
        const double seconds = bytes / 2.0 / rate;
        QVERIFY2(seconds > 0.6 && seconds < 1.6, qPrintable(QString::number(seconds)));
        // QSoundEffect cuts off roughly the last 75 ms of a sound played once: that part must be silent.
        const int tail = int(rate * 0.1);
        const auto* samples = reinterpret_cast<const qint16*>(b.constData() + 44);
        const int n = int(bytes / 2);
        int loudest = 0;
        for (int i = n - tail; i < n; ++i)
            loudest = std::max(loudest, std::abs(int(qFromLittleEndian(samples[i]))));
        QCOMPARE(loudest, 0);
        // ... and the rest is not.
        int peak = 0;
        for (int i = 0; i < n - tail; ++i)
            peak = std::max(peak, std::abs(int(qFromLittleEndian(samples[i]))));
        QVERIFY(peak > 8000);
    }

    void playableFileIsPlayedOnceOrLooped_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("once") << false;
        QTest::newRow("loop") << true;
    }
    void playableFileIsPlayedOnceOrLooped() {
        QFETCH(bool, loop);
        const QString path = write(QStringLiteral("good.wav"), waveFile(11025));
        SystemSound sound;
        QSignalSpy fellBack(&sound, &SystemSound::fellBackToDefault);
        sound.play(path, loop);
        QCOMPARE(sound.source(), QUrl::fromLocalFile(path));
        QCOMPARE(sound.loopCount(), loop ? int(QSoundEffect::Infinite) : 1);
        QTRY_COMPARE(sound.status(), QSoundEffect::Ready);
        QVERIFY(!sound.usingDefaultSound());
        QCOMPARE(fellBack.count(), 0);
        if (hasAudioOutput())
            QVERIFY(sound.isPlaying());
        sound.stop();
        QVERIFY(!sound.isPlaying());
        QCOMPARE(sound.source(), QUrl());
    }

    // Whatever is wrong with the chosen file, the default chime rings instead, looped like the file would
    // have been. The file is refused before QSoundEffect sees it, so play() falls back at once: nothing
    // broken ever reaches the shared loader (a sample without sound, looped, would spin the UI thread).
    void unplayableFileFallsBackToTheDefaultSound_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("loop");
        QTest::newRow("none") << QStringLiteral("none") << true;
        QTest::newRow("empty setting") << QString() << false;
        QTest::newRow("missing") << QStringLiteral("missing.wav") << true;
        QTest::newRow("not a wave") << QStringLiteral("text.wav") << false;
        QTest::newRow("truncated") << QStringLiteral("truncated.wav") << true;
        QTest::newRow("truncated once") << QStringLiteral("truncated.wav") << false;
        QTest::newRow("folder") << QStringLiteral("folder.wav") << false;
        QTest::newRow("header only, repeated") << QStringLiteral("silent.wav") << true;
        QTest::newRow("header only, once") << QStringLiteral("silent.wav") << false;
        QTest::newRow("float samples") << QStringLiteral("float.wav") << true;
    }
    void unplayableFileFallsBackToTheDefaultSound() {
        QFETCH(QString, file);
        QFETCH(bool, loop);
        write(QStringLiteral("text.wav"), "just some text, not a wave file\n");
        write(QStringLiteral("truncated.wav"), waveFile(200, 44100));
        write(QStringLiteral("silent.wav"), waveFile(0));
        write(QStringLiteral("float.wav"), waveFile(2205, -1, 32, 3));
        QDir(m_dir.path()).mkdir(QStringLiteral("folder.wav"));
        const QString path = file.endsWith(u".wav") ? m_dir.filePath(file) : file;

        SystemSound sound;
        QSignalSpy fellBack(&sound, &SystemSound::fellBackToDefault);
        sound.play(path, loop);
        QVERIFY(sound.usingDefaultSound());
        QCOMPARE(fellBack.count(), 1);
        QCOMPARE(sound.source(), QUrl(SystemSound::defaultSound));
        QCOMPARE(sound.loopCount(), loop ? int(QSoundEffect::Infinite) : 1);
        QTRY_COMPARE(sound.status(), QSoundEffect::Ready);
        if (hasAudioOutput())
            QVERIFY(sound.isPlaying());
        sound.stop();
        QVERIFY(!sound.isPlaying());
    }

    // Stopping before the file has loaded must not let it (or the default sound) start later on.
    void stopWhileLoadingStaysSilent() {
        const QString path = write(QStringLiteral("long.wav"), waveFile(22050 * 5));
        SystemSound sound;
        QSignalSpy fellBack(&sound, &SystemSound::fellBackToDefault);
        sound.play(path, true);
        // Nearly always still loading here; QSoundEffect's loader thread may have been quicker than this
        // thread on a busy machine, and then the sound must stay silent all the same.
        sound.stop();
        QTest::qWait(300);
        QCOMPARE(fellBack.count(), 0);
        QCOMPARE(sound.source(), QUrl());
        QVERIFY(!sound.isPlaying());
    }

    // The alarm window starts the sound again each time it is activated: the new start replaces the old.
    void playingAgainReplacesTheRunningSound() {
        const QString good = write(QStringLiteral("good.wav"), waveFile(4410));
        SystemSound sound;
        sound.play(QStringLiteral("none"), true);
        QVERIFY(sound.usingDefaultSound());
        sound.play(good, false);
        QVERIFY(!sound.usingDefaultSound());
        QCOMPARE(sound.source(), QUrl::fromLocalFile(good));
        QCOMPARE(sound.loopCount(), 1);
        QTRY_COMPARE(sound.status(), QSoundEffect::Ready);
    }

    void factoryGivesTheRealOutput() {
        auto out = makeSystemSound();
        QVERIFY(dynamic_cast<SystemSound*>(out.get()));
    }

    // Only what QSoundEffect plays properly passes: a complete RIFF/WAVE file of 8- or 16-bit PCM, mono or
    // stereo, with some sound in it and of a size it can load at once.
    void waveCheck_data() {
        using P = SystemSound::WaveProblem;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("problem");
        const QByteArray good = waveFile(2205);
        QTest::newRow("good") << good << int(P::None);
        QTest::newRow("8 bit") << waveFile(2205, -1, 8) << int(P::None);
        QTest::newRow("stereo") << waveFile(2205, -1, 16, 1, 2) << int(P::None);
        QTest::newRow("empty file") << QByteArray() << int(P::NotAWave);
        QTest::newRow("not RIFF") << QByteArray("RIFX") + good.mid(4) << int(P::NotAWave);
        QTest::newRow("RIFF header only") << good.left(12) << int(P::Incomplete);
        QTest::newRow("data cut short") << good.left(good.size() - 1) << int(P::Incomplete);
        QTest::newRow("format chunk cut short") << good.left(30) << int(P::Incomplete);
        QTest::newRow("no data chunk") << good.left(36) << int(P::Incomplete);
        QTest::newRow("data chunk of 0 bytes") << waveFile(0) << int(P::NoSound);
        QTest::newRow("a few samples only") << waveFile(20) << int(P::NoSound);
        QTest::newRow("float samples") << waveFile(2205, -1, 32, 3) << int(P::UnsupportedFormat);
        QTest::newRow("24 bit") << waveFile(2205, -1, 24) << int(P::UnsupportedFormat);
        QTest::newRow("six channels") << waveFile(2205, -1, 16, 1, 6) << int(P::UnsupportedFormat);
        QByteArray listFirst = good;
        listFirst.insert(12, QByteArray("LIST\x03\0\0\0abc\0", 12)); // odd length, padded
        QTest::newRow("extra chunk before fmt") << listFirst << int(P::None);
        QByteArray dataFirst = good;
        dataFirst.replace(12, 4, "junk");
        QTest::newRow("data before fmt") << dataFirst << int(P::Incomplete);
    }
    void waveCheck() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, problem);
        const QString path = write(QStringLiteral("check.wav"), bytes);
        QCOMPARE(int(SystemSound::checkWave(path)), problem);
        QCOMPARE(SystemSound::isPlayableWave(path), problem == int(SystemSound::WaveProblem::None));
    }

    // Files that are not regular readable files are refused without being opened: opening a named pipe
    // would wait for a writer for ever.
    void waveCheckRefusesWhatIsNoReadableFile() {
        using P = SystemSound::WaveProblem;
        const QString huge = write(QStringLiteral("huge.wav"), waveFile(2205));
        QVERIFY(QFile::resize(huge, qint64(SystemSound::maxWaveBytes) + 1)); // sparse: no disk used
        QCOMPARE(SystemSound::checkWave(huge), P::TooLarge);
        QCOMPARE(SystemSound::checkWave(m_dir.filePath(QStringLiteral("missing.wav"))), P::Unreadable);
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.wav")));
        QCOMPARE(SystemSound::checkWave(m_dir.filePath(QStringLiteral("folder.wav"))), P::Unreadable);
        const QString fifo = m_dir.filePath(QStringLiteral("pipe.wav"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QCOMPARE(SystemSound::checkWave(fifo), P::Unreadable);
        if (::geteuid() != 0) { // root reads whatever the permissions say
            const QString locked = write(QStringLiteral("locked.wav"), waveFile(2205));
            QVERIFY(QFile::setPermissions(locked, QFileDevice::WriteOwner));
            QCOMPARE(SystemSound::checkWave(locked), P::Unreadable);
        }
    }

    // Last, since it leaves QSoundEffect's shared loader busy for the rest of the run: a file that never
    // finishes loading gives way to the default sound after the timeout, and nothing hangs afterwards.
    void fileThatNeverLoadsFallsBackAndNothingHangs() {
        const QString path = write(QStringLiteral("truncated.wav"), waveFile(200, 44100));
        {
            SystemSound sound;
            sound.setCheckFiles(false);
            sound.setLoadTimeout(300);
            sound.play(path, true);
            QCOMPARE(sound.source(), QUrl::fromLocalFile(path));
            QTRY_VERIFY(sound.usingDefaultSound());
            QCOMPARE(sound.source(), QUrl(SystemSound::defaultSound));
            QCOMPARE(sound.loopCount(), int(QSoundEffect::Infinite));
            QTRY_COMPARE(sound.status(), QSoundEffect::Ready);
            QElapsedTimer clock;
            clock.start();
            sound.stop();
            sound.play(QStringLiteral("none"), false);
            QTRY_COMPARE(sound.status(), QSoundEffect::Ready);
            sound.stop();
            // A hang here lasts for good (the loader never lets go): any bound far above a loaded machine's
            // worst case tells the two apart.
            QVERIFY(clock.elapsed() < 15000);
        } // and destroying it returns too
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

ZOVUZOR_TEST_MAIN(TestAlarmSound)
#include "tst_alarm_sound.moc"
