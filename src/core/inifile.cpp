/*
 * Reads and writes the text form of a settings file. Names take "%" escapes and "\" for "/", and
 * values take C-style backslash escapes and double quotes; appendName and appendValue write the
 * forms that readName and readValue read. Reader takes a file in pieces. Each feed call consumes
 * only complete lines and hands every entry, with the section then current, to its callback. It
 * returns how many bytes it used, so the caller passes the rest again with the next bytes and sets
 * last on the final piece. It also marks the file damaged or cut short, and parse does all of this
 * in one call.
 */
#include "inifile.h"

#include <QStringDecoder>

namespace inifile {

namespace {
bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool isBlankOrLineEnd(char c) {
    return c == ' ' || c == '\t' || isLineEnd(c);
}

// The value of a hex digit of either case, or -1 for anything else; the "%" escapes of names and
// the "\x" escapes of values both use it.
int hexValue(char16_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octValue(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

constexpr char upperHex[] = "0123456789ABCDEF";

// Writes value in hex, most significant digit first, padded with zeros to minDigits; digits
// chooses the case. For example 0x1F with minDigits 4 gives "001F".
void appendHex(QByteArray& out, uint value, int minDigits, const char* digits) {
    char buf[8];
    int n = 0;
    // The do-while writes at least one digit, so 0 still gives "0".
    do {
        buf[n++] = digits[value % 16];
        value /= 16;
    } while (value != 0 || n < minDigits);
    // buf holds the digits lowest first, so they are copied out backwards.
    while (n > 0)
        out += buf[--n];
}

// Characters that a reader or an editor could change or drop when written as they are.
bool needsEscape(char16_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 || c == 0xfeff ||
           c == 0xfffe || c == 0xffff;
}

// Encodes one code point as one to four UTF-8 bytes; for example U+00E9 gives 0xC3 0xA9.
void appendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xf0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3f));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

// Drops a trailing run of blanks, but none before `limit` (what an escape or a quote produced stays).
void chopBlanks(QString& s, qsizetype limit) {
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == u' ' || s[n - 1] == u'\t'))
        --n;
    s.truncate(n);
}
} // namespace

// Decodes a section or key name. "\" stands for "/", "%XX" for a character up to 0xFF, and
// "%UXXXX" for any UTF-16 unit. An escape with too few digits, or with a non-hex digit, keeps its
// "%" as plain text and the characters after it are read again as they are. For example "a%20b"
// gives "a b", and "%G1" stays "%G1".
QString readName(QByteArrayView bytes) {
    const QString decoded = QString::fromUtf8(bytes);
    QString out;
    out.reserve(decoded.size());
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c != u'%' || i + 1 >= decoded.size()) {
            out += c;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded[first] == u'U') {
            ++first;
            digits = 4;
        }
        if (first + digits > decoded.size()) {
            out += c;
            continue;
        }
        uint code = 0;
        bool ok = true;
        for (qsizetype k = first; k < first + digits; ++k) {
            const int h = hexValue(decoded[k].unicode());
            ok = ok && h >= 0;
            // max keeps the sum defined when a digit is bad; ok alone decides whether the code is
            // used.
            code = code * 16 + uint(std::max(h, 0));
        }
        if (!ok) {
            out += c;
            continue;
        }
        out += QChar(char16_t(code));
        // Moves past the digits used; the loop's ++i then steps beyond the last one.
        i = first + digits - 1;
    }
    return out;
}

