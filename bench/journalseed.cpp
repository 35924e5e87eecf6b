// journalseed: writes beside a store (paplt32.ini) the recovery journal a run would leave behind after the
// user changed every note and the program was then killed: made for that very store (the digest of its
// bytes), with its settings as they are, and every note as a whole note whose text has SUFFIX appended.
// The next start of Zovuzor on that store brings all of it back, and its save on the way out writes it.
//
//   journalseed STORE [SUFFIX]        (SUFFIX: " edited" unless given)
//
// The store is only read; the journal is written by the program's own writer, so its format is exactly
// the program's. A store that cannot be read whole is refused: the program would not apply a journal to
// it either without first telling the user it is damaged.
#include "core/appstate.h"
#include "core/journal.h"
#include "core/notestore.h"
#include "core/settings.h"
#include "core/settingsstore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// The size a note takes when its section has none: the benchmark's note, 200 x 150 pixels at 15 twips
// per pixel. The seeded stores give every note its size, so this is never used there.
constexpr double fallbackHeightTw = 2250;
constexpr double fallbackWidthTw = 3000;

int fail(const QString& what) {
    std::fprintf(stderr, "journalseed: %s\n", qPrintable(what));
    return 1;
}

journal::Contents everyNoteChanged(SettingsStore& store, const QString& suffix) {
    AppState state;
    loadsettings(state, store);
    journal::Contents c;
    c.storeId = journal::storeId(store.path());
    c.settings = settingsTexts(state);
    const notestore::Layout layout = notestore::layout(store);
    for (int i = 1; i <= int(layout.sections.size()); ++i) {
        StoredNote note = notestore::read(store, layout.section(i), fallbackHeightTw, fallbackWidthTw);
        note.text += suffix;
        c.notes.push_back(journal::Note{0, note});
    }
    return c;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: journalseed STORE [SUFFIX]\n");
        return 2;
    }
    const QString path = QFileInfo(args[1]).absoluteFilePath();
    const QString suffix = args.size() == 3 ? args[2] : QStringLiteral(" edited");
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("%1 is not a file").arg(path));

    SettingsStore store(path);
    if (store.wasUnreadable() || store.wasDamaged())
        return fail(QStringLiteral("%1 could not be read whole").arg(path));
    const journal::Contents contents = everyNoteChanged(store, suffix);
    if (store.wasDamaged()) // loadsettings found a count that does not match the notes
        return fail(QStringLiteral("the note count of %1 does not match its notes").arg(path));

    journal::File file(path);
    if (!file.write(contents))
        return fail(QStringLiteral("could not write %1").arg(file.path()));
    // Read back as the program will: intact, and naming the store as it is now.
    const std::optional<journal::Contents> back = file.read();
    if (!back || !(*back == contents) || back->storeId != journal::storeId(path))
        return fail(QStringLiteral("%1 does not read back as written").arg(file.path()));
    std::printf("%s: %d notes\n", qPrintable(file.path()), int(contents.notes.size()));
    return 0;
}
