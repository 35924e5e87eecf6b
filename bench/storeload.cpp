// storeload: reads a store the way start-up does, without windows: the store file, the settings, and every
// note in its stored form, kept until the end, as the note windows and the recovery journal keep them. For
// measuring the memory a big store takes to load:
//
//   /usr/bin/time -v storeload STORE        ("Maximum resident set size")
//
// It prints the number of notes and the characters of text they hold.
#include "core/appstate.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: storeload STORE\n");
        return 2;
    }
    SettingsStore store(QFileInfo(args[1]).absoluteFilePath());
    AppState state;
    loadsettings(state, store);
    const notestore::Layout layout = notestore::layout(store);
    std::vector<StoredNote> notes;
    notes.reserve(layout.sections.size());
    qsizetype chars = 0;
    for (int i = 1; i <= int(layout.sections.size()); ++i) {
        notes.push_back(notestore::read(store, layout.section(i), 2250, 3000));
        chars += notes.back().text.size();
    }
    std::printf("%d notes, %lld characters%s\n", int(notes.size()), static_cast<long long>(chars),
                store.wasDamaged() ? " (damaged)" : "");
    return 0;
}
