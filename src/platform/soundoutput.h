#pragma once

#include "core/seams.h"

#include <QObject>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <memory>

// The real alarm sound output.
std::unique_ptr<SoundOutput> makeSystemSound();

// The number of wave output devices (0 when no sound can be played).
qint32 wavedevices();

// Plays wave files with QSoundEffect, never blocking the caller. A file that cannot be played ("none",
// missing, not a complete RIFF/WAVE file of a format QSoundEffect plays, without sound) gives way to the
// bundled default alarm sound, once or looped like the file. Loading that neither succeeds nor fails
// within the load timeout also counts as a failure.
class SystemSound final : public QObject, public SoundOutput {
    Q_OBJECT
public:
    static inline const QString defaultSound = QStringLiteral("qrc:/sounds/alarm.wav");
    static constexpr int defaultLoadTimeoutMs = 2000;

    explicit SystemSound(QObject* parent = nullptr);
    ~SystemSound() override;

    void play(const QString& waveFile, bool loop) override;
    void stop() override;
    void beep() override;

    // What keeps a file from being played as the alarm sound.
    enum class WaveProblem {
        None,
        Unreadable,        // missing, not a regular file, or not readable
        NotAWave,          // no RIFF/WAVE header
        Incomplete,        // a chunk is missing or cut short
        UnsupportedFormat, // not 8- or 16-bit PCM, mono or stereo
        NoSound,           // less than a hundredth of a second of sound
        TooLarge,          // more than maxWaveBytes
    };
    // The largest file QSoundEffect is given: it loads a sample whole before it plays a note of it.
    static constexpr qint64 maxWaveBytes = 32 * 1024 * 1024;
    // Reads the file's chunk headers only; never opens what is not a regular file (a named pipe would
    // block).
    static WaveProblem checkWave(const QString& path);
    static bool isPlayableWave(const QString& path) { return checkWave(path) == WaveProblem::None; }

    // What is playing or loading now, for tests and diagnostics.
    QUrl source() const;
    QSoundEffect::Status status() const;
    bool isPlaying() const;
    int loopCount() const;
    bool usingDefaultSound() const { return m_usingDefault; }
    void setLoadTimeout(int ms) { m_loadTimer.setInterval(ms); }
    // Hands files to QSoundEffect without looking at them first (as if a file changed after the check),
    // so that the load timeout can be exercised.
    void setCheckFiles(bool on) { m_checkFiles = on; }

signals:
    // Emitted when the chosen file has been given up for the default sound.
    void fellBackToDefault();

private:
    void start(const QUrl& url);
    void onStatusChanged();
    void onLoadTimeout();
    void fallBack();
    void discardEffect();

    QPointer<QSoundEffect> m_effect;
    QTimer m_loadTimer;
    bool m_loop = false;
    bool m_usingDefault = false;
    bool m_checkFiles = true;
};