// Decodes a value. Leading blanks are skipped, backslash escapes work as in C, and the quote
// characters are removed while what they enclose is kept. Trailing blanks are dropped only when
// the value had no quotes at all.
QString readValue(QByteArrayView str) {
    QString out;
    out.reserve(str.size());
    bool inQuotes = false;
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = str.size();
    auto skipBlanks = [&] {
        while (i < n && (str[i] == ' ' || str[i] == '\t'))
            ++i;
    };
    skipBlanks();
    // Trailing blanks before this index came from an escape or a closing quote and are never
    // chopped.
    qsizetype chopLimit = 0;
    while (i < n) {
        const char c = str[i];
        if (c == '\\') {
            // A backslash as the last byte yields nothing.
            if (++i >= n)
                break;
            const char e = str[i++];
            switch (e) {
            case 'a':
                out += u'\a';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'v':
                out += u'\v';
                break;
            case '"':
            case '?':
            case '\'':
            case '\\':
                out += QLatin1Char(e);
                break;
            case 'x':
                // Takes every following hex digit, wrapping within 16 bits, so "\x41" gives "A". A
                // "\x" with no digit after it yields nothing.
                if (i < n && hexValue(uchar(str[i])) >= 0) {
                    char16_t v = 0;
                    for (int h; i < n && (h = hexValue(uchar(str[i]))) >= 0; ++i)
                        v = char16_t(v * 16 + h);
                    out += QChar(v);
                }
                break;
            case '\n':
            case '\r':
                // An escaped line end joins the next line ("\r\n" and "\n\r" count as one).
                if (i < n && isLineEnd(str[i]) && str[i] != e)
                    ++i;
                break;
            default:
                // Takes every following octal digit, with no limit of three, so "\101" gives "A".
                if (int o = octValue(e); o >= 0) {
                    char16_t v = char16_t(o);
                    for (; i < n && (o = octValue(str[i])) >= 0; ++i)
                        v = char16_t(v * 8 + o);
                    out += QChar(v);
                }
                // any other escaped character is dropped, as QSettings does
                break;
            }
            chopLimit = out.size();
        } else if (c == '"') {
            ++i;
            quoted = true;
            // After a closing quote, blanks are skipped, so '"a" b' gives "ab".
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = out.size();
            }
        } else {
            qsizetype j = i + 1;
            while (j < n && str[j] != '\\' && str[j] != '"')
                ++j;
            // A plain run up to the next backslash or quote is decoded as UTF-8 in one piece, so
            // multi-byte characters stay whole.
            out += QString::fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted)
        chopBlanks(out, chopLimit);
    // Room taken for escapes and multi-byte characters would stay with the text as long as it lives.
    if (out.capacity() > out.size() + out.size() / 8 + 16)
        out.squeeze();

    // QSettings' own markers for texts: "@@" stands for a leading "@", "@String(...)" for a text with NUL
    // characters. Every other "@..." is the user's text.
    if (out.startsWith(u"@@"))
        out.remove(0, 1);
    else if (out.startsWith(u"@String(") && out.endsWith(u')'))
        out = out.sliced(8, out.size() - 9);
    return out;
}

// Encodes a name in the form readName reads. "/" becomes "\", and letters, digits, "_", "-" and
// "." stay as they are. Other characters up to 0xFF become "%XX", and the rest become "%UXXXX", in
// upper-case hex. For example "a b" becomes "a%20b", and a "\" in a name becomes "%5C".
void appendName(QByteArray& out, QStringView name) {
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == '/') {
            out += '\\';
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '-' || c == '.') {
            out += char(c);
        } else if (c <= 0xff) {
            out += '%';
            appendHex(out, c, 2, upperHex);
        } else {
            out += "%U";
            appendHex(out, c, 4, upperHex);
        }
    }
}

