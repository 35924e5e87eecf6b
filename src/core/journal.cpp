/*
 * Writes and reads the recovery journal. encode() serializes Contents behind the magic and appends
 * a SHA-256 of every byte before it. decode() accepts bytes only when the magic, the digest, the
 * version, both counts and the exact end of the stream all check out. storeId() fingerprints the
 * store, so a caller can compare it with Contents::storeId before applying a journal. File ties
 * these to the path beside the store: read() decodes the file, write() replaces it through a
 * ".new" file that is synced and renamed, and remove(), removeLeftover() and setAside() clear the
 * way for the next write.
 */
#include "journal.h"

#include "privatefiles.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <limits>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace journal {

namespace {
const QByteArray magic = QByteArrayLiteral("ZVZJRNL\n");
constexpr quint32 formatVersion = 1;
constexpr auto digestKind = QCryptographicHash::Sha256;
constexpr qsizetype digestSize = 32;
const QByteArray absentStore = QByteArrayLiteral("absent");
// Note numbers are 16-bit, so this bounds both the note count and every storedAs reference that
// decode() accepts.
constexpr int maxNotes = std::numeric_limits<qint16>::max();

// The field order here is the file format: it must match operator>> field for field.
QDataStream& operator<<(QDataStream& s, const StoredNote& n) {
    return s << n.text << n.left << n.top << n.height << n.oldheight << n.width << n.hasrung << n.ringearly
             << n.date << n.time << n.ontop << n.visible << n.alarmUnread << n.dateText << n.timeText;
}

QDataStream& operator>>(QDataStream& s, StoredNote& n) {
    return s >> n.text >> n.left >> n.top >> n.height >> n.oldheight >> n.width >> n.hasrung >> n.ringearly >>
           n.date >> n.time >> n.ontop >> n.visible >> n.alarmUnread >> n.dateText >> n.timeText;
}

} // namespace

bool sameNote(const StoredNote& a, const StoredNote& b) {
    return a.text == b.text && a.left == b.left && a.top == b.top && a.height == b.height &&
           a.oldheight == b.oldheight && a.width == b.width && a.hasrung == b.hasrung &&
           a.ringearly == b.ringearly && a.date == b.date && a.time == b.time && a.ontop == b.ontop &&
           a.visible == b.visible && a.alarmUnread == b.alarmUnread && a.dateText == b.dateText &&
           a.timeText == b.timeText;
}

// Two whole notes are compared by content and their storedAs is not looked at; only two references
// are compared by section number.
bool operator==(const Note& a, const Note& b) {
    if (a.note.has_value() != b.note.has_value())
        return false;
    return a.note ? sameNote(*a.note, *b.note) : a.storedAs == b.storedAs;
}

bool operator==(const Contents& a, const Contents& b) {
    return a.storeId == b.storeId && a.saveFailed == b.saveFailed && a.settings == b.settings &&
           a.notes == b.notes;
}

QByteArray unreadableStoreId() {
    return QByteArrayLiteral("unreadable");
}

QByteArray storeId(const QString& storePath) {
    const QFileInfo fi(storePath);
    if (storePath.isEmpty() || !fi.exists())
        return absentStore;
    QFile f(storePath);
    QCryptographicHash hash(digestKind);
    // A folder or other non-file, a file that cannot be opened, or a read that fails partway all
    // give the same "unreadable" mark, so such a store never matches a digest taken earlier.
    if (!fi.isFile() || !f.open(QIODevice::ReadOnly) || !hash.addData(&f) ||
        f.error() != QFileDevice::NoError)
        return unreadableStoreId();
    return hash.result();
}

QString pathFor(const QString& storePath) {
    return storePath + QStringLiteral(".journal");
}

QByteArray encode(const Contents& c) {
    QByteArray bytes = magic;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly | QIODevice::Append);
        out.setVersion(QDataStream::Qt_6_0);
        out << formatVersion << c.storeId << c.saveFailed;
        out << quint32(c.settings.size());
        for (const auto& [key, text] : c.settings)
            out << key << text;
        out << quint32(c.notes.size());
        for (const Note& n : c.notes) {
            // A reference is written as its section number with flag false, and a whole note as 0,
            // flag true, then the note; decode() reads the same pair.
            out << qint32(n.note ? 0 : n.storedAs) << bool(n.note);
            if (n.note)
                out << *n.note;
        }
    }
    // The digest covers the magic and the payload, which is everything before it.
    bytes += QCryptographicHash::hash(bytes, digestKind);
    return bytes;
}

