#include "settingsstore.h"

#include "inifile.h"
#include "privatefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <optional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

namespace {
using privatefiles::filePermissions;
using privatefiles::folderPermissions;

#ifdef Q_OS_WIN
constexpr char eol[] = "\r\n";
#else
constexpr char eol[] = "\n";
#endif

// Up to this many keys a section is searched from the start; beyond, it keeps an index.
constexpr qsizetype searchedKeys = 24;

const QString settingsSection = QStringLiteral("Settings");
const QString totalKey = QStringLiteral("Total");
const QString notePrefix = QStringLiteral("Paplet ");

// A save that was killed leaves its temporary file, "<file>.saving", behind; the next start removes it.
QString tempPathFor(const QString& target) {
    return target + QStringLiteral(".saving");
}

// Writable for this process, and not marked read-only by its owner: a file or folder the user made
// read-only is left alone even when the operating system would let this process write it.
bool writable(const QFileInfo& fi) {
    return fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner);
}

constexpr auto digestKind = QCryptographicHash::Sha256;
// The store is read and written in pieces of this size, so that a big one is never in memory twice.
constexpr qsizetype piece = 1 << 20;

// Reads the file in pieces, handing each to `take`; false when it could not be read whole.
template <typename Take> bool readPieces(const QString& path, Take take) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray buffer(piece, Qt::Uninitialized);
    while (true) {
        const qint64 n = f.read(buffer.data(), buffer.size());
        if (n < 0 || f.error() != QFileDevice::NoError)
            return false;
        if (n == 0)
            return true;
        take(QByteArrayView(buffer.constData(), n));
    }
}

// Sections in the order they are written: "Settings" first, then the notes by number (so that a file
// cut short keeps every note before the cut), then any others as they were met, keys outside every
// section last.
struct SectionRank {
    int group;
    long long number;
    quint64 seq;
    auto operator<=>(const SectionRank&) const = default;
};

SectionRank rankOf(const QString& name, quint64 seq) {
    if (name == settingsSection)
        return {0, 0, 0};
    if (name.startsWith(notePrefix)) {
        const QStringView digits = QStringView(name).sliced(notePrefix.size());
        bool ok = false;
        const long long n = digits.toLongLong(&ok);
        if (ok && n > 0 && QString::number(n) == digits)
            return {1, n, 0};
    }
    if (name.isEmpty())
        return {3, 0, 0};
    return {2, 0, seq};
}

#ifdef Q_OS_UNIX
// A file size limit ends the process with SIGXFSZ at the write that crosses it; ignored, the write fails
// with EFBIG and the save reports it.
void ignoreFileSizeSignal() {
    struct sigaction old {};
    if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        ::signal(SIGXFSZ, SIG_IGN);
}

SettingsStore::Failure failureOf(int err) {
    switch (err) {
    case ENOSPC:
        return SettingsStore::Failure::DiskFull;
    case EDQUOT:
        return SettingsStore::Failure::QuotaFull;
    case EFBIG:
        return SettingsStore::Failure::FileTooLarge;
    case EROFS:
        return SettingsStore::Failure::DiskReadOnly;
    case EACCES:
    case EPERM:
        return SettingsStore::Failure::FolderReadOnly;
    default:
        return SettingsStore::Failure::WriteFailed;
    }
}

#endif
// The names in a folder that fit one of the patterns, where '?' stands for any one character. Plain
// matching: Qt's own name filters compile a regular expression for every listing.
QStringList namesLike(const QDir& dir, std::initializer_list<QStringView> patterns, QDir::Filters filters) {
    auto fits = [](QStringView name, QStringView pattern) {
        if (name.size() != pattern.size())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i)
            if (pattern[i] != u'?' && pattern[i] != name[i])
                return false;
        return true;
    };
    QStringList names;
    for (const QString& name : dir.entryList(filters, QDir::Name))
        if (std::any_of(patterns.begin(), patterns.end(), [&](QStringView p) { return fits(name, p); }))
            names.append(name);
    return names;
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(defaultPath()) {}

