#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringView>
#include <functional>

// The store's INI text, read and written by the program itself.
//
// Reading takes every file earlier versions wrote (through QSettings) the way QSettings reads it:
// "[Paplet%201]" section names with %XX and %UXXXX escapes, values with quotes, backslash escapes
// (\n, \t, \xHHHH, octal), "@@" for a leading "@", "@String(...)", ";" comments. Where QSettings would
// turn a hand-written value into a list ("10,5") or a typed value ("@Rect(1 2 3 4)"), the user's text is
// kept as it stands. Unlike QSettings, a U+FEFF at the start of a value is kept, and a quote left open
// ends with its line instead of swallowing the lines after it.
//
// Writing produces text that QSettings reads back to the same values too, with every character that a
// reader or an editor could change written as an escape: control characters, U+0085, U+2028, U+2029,
// U+FEFF, U+FFFE, U+FFFF and unpaired surrogates.
namespace inifile {

// The first line of every file the program writes, and its last: a file that starts with the first but
// lacks the last was cut short.
inline constexpr char headerLine[] = "; Zovuzor notes and settings. A save writes this file whole; it ends "
                                     "with the line \"; end\".";
inline constexpr char endLine[] = "; end";

struct Entry {
    QString section; // "" for keys outside every section ("[General]")
    QString key;
    QString value;
};

struct Parsed {
    QList<Entry> entries; // in file order; where a key comes twice, the later one counts
    // Something the reader had to guess at: a quote left open at the end of a line, a section header
    // without "]", a line without "=", bytes that are not UTF-8, NUL bytes.
    bool damaged = false;
    // Written by this program (headerLine first) but without its last line.
    bool cutShort = false;
};

Parsed parse(QByteArrayView data);

// Reads the text piece by piece, so that a big file never has to be in memory whole: feed() takes the
// lines that are whole in `data` (all of it when `last`), hands each entry to the callback and says how
// many bytes it took; the bytes it left come again at the start of the next piece.
class Reader {
public:
    explicit Reader(std::function<void(Entry&&)> onEntry) : m_onEntry(std::move(onEntry)) {}
    qsizetype feed(QByteArrayView data, bool last);
    bool damaged() const { return m_damaged; }
    bool cutShort() const { return m_cutShort; }

private:
    qsizetype start(QByteArrayView data, bool last);
    void line(QByteArrayView data, qsizetype start, qsizetype equals, qsizetype end);
    void check(QByteArrayView bytes);

    std::function<void(Entry&&)> m_onEntry;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
    QString m_section;
    bool m_started = false;
    bool m_ours = false;
    bool m_sawEnd = false;
    bool m_done = false;
    bool m_damaged = false;
    bool m_cutShort = false;
};

// Names and values as they stand in the file.
void appendName(QByteArray& out, QStringView name);
void appendValue(QByteArray& out, QStringView text);
QString readName(QByteArrayView bytes);
QString readValue(QByteArrayView bytes);

} // namespace inifile
