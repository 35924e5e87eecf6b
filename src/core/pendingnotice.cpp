/*
 * Keeps a list of file paths, one per line, in "<store>.message" beside the store. add() appends
 * the new paths to whatever is already listed and rewrites the file. take() returns the listed
 * paths that still exist and deletes the list.
 */
#include "pendingnotice.h"

#include "privatefiles.h"

#include <QFile>
#include <QFileInfo>

namespace pendingnotice {

namespace {
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A handful of paths; anything bigger is not this program's.
    const QByteArray bytes = f.read(1 << 16);
    // SkipEmptyParts drops blank lines and the empty piece after the final newline.
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

QString pathFor(const QString& storeFile) {
    return storeFile + QStringLiteral(".message");
}

bool add(const QString& storeFile, const QStringList& copies) {
    const QStringList all = readLines(pathFor(storeFile)) + copies;
    return privatefiles::replaceWith(pathFor(storeFile), (all.join(u'\n') + u'\n').toUtf8());
}

QStringList take(const QString& storeFile) {
    const QString path = pathFor(storeFile);
    QStringList copies;
    for (const QString& copy : readLines(path))
        if (QFileInfo::exists(copy))
            copies << copy;
    // The list is removed even when none of its paths still exist, so each path is returned by one
    // take() at most.
    QFile::remove(path);
    return copies;
}

} // namespace pendingnotice