// Encodes text in the form readValue reads. Control characters, the quote and the backslash get C
// escapes, and the characters listed in needsEscape get "\x" escapes. Surrogate pairs become one
// UTF-8 sequence, and everything else is written as UTF-8.
void appendValue(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    bool needsQuotes = false;
    // After "\x" escapes a reader takes every following hex digit into the escape: such digits are
    // escaped too.
    bool escapeHexDigit = false;
    // The doubled "@" is undone by readValue, so user text starting with "@" is not taken for a
    // marker.
    if (text.startsWith(u'@'))
        out += '@';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // One ";", "," or "=" anywhere makes the whole value quoted.
        if (c == ';' || c == ',' || c == '=')
            needsQuotes = true;
        // For example 0x01 followed by "A" is written "\x1\x41"; a bare "A" would be read as a
        // further digit of "\x1". The flag stays set across escaped digits, so a run of them is
        // escaped throughout.
        if (escapeHexDigit && c < 0x80 && hexValue(c) >= 0) {
            out += "\\x";
            appendHex(out, c, 1, "0123456789abcdef");
            continue;
        }
        escapeHexDigit = false;
        switch (c) {
        case '\a':
            out += "\\a";
            continue;
        case '\b':
            out += "\\b";
            continue;
        case '\f':
            out += "\\f";
            continue;
        case '\n':
            out += "\\n";
            continue;
        case '\r':
            out += "\\r";
            continue;
        case '\t':
            out += "\\t";
            continue;
        case '\v':
            out += "\\v";
            continue;
        case '"':
            out += "\\\"";
            continue;
        case '\\':
            out += "\\\\";
            continue;
        default:
            break;
        }
        // A valid surrogate pair becomes one four-byte UTF-8 sequence. A lone surrogate has no
        // UTF-8 form and gets a "\x" escape instead.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else if (needsEscape(c) || QChar::isSurrogate(c)) {
            out += "\\x";
            appendHex(out, c, 1, "0123456789abcdef");
            escapeHexDigit = true;
        } else {
            appendUtf8(out, c);
        }
    }
    // The quotes also protect a leading or trailing space, which readValue would otherwise skip or
    // drop. The test looks at the bytes written for this value only.
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// Feeding everything with last set makes the reader use every byte, so the result holds every
// entry and both flags.
Parsed parse(QByteArrayView data) {
    Parsed result;
    Reader reader([&result](Entry&& e) { result.entries.append(std::move(e)); });
    reader.feed(data, true);
    result.damaged = reader.damaged();
    result.cutShort = reader.cutShort();
    return result;
}

// The checks of the file's first bytes; how many bytes they took (a byte order mark), or -1 when more are
// needed.
qsizetype Reader::start(QByteArrayView data, bool last) {
    // Waits for the header's length plus three bytes, which leaves room for a byte order mark,
    // unless no more bytes will come.
    const QByteArrayView header(headerLine);
    if (!last && data.size() < header.size() + 3)
        return -1;
    m_started = true;
    qsizetype skipped = 0;
    if (data.startsWith("\xef\xbb\xbf")) {
        data = data.sliced(3);
        skipped = 3;
    }
    m_ours = data.startsWith(header.first(9)); // "; Zovuzor"
    // Cut short within its first line, a file of ours holds only the start of that line.
    if (data.size() >= 3 && !m_ours && header.startsWith(data)) {
        m_cutShort = true;
        m_damaged = true;
        // With m_done set, feed only checks the remaining bytes and yields no entries.
        m_done = true;
    }
    return skipped;
}

// Bytes that are not UTF-8, or NUL bytes, are damage.
void Reader::check(QByteArrayView bytes) {
    // The stateful decoder m_utf8 carries a character split between pieces or between feed calls
    // over to the next piece; the decoded text itself is discarded.
    constexpr qsizetype piece = 1 << 14;
    QChar buffer[piece + 4];
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const QByteArrayView part = bytes.sliced(at, std::min(piece, bytes.size() - at));
        m_utf8.appendToBuffer(buffer, part);
        if (part.contains('\0'))
            m_damaged = true;
    }
    if (m_utf8.hasError())
        m_damaged = true;
}

