#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The per-user store: one INI file (paplt32/paplt32.ini in the per-user config folder). A section is an
// INI group; texts round-trip exactly, whatever characters they hold. The file is read once when the
// store opens; writes stay in memory and reach the disk at sync(), and nowhere else.
//
// The file is written whole, section "Settings" first with "Total" as its first key, then the notes in
// the order of their numbers, so that a file cut short keeps every note before the cut; its last line
// tells a whole file from one cut short. Every file an earlier version wrote still reads.
//
// Where the store's name is a symbolic link (a dotfiles manager's), the file is the link's target: saves,
// copies and the recovery journal go beside it and the link stays a link; a link whose target is missing
// is never replaced. Before a save replaces the file, it checks that the file is still the one it last
// read or wrote; a version another program (a sync tool, another machine) put there is kept beside it.
class SettingsStore {
public:
    // Why the last sync() did not write the file.
    enum class Failure {
        None,
        Unreadable,         // the file could not be read at start, so it is never replaced
        DamagedWithoutCopy, // the file was damaged and no copy of it could be kept beside it
        FolderNotCreated,
        FolderReadOnly,
        FileReadOnly,
        NotAFile,          // something other than a file stands where the store belongs
        LinkTargetMissing, // the store's name is a link to a file that is not there (failureDetail())
        DiskFull,          // no space left on the disk
        QuotaFull,         // the user's disk quota is used up
        DiskReadOnly,
        FileTooLarge,    // the process's file size limit
        ReadBackDiffers, // the bytes on disk were not the bytes written
        TextNotKept,     // a text did not read back from the file text (names the section and key)
        WriteFailed,     // any other error of the system (failureDetail() holds its text)
    };

    // The store at its usual place for this user.
    SettingsStore();
    // The store in the given file (tests, benchmarks).
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    static QString defaultPath();
    QString path() const;
    // The file itself: the target of the link when the store's name is one, the name itself otherwise (and
    // while the link's target is missing).
    QString filePath() const;
    // Where the store's name is a link whose target is not there: that target; "" otherwise.
    QString missingLinkTarget() const;

    // The stored text, or `fallback` when the key or its section is missing; an empty value gives "".
    QString read(const QString& section, const QString& key, const QString& fallback) const;
    // The stored text, or nothing when the key or its section is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    // Every section that holds at least one key.
    QStringList sections() const;
    void write(const QString& section, const QString& key, const QString& text);
    void removeSection(const QString& section);

    // Writes everything to disk atomically (old file or new file, never a mix). False when the file could
    // not be written (failure() says why); nothing in memory is lost. The first call of a run also
    // removes what a save that was killed left beside the store.
    bool sync();
    // The SHA-256 digest of the file's bytes, known from its last read or write while the file is still
    // that one; "" otherwise.
    QByteArray fileDigest() const;
    // Removes what a save that was killed left beside the store (once a run; sync() does it too). Only
    // the instance that runs may: another one's save may be in progress until then.
    void removeLeftovers();
    Failure failure() const;
    QString failureDetail() const;

    // The file existed but could not be read whole (also: cut short, or its note count did not match its
    // notes). A copy of it is kept beside it (backupPath()) before anything is written; without that copy
    // the file is never replaced.
    bool wasDamaged() const;
    bool wasCutShort() const;
    // Something stands where the file belongs that could not be read at all.
    bool wasUnreadable() const;
    QString backupPath() const;
    // What was read is not what the file meant (found by the caller, for example a note count that
    // does not match the notes): handled like a damaged file.
    void markDamaged();

    // Before the first save of each day that changes the file, the file as it was is kept beside it as
    // "<file>.<yyyy-MM-dd>"; the newest seven such copies stay. The newest one, or "" when none exists:
    QString newestDailyCopy() const;
    static constexpr int dailyCopiesKept = 7;
    // Today's date for the daily copies (tests).
    void setToday(std::function<QDate()> today);

    // The copies "<file>.outside-<yyyy-MM-dd-HHmmss>" of versions that another program had put in the
    // file's place when a save replaced it, kept since the last call (oldest first).
    QStringList takeOutsideCopies();
    // The moment that names an outside copy (tests).
    void setNow(std::function<QDateTime()> now);

private:
    struct Section {
        QList<std::pair<QString, QString>> entries; // key and text, in the order read or first written
        // key -> its place in entries, for sections with many keys (a note has twelve: those are searched)
        QHash<QString, qsizetype> index;
        qsizetype indexOf(const QString& key) const;
        quint64 seq = 0; // when the section was first met, for the order of unknown sections
    };
    // One line of the file: a key and its text in a section.
    struct Line {
        const QString* section;
        const QString* key;
        const QString* text;
    };

    // The file as last read or written: where it is on the disk, and a digest of its bytes.
    struct Stamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Known {
        Stamp stamp;
        QByteArray digest;
    };
    using Sink = std::function<bool(QByteArrayView)>;

    void open();
    bool readFile();
    QString file() const;
    Section& sectionFor(const QString& name);
    static void put(Section& s, const QString& key, const QString& text);
    const QString* find(const QString& section, const QString& key) const;
    bool makeBackup();
    QList<Line> lines() const;
    bool writeText(const QList<Line>& lines, const Sink& sink, QByteArray* digest);
    bool fail(Failure why, const QString& detail = QString());
    bool replaceFile(const QList<Line>& lines);
    void keepOutsideCopy(const QString& target);
    void keepDailyCopy();
    void removeLeftovers(const QString& folder) const;
    QStringList dailyCopies() const;
    static Stamp stampOf(const QString& path);
    static QByteArray digestOf(const QString& path);

    QString m_path;
    QHash<QString, Section> m_sections;
    quint64 m_nextSeq = 0;
    bool m_dirty = false;
    bool m_damaged = false;
    bool m_cutShort = false;
    bool m_unreadable = false;
    bool m_leftoversChecked = false;
    Known m_known;         // the file as last read or written
    qint64 m_readSize = 0; // the size of the file as read at start
    QString m_backupPath;
    Failure m_failure = Failure::None;
    QString m_failureDetail;
    std::function<QDate()> m_today;
    std::function<QDateTime()> m_now;
    QStringList m_outsideCopies;
};
