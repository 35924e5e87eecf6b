#pragma once

// Shared fixture for the unit and widget tests: a fresh application object over a temporary store, with a
// fake clock, scripted prompts and a recording sound output.

#include "app/app.h"
#include "core/seams.h"
#include "core/settingsstore.h"
#include "note/notes.h"
#include "note/notewidgets.h"
#include "note/paplet.h"
#include "tray/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>
#include <memory>

struct TestApp {
    QTemporaryDir dir;
    FakeClock clock;
    ScriptedPrompts prompts;
    RecordingSound sound;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<App> app;

    TestApp() { reset(); }
    QString iniPath() const { return dir.filePath(QStringLiteral("paplt32.ini")); }
    // Writes an INI file as a user or an earlier run left it, then rebuilds the application over it.
    void seed(const QByteArray& ini) {
        app.reset();
        store.reset();
        QFile f(iniPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(ini);
        f.close();
        reset();
    }
    void reset() {
        app.reset();
        store = std::make_unique<SettingsStore>(iniPath());
        app = std::make_unique<App>(*store, App::Seams{&clock, &prompts, &sound});
    }
    AppState& state() { return app->state(); }
    Paplet* note(int n) { return app->notes().note(n); }

    // A note made the way the program makes one: numbered, in the note table, with an entry in the note
    // list (checked when `listed`), the placeholder entry hidden. Text, size and visibility are the caller's.
    Paplet* addNote(bool listed = true) { return app->frmmain().makeNote(++state().notecount, listed); }
};

// A RIFF/WAVE file; `declaredFrames` lets a test announce more data than the file holds (a truncated file).
inline QByteArray waveFile(int frames, int declaredFrames = -1, quint16 bits = 16, quint16 format = 1,
                           quint16 channels = 1) {
    if (declaredFrames < 0)
        declaredFrames = frames;
    const quint32 rate = 22050;
    const quint16 blockAlign = channels * bits / 8;
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c)
            data.append(reinterpret_cast<const char*>(&v), bits / 8);
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const quint32 declaredBytes = quint32(declaredFrames) * blockAlign;
    return "RIFF" + u32(36 + declaredBytes) + "WAVEfmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
           u32(rate * blockAlign) + u16(blockAlign) + u16(bits) + "data" + u32(declaredBytes) + data;
}

// Runs a test class with a private config and runtime folder, so that no test touches the user's files.
#define ZOVUZOR_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char* argv[]) {                                                                       \
        QTemporaryDir home;                                                                                  \
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());                        \
        QDir().mkpath(home.filePath(QStringLiteral("run")));                                                 \
        QFile::setPermissions(home.filePath(QStringLiteral("run")),                                          \
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);     \
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toUtf8());                           \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                  \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                         \
        QApplication app(argc, argv);                                                                        \
        app.setQuitOnLastWindowClosed(false);                                                                \
        TestClass tc;                                                                                        \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }
