/*
 * Builds the English or German messages shown about the file that holds the notes and settings:
 * failed saves, damage or unreadability found at start, a link whose target is missing, restored
 * unsaved changes, unreadable alarms, and copies kept of another program's version. Most functions
 * read the path, failure kind and details from the SettingsStore they are given, and only read it.
 * They fill Qt's %1 placeholders, passing paths through native separators first. saveFailed builds
 * on reason, which turns the store's failure kind into one sentence. damaged and the link and
 * recovery messages add the paths of the copies the store reports.
 */
#include "storetexts.h"

#include "settingsstore.h"

#include <QDir>
#include <QFileInfo>

namespace storetexts {

namespace {
// Converts to the platform's separators, so on Windows "C:/notes/z.ini" is shown as
// "C:\notes\z.ini"; elsewhere the slashes stay as they are.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// One sentence for the store's last failure, chosen by store.failure(); `german` picks the
// language. Kinds without a case of their own, WriteFailed and None, leave the switch and get the
// generic system report below.
QString reason(const SettingsStore& store, bool german) {
    using F = SettingsStore::Failure;
    switch (store.failure()) {
    case F::Unreadable:
        return german ? QStringLiteral("Die Datei ließ sich beim Start nicht lesen; Zovuzor ersetzt keine "
                                       "Datei, die es nicht lesen konnte.")
                      : QStringLiteral("The file could not be read at start-up, and Zovuzor never replaces a "
                                       "file it could not read.");
    case F::DamagedWithoutCopy:
        return german
                   ? QStringLiteral("Die Datei war beschädigt, und neben ihr ließ sich keine Kopie anlegen; "
                                    "ohne Kopie ersetzt Zovuzor sie nicht. Bitte machen Sie ihren Ordner "
                                    "beschreibbar.")
                   : QStringLiteral("The file was damaged and no copy of it could be kept beside it; "
                                    "Zovuzor does not replace it without one. Please make its folder "
                                    "writable.");
    case F::FolderNotCreated:
        return german ? QStringLiteral("Ihr Ordner ließ sich nicht anlegen.")
                      : QStringLiteral("Its folder could not be created.");
    case F::FolderReadOnly:
        return german ? QStringLiteral("In ihren Ordner darf nicht geschrieben werden.")
                      : QStringLiteral("Its folder cannot be written to.");
    case F::FileReadOnly:
        return german ? QStringLiteral("Die Datei ist schreibgeschützt.")
                      : QStringLiteral("The file is read-only.");
    case F::NotAFile:
        return german ? QStringLiteral("An ihrer Stelle steht etwas anderes als eine Datei.")
                      : QStringLiteral("Something other than a file stands in its place.");
    // The failure detail is the link's target here, so it goes through native() like any other
    // path shown.
    case F::LinkTargetMissing:
        return german
                   ? QStringLiteral(
                         "Sie ist eine Verknüpfung auf\n%1\nund das ist nicht da (etwa ein Laufwerk "
                         "oder Ordner, der noch nicht eingebunden ist). Zovuzor ersetzt die "
                         "Verknüpfung nicht.")
                         .arg(native(store.failureDetail()))
                   : QStringLiteral("It is a link to\n%1\nwhich is not there (for example a drive or folder "
                                    "that is not mounted yet). Zovuzor does not replace the link.")
                         .arg(native(store.failureDetail()));
    case F::DiskFull:
        return german ? QStringLiteral("Der Datenträger ist voll.") : QStringLiteral("The disk is full.");
    case F::QuotaFull:
        return german ? QStringLiteral("Ihr Speicherkontingent ist ausgeschöpft.")
                      : QStringLiteral("Your disk quota is used up.");
    case F::DiskReadOnly:
        return german ? QStringLiteral("Der Datenträger ist schreibgeschützt.")
                      : QStringLiteral("The disk is read-only.");
    case F::FileTooLarge:
        return german ? QStringLiteral("Die Datei wäre größer geworden, als das System Zovuzor erlaubt "
                                       "(Begrenzung der Dateigröße).")
                      : QStringLiteral("The file would have grown beyond the file size limit the system "
                                       "sets for Zovuzor.");
    case F::ReadBackDiffers:
        return german ? QStringLiteral("Was geschrieben wurde, ließ sich nicht unverändert zurücklesen; der "
                                       "Datenträger könnte fehlerhaft sein.")
                      : QStringLiteral("What was written did not read back the same; the disk may be "
                                       "failing.");
    // The detail is inserted as it stands, without native(), since it is shown as a message
    // fragment and not as a path.
    case F::TextNotKept:
        return german ? QStringLiteral("Ein Text ließ sich nicht unverändert speichern (%1). Das ist ein "
                                       "Fehler in Zovuzor.")
                            .arg(store.failureDetail())
                      : QStringLiteral("A text could not be stored exactly (%1). This is a fault in Zovuzor.")
                            .arg(store.failureDetail());
    case F::WriteFailed:
    case F::None:
        break;
    }
    // Reached only for WriteFailed and None: an empty detail gives a fixed sentence, and any other
    // detail is quoted after "The system reported:".
    const QString detail = store.failureDetail();
    if (detail.isEmpty())
        return german ? QStringLiteral("Das System meldete einen Schreibfehler.")
                      : QStringLiteral("The system reported a write error.");
    return german ? QStringLiteral("Das System meldete: %1").arg(detail)
                  : QStringLiteral("The system reported: %1").arg(detail);
}

// The newest daily copy, when there is one.
QString dailyCopySentence(const SettingsStore& store, bool german) {
    const QString copy = store.newestDailyCopy();
    if (copy.isEmpty())
        return QString();
    return german ? QStringLiteral("\n\nDie neueste tägliche Kopie (die Datei vor der ersten Änderung jenes "
                                   "Tages) ist\n%1")
                        .arg(native(copy))
                  : QStringLiteral("\n\nThe newest daily copy (the file before the first change of its day) "
                                   "is\n%1")
                        .arg(native(copy));
}
} // namespace

// The path and the reason fill %1 and %2 in one multi-argument arg() call, so a '%' followed by
// digits inside the path is not read back as a placeholder for the reason.
QString saveFailed(const SettingsStore& store, bool german) {
    const QString path = native(store.path());
    if (german)
        return QStringLiteral("Zovuzor konnte die Notizen und Einstellungen nicht speichern in\n%1\n\n%2\n\n"
                              "Die Datei ist unverändert; alle Notizen bleiben geöffnet. Wählen Sie erneut "
                              "\"alles speichern\", sobald das behoben ist.")
            .arg(path, reason(store, true));
    return QStringLiteral("Zovuzor could not save the notes and settings to\n%1\n\n%2\n\n"
                          "The file is unchanged and every note stays open. Choose \"save all\" again once "
                          "this is put right.")
        .arg(path, reason(store, false));
}

// Two shapes of message. If the store was unreadable, it says Zovuzor starts without the file.
// Otherwise it says Zovuzor starts with what could be read, whether a copy of the damaged file was
// kept, and whether the file ends early. Either shape ends with the daily-copy sentence when there
// is one.
QString damaged(const SettingsStore& store, bool german) {
    const QString path = native(store.path());
    // Kept as the store returns it; native() is applied only when it is put into the sentence, and
    // an empty path selects the no-copy wording.
    const QString copy = store.backupPath();
    // Empty when the store reports no daily copy, so the trailing %2 or %4 vanishes. Otherwise the
    // sentence brings its own blank line before it.
    const QString daily = dailyCopySentence(store, german);
    if (store.wasUnreadable()) {
        if (german)
            return QStringLiteral("Die Datei mit den Notizen und Einstellungen ließ sich nicht lesen:\n%1\n\n"
                                  "Zovuzor startet ohne sie und ersetzt sie nicht.%2")
                .arg(path, daily);
        return QStringLiteral("The file holding the notes and settings could not be read:\n%1\n\n"
                              "Zovuzor starts without it and does not replace it.%2")
            .arg(path, daily);
    }
    // A non-empty backupPath means a copy was kept. An empty one means none could be made, and the
    // text says the file is not replaced until one can be.
    QString kept;
    if (!copy.isEmpty())
        kept = german ? QStringLiteral("Eine Kopie der beschädigten Datei liegt unter\n%1").arg(native(copy))
                      : QStringLiteral("A copy of the damaged file was kept as\n%1").arg(native(copy));
    else
        kept = german
                   ? QStringLiteral("Neben ihr ließ sich keine Kopie anlegen (ihr Ordner ist nicht "
                                    "beschreibbar); solange das so bleibt, ersetzt Zovuzor die Datei nicht.")
                   : QStringLiteral("No copy of it could be kept beside it (its folder cannot be written "
                                    "to); until one can, Zovuzor does not replace the file.");
    // Placed right after "damaged" and before the colon, giving "was damaged (it ends early):";
    // empty when the file was not cut short.
    const QString cut = store.wasCutShort() ? (german ? QStringLiteral(" (sie endet vorzeitig)")
                                                      : QStringLiteral(" (it ends early)"))
                                            : QString();
    // All four values fill their placeholders in one pass, so a path or copy name containing "%3"
    // is not expanded again.
    if (german)
        return QStringLiteral("Die Datei mit den Notizen und Einstellungen war beschädigt%1:\n%2\n\n"
                              "Zovuzor startet mit allem, was sich lesen ließ. %3%4")
            .arg(cut, path, kept, daily);
    return QStringLiteral("The file holding the notes and settings was damaged%1:\n%2\n\n"
                          "Zovuzor starts with everything that could be read. %3%4")
        .arg(cut, path, kept, daily);
}

// Lists at most the first ten entries, one per line. With 13 entries the list shows ten and then
// "... and 3 more"; with ten or fewer, no count line is added. An empty list leaves nothing
// between the blank lines.
QString unreadAlarms(const QStringList& notes, bool german) {
    constexpr int shown = 10;
    QString list = notes.mid(0, shown).join(u'\n');
    if (notes.size() > shown)
        list += german ? QStringLiteral("\n... und %1 weitere").arg(notes.size() - shown)
                       : QStringLiteral("\n... and %1 more").arg(notes.size() - shown);
    if (german)
        return QStringLiteral(
                   "Der Alarm dieser Notizen ist in einem Datums- oder Zeitformat gespeichert, das "
                   "sich hier nicht lesen lässt:\n\n%1\n\nDie Angaben bleiben unverändert in der "
                   "Datei, aber diese Alarme klingeln nicht. Bitte stellen Sie sie im Alarm-Dialog "
                   "der Notiz neu.")
            .arg(list);
    return QStringLiteral("The alarm of these notes is stored in a date or time format that cannot be read "
                          "here:\n\n%1\n\nThe texts stay in the file as they are, but these alarms will not "
                          "ring. Please set them again in the note's alarm dialog.")
        .arg(list);
}

// Uses QDir::toNativeSeparators directly, with the same result as native(). `saveHadFailed` picks
// between the message for a save that failed on the way out, which asks to check disk space and
// permissions, and the one for an exit without saving.
QString recovered(const SettingsStore& store, bool saveHadFailed, bool german) {
    const QString path = QDir::toNativeSeparators(store.path());
    if (german) {
        if (saveHadFailed)
            return QStringLiteral("Beim letzten Beenden konnte Zovuzor die Notizen und Einstellungen nicht "
                                  "speichern in\n%1\n\nDie Änderungen seit dem letzten Speichern sind "
                                  "wiederhergestellt. Bitte prüfen Sie den freien Speicherplatz und die "
                                  "Schreibrechte und wählen Sie dann \"alles speichern\".")
                .arg(path);
        return QStringLiteral("Zovuzor wurde beim letzten Mal beendet, ohne die letzten Änderungen zu "
                              "speichern. Sie sind wiederhergestellt und werden beim nächsten Speichern in "
                              "die Datei geschrieben:\n%1")
            .arg(path);
    }
    if (saveHadFailed)
        return QStringLiteral("When Zovuzor last ended, it could not save the notes and settings to\n%1\n\n"
                              "The changes since the last save have been restored. Please check the free "
                              "disk space and the write permissions, then choose \"save all\".")
            .arg(path);
    return QStringLiteral("Zovuzor last ended without saving its latest changes. They have been restored and "
                          "will be written to the file at the next save:\n%1")
        .arg(path);
}

// Both the store's path and the missing target are shown with native separators. The message tells
// the user that what they write now is kept in the recovery file until the file is back.
QString linkMissing(const SettingsStore& store, bool german) {
    const QString path = native(store.path());
    const QString target = native(store.missingLinkTarget());
    if (german)
        return QStringLiteral(
                   "Die Datei mit den Notizen und Einstellungen\n%1\nist eine Verknüpfung auf\n%2\n"
                   "und das ist nicht da (etwa ein Laufwerk oder Ordner, der noch nicht eingebunden "
                   "ist). Zovuzor startet ohne sie und ersetzt die Verknüpfung nicht; was Sie jetzt "
                   "schreiben, bewahrt die Wiederherstellungsdatei auf, bis die Datei wieder da ist.")
            .arg(path, target);
    return QStringLiteral(
               "The file holding the notes and settings\n%1\nis a link to\n%2\nwhich is not there "
               "(for example a drive or folder that is not mounted yet). Zovuzor starts without it "
               "and does not replace the link; what you write now is kept in the recovery file "
               "until the file is back.")
        .arg(path, target);
}

// Each copy's path goes on a line of its own, after native separators. An empty list gives the
// sentence with nothing after "as".
QString outsideCopies(const QStringList& copies, bool german) {
    QStringList shown;
    for (const QString& c : copies)
        shown << native(c);
    if (german)
        return QStringLiteral("Ein anderes Programm hatte die Datei mit den Notizen und Einstellungen "
                              "geändert, während Zovuzor lief. Zovuzor hat seine Notizen gespeichert und die "
                              "Fassung des anderen Programms daneben aufbewahrt als\n%1")
            .arg(shown.join(u'\n'));
    return QStringLiteral("Another program had changed the file holding the notes and settings while Zovuzor "
                          "ran. Zovuzor saved its notes and kept the other program's version beside it "
                          "as\n%1")
        .arg(shown.join(u'\n'));
}

// Uses the same ten-entry cap and "... and N more" line as unreadAlarms. `why` selects the opening
// sentence, which names the store's path; the list of recovered notes follows it.
QString recoveredBeside(const SettingsStore& store, JournalWasFor why, const QStringList& notes,
                        bool german) {
    constexpr int shown = 10;
    QString list = notes.mid(0, shown).join(u'\n');
    if (notes.size() > shown)
        list += german ? QStringLiteral("\n... und %1 weitere").arg(notes.size() - shown)
                       : QStringLiteral("\n... and %1 more").arg(notes.size() - shown);
    const QString path = native(store.path());
    QString cause;
    switch (why) {
    case JournalWasFor::UnreadableStore:
        cause = german
                    ? QStringLiteral("Beim letzten Mal ließ sich die Datei mit den Notizen und Einstellungen "
                                     "nicht lesen:\n%1")
                          .arg(path)
                    : QStringLiteral("When Zovuzor last ran, the file holding the notes and settings could "
                                     "not be read:\n%1")
                          .arg(path);
        break;
    case JournalWasFor::MissingStore:
        cause = german
                    ? QStringLiteral("Beim letzten Mal war die Datei mit den Notizen und Einstellungen nicht "
                                     "da:\n%1")
                          .arg(path)
                    : QStringLiteral("When Zovuzor last ran, the file holding the notes and settings was "
                                     "not there:\n%1")
                          .arg(path);
        break;
    case JournalWasFor::OtherStore:
        cause = german
                    ? QStringLiteral("Die Datei mit den Notizen und Einstellungen wurde von außen geändert, "
                                     "nachdem Zovuzor zuletzt ohne Speichern beendet worden war:\n%1")
                          .arg(path)
                    : QStringLiteral("The file holding the notes and settings was changed from outside "
                                     "after Zovuzor last ended without saving:\n%1")
                          .arg(path);
        break;
    }
    // The cause and the list fill %1 and %2 in one pass, so a note line containing "%2" stays as
    // it is.
    if (german)
        return QStringLiteral(
                   "%1\n\nDiese Notizen, die damals nicht gespeichert wurden, sind wieder da, neben "
                   "den Notizen aus der Datei:\n\n%2\n\nDas nächste Speichern schreibt sie in die "
                   "Datei.")
            .arg(cause, list);
    return QStringLiteral("%1\n\nThese notes, which were not saved then, are back, beside the notes from the "
                          "file:\n\n%2\n\nThe next save writes them to the file.")
        .arg(cause, list);
}

// English only, with no language flag. The copies are joined with ", " so that the whole message
// stays on one line.
QString outsideCopiesAtExit(const QStringList& copies) {
    QStringList shown;
    for (const QString& c : copies)
        shown << native(c);
    return QStringLiteral("zovuzor: another program had changed the notes file while Zovuzor ran; its "
                          "version is kept as %1")
        .arg(shown.join(QStringLiteral(", ")));
}

} // namespace storetexts