// Returns how many bytes it used, which is 0 while start still needs more. Only those bytes are
// checked, so the bytes passed again in the next call are checked once, when they are used.
qsizetype Reader::feed(QByteArrayView data, bool last) {
    qsizetype pos = 0;
    if (!m_started) {
        pos = start(data, last);
        if (pos < 0)
            return 0;
    }
    if (m_done) {
        check(data);
        return data.size();
    }
    const qsizetype n = data.size();
    while (true) {
        qsizetype p = pos;
        while (p < n && isBlankOrLineEnd(data[p]))
            ++p;
        pos = p;
        if (p >= n)
            break;
        if (data[p] == ';') {
            qsizetype q = p;
            while (q < n && !isLineEnd(data[q]))
                ++q;
            // A comment line without its line end may go on in the next piece, so it waits unless
            // this piece is the last.
            if (q >= n && !last)
                break;
            // The closing marker sets m_sawEnd; a file of ours that reaches its end without it
            // counts as cut short.
            if (data.sliced(p, q - p).trimmed() == QByteArrayView(endLine))
                m_sawEnd = true;
            pos = q;
            continue;
        }

        // One line: up to a line end or a comment outside quotes; an escaped line end continues it. A
        // quote still open at the line end closes there. A line that may go on in the next piece waits.
        qsizetype equals = -1;
        bool inQuotes = false;
        bool comment = false;
        bool whole = true;
        qsizetype i = p;
        while (i < n) {
            const char c = data[i];
            if (isLineEnd(c))
                break;
            if (c == '\\') {
                if (++i < n) {
                    const char e = data[i++];
                    // An escaped line end at the very end of the piece may be the first half of
                    // "\r\n", so the line waits.
                    if (isLineEnd(e) && i >= n && !last)
                        whole = false;
                    // "\r\n" or "\n\r" after a backslash count as one line end, and the line
                    // continues on the next.
                    if (isLineEnd(e) && i < n && isLineEnd(data[i]) && data[i] != e)
                        ++i;
                } else if (!last) {
                    whole = false;
                }
                continue;
            }
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes && equals < 0) {
                equals = i;
            } else if (c == ';' && !inQuotes) {
                comment = true;
                break;
            }
            ++i;
        }
        const qsizetype end = i;
        qsizetype next = end;
        if (comment)
            while (next < n && !isLineEnd(data[next]))
                ++next;
        // A line that reaches the end of a piece that is not the last may be incomplete; it, and
        // everything after it, waits for the next call.
        if (!whole || (next >= n && !last))
            break;
        // An unclosed quote still yields the entry, but the file counts as damaged.
        if (inQuotes)
            m_damaged = true;
        line(data, p, equals, end);
        pos = next;
    }
    check(data.first(pos));
    if (last && m_ours && !m_sawEnd) {
        m_cutShort = true;
        m_damaged = true;
    }
    return pos;
}

// Turns one line into a section change or an entry. A "[" line sets the section for the entries
// after it. A line without "=" outside quotes is damage and is dropped.
void Reader::line(QByteArrayView data, qsizetype start, qsizetype equals, qsizetype end) {
    const QByteArrayView text = data.sliced(start, end - start);
    if (text.startsWith('[')) {
        qsizetype close = text.indexOf(']');
        if (close < 0) {
            m_damaged = true;
            close = text.size();
        }
        const QByteArrayView name = text.sliced(1, close - 1).trimmed();
        // For example "[%general]" gives the section named "general", since sliced(1) removes the
        // "%".
        if (name.compare("general", Qt::CaseInsensitive) == 0)
            m_section.clear(); // QSettings' name for the keys outside every section
        else if (name.compare("%general", Qt::CaseInsensitive) == 0)
            m_section = QString::fromLatin1(name.sliced(1));
        else
            m_section = readName(name);
        return;
    }
    if (equals < 0) {
        m_damaged = true;
        return;
    }
    QString key = readName(data.sliced(start, equals - start).trimmed());
    Entry e;
    // A "/" in the key of a named section stays in the key. Otherwise the full path is split at
    // its first "/": section "a/b" with key "k" gives section "a" and key "b/k", and key "x/y"
    // outside every section gives section "x" and key "y".
    if (!m_section.contains(u'/') && (!m_section.isEmpty() || !key.contains(u'/'))) {
        e.section = m_section;
        e.key = std::move(key);
    } else {
        // A name with "/" (written "\") reaches into a sub-section, as QSettings has it.
        const QString full = m_section.isEmpty() ? key : m_section + u'/' + key;
        const qsizetype slash = full.indexOf(u'/');
        e.section = full.left(slash);
        e.key = full.mid(slash + 1);
    }
    // The value runs from after the first "=" outside quotes up to the line end or the comment.
    e.value = readValue(data.sliced(equals + 1, end - equals - 1));
    m_onEntry(std::move(e));
}

} // namespace inifile