std::optional<Contents> decode(const QByteArray& bytes) {
    // Anything too short to hold the magic and a digest cannot be a journal.
    if (bytes.size() < magic.size() + digestSize || !bytes.startsWith(magic))
        return std::nullopt;
    const QByteArray body = bytes.first(bytes.size() - digestSize);
    // The digest is checked before any parsing, so truncated or altered bytes never reach
    // QDataStream.
    if (QCryptographicHash::hash(body, digestKind) != bytes.last(digestSize))
        return std::nullopt;

    const QByteArray payload = body.sliced(magic.size());
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    in >> version;
    if (version != formatVersion)
        return std::nullopt;
    Contents c;
    in >> c.storeId >> c.saveFailed;
    quint32 settings = 0;
    in >> settings;
    // A failed read, or a count above 1000, ends the decode before the loop runs on that count.
    if (in.status() != QDataStream::Ok || settings > 1000)
        return std::nullopt;
    for (quint32 i = 0; i < settings; ++i) {
        QString key, text;
        in >> key >> text;
        c.settings.append({key, text});
    }
    quint32 notes = 0;
    in >> notes;
    if (in.status() != QDataStream::Ok || notes > quint32(maxNotes))
        return std::nullopt;
    c.notes.reserve(notes);
    for (quint32 i = 0; i < notes; ++i) {
        qint32 storedAs = 0;
        bool whole = false;
        in >> storedAs >> whole;
        Note n;
        if (whole) {
            StoredNote note;
            in >> note;
            n.note = note;
        } else if (storedAs < 1 || storedAs > maxNotes) {
            return std::nullopt;
        }
        // A whole note keeps storedAs 0, as encode() writes it, so decode(encode(c)) compares
        // equal to c.
        n.storedAs = whole ? 0 : storedAs;
        c.notes.push_back(std::move(n));
    }
    // Bytes left over after the last note also reject the journal, so only a stream that ends
    // exactly at the digest counts as whole.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return c;
}

File::File(const QString& storePath) : m_path(pathFor(storePath)) {}

std::optional<Contents> File::read() const {
    QFile f(m_path);
    // A missing journal gives nullopt, just as a damaged one does.
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return decode(bytes);
}

bool File::exists() const {
    return QFileInfo::exists(m_path);
}

#ifdef Q_OS_UNIX

namespace {
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

bool File::write(const Contents& c) {
    const QByteArray bytes = encode(c);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!privatefiles::makeFolder(folder))
        return false;
    const QByteArray target = QFile::encodeName(m_path);
    const QByteArray temp = target + ".new";

    step(Step::Open);
    Fd out;
    // O_TRUNC drops whatever a cut-short write left in the ".new" file; the 0600 mode applies only
    // when the file is created.
    out.fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out.fd < 0)
        return false;
    // A leftover of a write that was cut short may carry other rights.
    ::fchmod(out.fd, 0600);
    // A chunk of 0 or less would never advance the loop, so each piece is at least one byte.
    const qsizetype piece = std::max<qsizetype>(1, chunk);
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        step(Step::Write);
        if (!privatefiles::writeAll(out.fd, bytes.constData() + at, std::min(piece, bytes.size() - at))) {
            ::unlink(temp.constData());
            return false;
        }
    }
    step(Step::Sync);
    if (::fsync(out.fd) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    step(Step::Close);
    // The descriptor is taken out of the guard before close, so the destructor does not close it a
    // second time and a close error can still be reported.
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    step(Step::Rename);
    // rename() replaces the target in one step, so the journal on disk is always either the whole
    // old file or the whole new one.
    if (::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    step(Step::SyncFolder);
    // Syncing the folder makes the rename itself survive a power cut.
    privatefiles::syncFolder(folder);
    return true;
}

bool File::remove() {
    const QByteArray target = QFile::encodeName(m_path);
    ::unlink((target + ".new").constData());
    // A journal that is already gone counts as removed; the result of removing the ".new" leftover
    // is not checked.
    if (::unlink(target.constData()) != 0 && errno != ENOENT)
        return false;
    privatefiles::syncFolder(QFileInfo(m_path).absolutePath());
    return true;
}

#else

bool File::write(const Contents& c) {
    const QByteArray bytes = encode(c);
    if (!privatefiles::makeFolder(QFileInfo(m_path).absolutePath()))
        return false;
    QSaveFile out(m_path);
    // Without the direct-write fallback, QSaveFile never writes into the old journal in place.
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.setPermissions(privatefiles::filePermissions);
    if (out.write(bytes) != bytes.size()) {
        // After cancelWriting(), commit() discards the temporary file and returns false.
        out.cancelWriting();
        out.commit();
        return false;
    }
    return out.commit();
}

bool File::remove() {
    // When there is no journal, this reports success without touching anything.
    return !QFileInfo::exists(m_path) || QFile::remove(m_path);
}

#endif

void File::removeLeftover() {
    QFile::remove(m_path + QStringLiteral(".new"));
}

void File::setAside() {
    const QString aside = m_path + QStringLiteral(".bad");
    // An earlier ".bad" copy is removed first so the rename can take its name.
    QFile::remove(aside);
    // If the rename fails, the journal is deleted instead, so it cannot block the next one.
    if (!QFile::rename(m_path, aside))
        remove();
}

} // namespace journal