SettingsStore::SettingsStore(const QString& iniPath) : m_path(iniPath) {
    open();
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::defaultPath() {
#ifdef Q_OS_WIN
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
#endif
    return QDir(base).filePath(QStringLiteral("paplt32/paplt32.ini"));
}

QString SettingsStore::path() const {
    return m_path;
}

QString SettingsStore::filePath() const {
    return file();
}

namespace {
// The end of a chain of links, as far as it goes (absolute).
QString linkChainEnd(const QFileInfo& link) {
    QString target = link.symLinkTarget();
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}
} // namespace

// The file itself: where the store's name is a symbolic link, the file it points to (a save replaces
// that file and keeps the link). A link to a file not there yet, in a folder that is, leads there too.
QString SettingsStore::file() const {
    const QFileInfo fi(m_path);
    if (fi.isSymLink()) {
        const QString target = fi.canonicalFilePath();
        if (!target.isEmpty())
            return target;
        const QString end = linkChainEnd(fi);
        if (!end.isEmpty() && QFileInfo(QFileInfo(end).absolutePath()).isDir())
            return end;
    }
    return m_path;
}

QString SettingsStore::missingLinkTarget() const {
    const QFileInfo fi(m_path);
    if (!fi.isSymLink() || file() != m_path)
        return QString();
    return linkChainEnd(fi);
}

SettingsStore::Stamp SettingsStore::stampOf(const QString& path) {
    Stamp s;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    const QFileInfo fi(path);
    if (!fi.exists())
        return s;
    s.exists = true;
    s.size = fi.size();
    s.modifiedNs = fi.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

QByteArray SettingsStore::digestOf(const QString& path) {
    QCryptographicHash hash(digestKind);
    if (!readPieces(path, [&](QByteArrayView bytes) { hash.addData(bytes); }))
        return QByteArray();
    return hash.result();
}

void SettingsStore::open() {
#ifdef Q_OS_UNIX
    ignoreFileSizeSignal();
#endif
    m_sections.clear();
    m_known = Known{};
    const QFileInfo fi(m_path);
    if (!fi.exists())
        return;
    if (!fi.isFile() || !readFile()) {
        // Something is there that cannot be read: never replace it with an empty store.
        m_sections.clear();
        m_damaged = true;
        m_unreadable = true;
        return;
    }
    if (m_damaged) {
        // What was read is kept; the first save writes it out whole.
        m_dirty = true;
        makeBackup();
    }
}

// Reads the file piece by piece: only the texts stay in memory, never the file's bytes as well.
bool SettingsStore::readFile() {
    const Stamp before = stampOf(m_path);
    QCryptographicHash hash(digestKind);
    // Keys of one section come together: the section is looked up once for them.
    QString current;
    Section* section = nullptr;
    inifile::Reader reader([&](inifile::Entry&& e) {
        if (!section || current != e.section) {
            section = &sectionFor(e.section);
            current = e.section;
        }
        put(*section, e.key, e.value);
    });
    QByteArray pending;
    qint64 size = 0;
    const bool read = readPieces(m_path, [&](QByteArrayView bytes) {
        hash.addData(bytes);
        size += bytes.size();
        pending += bytes;
        pending.remove(0, reader.feed(pending, false));
    });
    if (!read)
        return false;
    reader.feed(pending, true);
    m_damaged = reader.damaged();
    m_cutShort = reader.cutShort();
    m_readSize = size;
    m_known.stamp = stampOf(m_path);
    // Changed while it was read: a later save keeps that version aside.
    if (m_known.stamp == before)
        m_known.digest = hash.result();
    else
        m_known.stamp = Stamp{};
    return true;
}

SettingsStore::Section& SettingsStore::sectionFor(const QString& name) {
    auto s = m_sections.find(name);
    if (s == m_sections.end()) {
        s = m_sections.insert(name, Section{});
        s->seq = m_nextSeq++;
    }
    return *s;
}

qsizetype SettingsStore::Section::indexOf(const QString& key) const {
    if (entries.size() <= searchedKeys) {
        for (qsizetype i = 0; i < entries.size(); ++i)
            if (entries[i].first == key)
                return i;
        return -1;
    }
    return index.value(key, -1);
}

void SettingsStore::put(Section& s, const QString& key, const QString& text) {
    if (const qsizetype at = s.indexOf(key); at >= 0) {
        s.entries[at].second = text;
        return;
    }
    s.entries.append({key, text});
    if (s.entries.size() == searchedKeys + 1) {
        for (qsizetype i = 0; i < s.entries.size(); ++i)
            s.index.insert(s.entries[i].first, i);
    } else if (s.entries.size() > searchedKeys + 1) {
        s.index.insert(key, s.entries.size() - 1);
    }
}

const QString* SettingsStore::find(const QString& section, const QString& key) const {
    const auto s = m_sections.constFind(section);
    if (s == m_sections.cend())
        return nullptr;
    const qsizetype at = s->indexOf(key);
    return at < 0 ? nullptr : &s->entries[at].second;
}

void SettingsStore::markDamaged() {
    if (m_unreadable || m_damaged)
        return;
    m_damaged = true;
    m_dirty = true;
    makeBackup();
}

bool SettingsStore::makeBackup() {
    if (!m_backupPath.isEmpty())
        return true;
    const QString damaged = file();
    if (m_unreadable || !writable(QFileInfo(QFileInfo(damaged).absolutePath())))
        return false;
    for (int n = 0; n < 1000; ++n) {
        const QString candidate =
            damaged + QStringLiteral(".bad") + (n ? QStringLiteral(".%1").arg(n) : QString());
        if (QFileInfo::exists(candidate)) {
            // The same damaged file met again: its earlier copy serves.
            if (QFileInfo(candidate).size() == m_readSize && !m_known.digest.isEmpty() &&
                digestOf(candidate) == m_known.digest) {
                m_backupPath = candidate;
                return true;
            }
            continue;
        }
        if (privatefiles::copyFile(damaged, candidate)) {
            m_backupPath = candidate;
            return true;
        }
        return false;
    }
    return false;
}

QString SettingsStore::read(const QString& section, const QString& key, const QString& fallback) const {
    const QString* text = find(section, key);
    return text ? *text : fallback;
}

std::optional<QString> SettingsStore::value(const QString& section, const QString& key) const {
    const QString* text = find(section, key);
    return text ? std::optional<QString>(*text) : std::nullopt;
}

bool SettingsStore::contains(const QString& section, const QString& key) const {
    return find(section, key) != nullptr;
}

bool SettingsStore::hasSection(const QString& section) const {
    return m_sections.contains(section);
}

QStringList SettingsStore::sections() const {
    return m_sections.keys();
}

void SettingsStore::write(const QString& section, const QString& key, const QString& text) {
    if (const QString* old = find(section, key); old && *old == text)
        return;
    put(sectionFor(section), key, text);
    m_dirty = true;
}

void SettingsStore::removeSection(const QString& section) {
    if (m_sections.remove(section))
        m_dirty = true;
}

QList<SettingsStore::Line> SettingsStore::lines() const {
    QList<std::pair<SectionRank, const QString*>> order;
    order.reserve(m_sections.size());
    qsizetype count = 0;
    for (auto s = m_sections.cbegin(); s != m_sections.cend(); ++s) {
        order.append({rankOf(s.key(), s->seq), &s.key()});
        count += s->entries.size();
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QList<Line> out;
    out.reserve(count);
    for (const auto& [rank, name] : order) {
        const Section& s = *m_sections.constFind(*name);
        // "Total" leads, so that a file cut short still says how many notes it held.
        const qsizetype total = rank.group == 0 ? s.indexOf(totalKey) : -1;
        if (total >= 0)
            out.append({name, &s.entries[total].first, &s.entries[total].second});
        for (qsizetype k = 0; k < s.entries.size(); ++k)
            if (k != total)
                out.append({name, &s.entries[k].first, &s.entries[k].second});
    }
    return out;
}

// Writes the store's text to `sink` piece by piece, and reads it back as it goes: the text must give back
// every section, key and text in memory, in order. False (the failure set) when it does not or the sink
// failed; `digest` gets the digest of the text.
bool SettingsStore::writeText(const QList<Line>& lines, const Sink& sink, QByteArray* digest) {
    qsizetype checked = 0;
    QString differs;
    bool extra = false;
    inifile::Reader back([&](inifile::Entry&& got) {
        if (!differs.isEmpty() || extra)
            return;
        if (checked >= lines.size()) {
            extra = true;
            return;
        }
        const Line& want = lines[checked++];
        if (got.section != *want.section || got.key != *want.key || got.value != *want.text)
            differs = *want.section + u'/' + *want.key;
    });
    QCryptographicHash hash(digestKind);
    QByteArray out;
    out.reserve(piece + 4096);
    QByteArray pending;
    auto flush = [&](bool last) {
        hash.addData(out);
        if (!sink(out))
            return false;
        pending += out;
        out.clear();
        pending.remove(0, back.feed(pending, last));
        return true;
    };

    out += inifile::headerLine;
    out += eol;
    const QString* section = nullptr;
    for (const Line& line : lines) {
        if (line.section != section) {
            section = line.section;
            out += eol;
            out += '[';
            if (section->isEmpty())
                out += "General";
            else if (section->compare(u"general", Qt::CaseInsensitive) == 0)
                out += '%' + section->toLatin1();
            else
                inifile::appendName(out, *section);
            out += ']';
            out += eol;
        }
        inifile::appendName(out, *line.key);
        out += '=';
        inifile::appendValue(out, *line.text);
        out += eol;
        if (out.size() >= piece && !flush(false))
            return false;
    }
    out += eol;
    out += inifile::endLine;
    out += eol;
    if (!flush(true))
        return false;
    if (!differs.isEmpty())
        return fail(Failure::TextNotKept, differs);
    if (back.damaged() || extra || checked != lines.size())
        return fail(Failure::TextNotKept);
    *digest = hash.result();
    return true;
}

bool SettingsStore::fail(Failure why, const QString& detail) {
    m_failure = why;
    m_failureDetail = detail;
    return false;
}

SettingsStore::Failure SettingsStore::failure() const {
    return m_failure;
}

QString SettingsStore::failureDetail() const {
    return m_failureDetail;
}

bool SettingsStore::sync() {
    const QFileInfo target(file());
    const QString folder = target.absolutePath();
    removeLeftovers();
    m_failure = Failure::None;
    m_failureDetail.clear();
    if (!m_dirty)
        return true;
    // A file that could not be read, or a damaged one without its copy, is never overwritten.
    if (m_unreadable)
        return fail(Failure::Unreadable);
    // A link whose target is missing (a folder or drive not there yet) stays as it is: a file put in its
    // place would hide the notes once the target is back.
    if (const QString missing = missingLinkTarget(); !missing.isEmpty())
        return fail(Failure::LinkTargetMissing, missing);
    if (m_damaged && !makeBackup())
        return fail(Failure::DamagedWithoutCopy);

    const bool folderMade = !QFileInfo::exists(folder);
    if (!privatefiles::makeFolder(folder))
        return fail(Failure::FolderNotCreated);
    if (!writable(QFileInfo(folder)))
        return fail(Failure::FolderReadOnly);
    if (target.exists() && !target.isFile())
        return fail(Failure::NotAFile);
    if (target.exists() && !writable(target))
        return fail(Failure::FileReadOnly);

    if (!replaceFile(lines()))
        return false;
    // Modes are set on what the program made: the file, and the program's own folder, never a folder
    // that a link leads to.
    QFile::setPermissions(file(), filePermissions);
    const bool ownFolder = m_path == defaultPath() && !QFileInfo(m_path).isSymLink() &&
                           !QFileInfo(folder).isSymLink() &&
                           QFileInfo(folder) == QFileInfo(QFileInfo(m_path).absolutePath());
    if (folderMade || ownFolder)
        QFile::setPermissions(folder, folderPermissions);
    m_dirty = false;
    return true;
}

// Written to a new file and renamed over the old one: the store is the old file or the new one, never a
// mix. Every write error stops the rename, and the bytes on disk are read back before they replace the
// file. A file that another program put in place since it was last read or written is kept beside it.
bool SettingsStore::replaceFile(const QList<Line>& lines) {
    const QString target = file();
    const QString folder = QFileInfo(target).absolutePath();
    const QString temp = tempPathFor(target);
    QByteArray digest;
#ifdef Q_OS_UNIX
    const QByteArray tempName = QFile::encodeName(temp);
    auto failErrno = [&](int err) {
        ::unlink(tempName.constData());
        const Failure why = failureOf(err);
        return fail(why, why == Failure::WriteFailed ? qt_error_string(err) : QString());
    };
    ::unlink(tempName.constData());
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failErrno(errno);
    int writeError = 0;
    const Sink sink = [&](QByteArrayView bytes) {
        if (privatefiles::writeAll(fd, bytes.data(), bytes.size()))
            return true;
        writeError = errno;
        return false;
    };
    if (::fchmod(fd, 0600) != 0 || !writeText(lines, sink, &digest) || ::fsync(fd) != 0) {
        const int err = writeError ? writeError : errno;
        ::close(fd);
        if (m_failure == Failure::TextNotKept) {
            ::unlink(tempName.constData());
            return false;
        }
        return failErrno(err);
    }
    if (::close(fd) != 0)
        return failErrno(errno);
    if (digestOf(temp) != digest) {
        ::unlink(tempName.constData());
        return fail(Failure::ReadBackDiffers);
    }
    const Stamp now = stampOf(target);
    const QByteArray current = !now.exists            ? QByteArray()
                               : now == m_known.stamp ? m_known.digest
                                                      : digestOf(target);
    if (now.exists && current == digest) {
        ::unlink(tempName.constData()); // the file already says all of it
        m_known = Known{now, digest};
        return true;
    }
    if (now.exists && (!m_known.stamp.exists || current != m_known.digest))
        keepOutsideCopy(target);
    keepDailyCopy();
    if (::rename(tempName.constData(), QFile::encodeName(target).constData()) != 0)
        return failErrno(errno);
    privatefiles::syncFolder(folder);
#else
    QSaveFile save(target);
    save.setDirectWriteFallback(false);
    if (!save.open(QIODevice::WriteOnly))
        return fail(Failure::WriteFailed, save.errorString());
    save.setPermissions(filePermissions);
    const Sink sink = [&](QByteArrayView bytes) {
        return save.write(bytes.data(), bytes.size()) == bytes.size();
    };
    if (!writeText(lines, sink, &digest) || !save.flush() || save.error() != QFileDevice::NoError) {
        const QString why = save.errorString();
        save.cancelWriting();
        save.commit();
        return m_failure == Failure::TextNotKept ? false : fail(Failure::WriteFailed, why);
    }
    const Stamp now = stampOf(target);
    if (now.exists && (!m_known.stamp.exists ||
                       (now == m_known.stamp ? m_known.digest : digestOf(target)) != m_known.digest))
        keepOutsideCopy(target);
    keepDailyCopy();
    if (!save.commit())
        return fail(Failure::WriteFailed, save.errorString());
    if (digestOf(target) != digest)
        return fail(Failure::ReadBackDiffers);
    Q_UNUSED(temp);
#endif
    m_known = Known{stampOf(target), digest};
    return true;
}

QByteArray SettingsStore::fileDigest() const {
    const Stamp now = stampOf(file());
    return now.exists && now == m_known.stamp ? m_known.digest : QByteArray();
}

void SettingsStore::removeLeftovers() {
    if (m_leftoversChecked)
        return;
    m_leftoversChecked = true;
    removeLeftovers(QFileInfo(file()).absolutePath());
}

void SettingsStore::setNow(std::function<QDateTime()> now) {
    m_now = std::move(now);
}

QStringList SettingsStore::takeOutsideCopies() {
    return std::exchange(m_outsideCopies, {});
}

// The file in the store's place is not the one last read or written: another program (a sync tool, an
// editor, the program on another machine sharing this home) put it there. It is kept, private, beside
// the store before the save replaces it. One that is gone, or that could not be read when the store was
// (it is never replaced then), needs no copy.
void SettingsStore::keepOutsideCopy(const QString& target) {
    if (!QFileInfo(target).isFile())
        return;
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    const QString base = target + QStringLiteral(".outside-") + now.toString(u"yyyy-MM-dd-HHmmss");
    for (int n = 0; n < 100; ++n) {
        const QString copy = n ? base + QStringLiteral("-%1").arg(n) : base;
        if (QFileInfo::exists(copy))
            continue;
        bool made = false;
#ifdef Q_OS_UNIX
        // A second name for the file about to be replaced: nothing to copy, and never half written.
        made = ::link(QFile::encodeName(target).constData(), QFile::encodeName(copy).constData()) == 0;
        if (made) {
            ::chmod(QFile::encodeName(copy).constData(), 0600);
            privatefiles::syncFolder(QFileInfo(copy).absolutePath());
        }
#endif
        if (!made)
            made = privatefiles::copyFile(target, copy);
        if (made)
            m_outsideCopies.append(copy);
        return;
    }
}

void SettingsStore::setToday(std::function<QDate()> today) {
    m_today = std::move(today);
}

QStringList SettingsStore::dailyCopies() const {
    const QFileInfo fi(file());
    const QString prefix = fi.fileName() + u'.';
    QStringList copies;
    const QString pattern = prefix + QStringLiteral("\?\?\?\?-\?\?-\?\?");
    for (const QString& name : namesLike(QDir(fi.absolutePath()), {pattern}, QDir::Files | QDir::Hidden)) {
        if (QDate::fromString(name.mid(prefix.size()), u"yyyy-MM-dd").isValid())
            copies.append(fi.absoluteDir().filePath(name));
    }
    return copies; // oldest first
}

QString SettingsStore::newestDailyCopy() const {
    const QStringList copies = dailyCopies();
    return copies.isEmpty() ? QString() : copies.last();
}

// The file as it stands, kept as today's copy unless there is one already; the oldest copies beyond
// the newest seven go. A copy that cannot be made does not stop the save.
void SettingsStore::keepDailyCopy() {
    if (!QFileInfo(file()).isFile())
        return;
    const QDate today = m_today ? m_today() : QDate::currentDate();
    if (!today.isValid())
        return;
    const QString copy = file() + u'.' + today.toString(u"yyyy-MM-dd");
    if (QFileInfo::exists(copy))
        return;
    bool made = false;
#ifdef Q_OS_UNIX
    // A second name for the file about to be replaced: nothing to copy, and never half written.
    made = ::link(QFile::encodeName(file()).constData(), QFile::encodeName(copy).constData()) == 0;
    if (made)
        ::chmod(QFile::encodeName(copy).constData(), 0600);
#endif
    if (!made && !privatefiles::copyFile(file(), copy))
        return;
    QStringList copies = dailyCopies();
    while (copies.size() > dailyCopiesKept)
        QFile::remove(copies.takeFirst());
}

// What a killed save leaves beside the store: this program's temporary files, and the folders
// (".paplt32-XXXXXX", holding write.ini and check.ini) that earlier versions saved through.
void SettingsStore::removeLeftovers(const QString& folder) const {
    QDir dir(folder);
    if (!dir.exists() || !writable(QFileInfo(folder)))
        return;
    const QString name = QFileInfo(file()).fileName();
    // The store's own ("<file>.saving") and those of its copies ("<file>.<...>.saving").
    for (const QString& temp : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (temp.startsWith(name + u'.') && temp.endsWith(QLatin1String(".saving")) &&
            !QFileInfo(dir.filePath(temp)).isSymLink())
            dir.remove(temp);
    }
    for (const QString& sub :
         namesLike(dir, {u".paplt32-??????"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QDir old(dir.filePath(sub));
        const QFileInfoList inside =
            old.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        const bool onlyOurs = std::all_of(inside.cbegin(), inside.cend(), [](const QFileInfo& f) {
            return f.isFile() && !f.isSymLink() &&
                   (f.fileName() == QLatin1String("write.ini") || f.fileName() == QLatin1String("check.ini"));
        });
        if (!onlyOurs)
            continue;
        for (const QFileInfo& f : inside)
            old.remove(f.fileName());
        dir.rmdir(sub);
    }
}

bool SettingsStore::wasDamaged() const {
    return m_damaged;
}

bool SettingsStore::wasCutShort() const {
    return m_cutShort;
}

bool SettingsStore::wasUnreadable() const {
    return m_unreadable;
}

QString SettingsStore::backupPath() const {
    return m_backupPath;
}
