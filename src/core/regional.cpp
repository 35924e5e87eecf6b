#include "regional.h"

#include <QList>
#include <optional>

namespace regional {

namespace {
const QString zeroText = QStringLiteral("00:00:00");

// Applies f to every part of a date/time format that lies outside quoted literal text.
template <typename F> QString mapUnquoted(const QString& format, F f) {
    QString out;
    QString run;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            if (!quoted) {
                out += f(run);
                run.clear();
            }
            quoted = !quoted;
            out += c;
        } else if (quoted) {
            out += c;
        } else {
            run += c;
        }
    }
    out += f(run);
    return out;
}

// Every run of `letter` in a format part replaced by `by`.
QString replaceRuns(const QString& part, QChar letter, const QString& by) {
    QString out;
    for (qsizetype i = 0; i < part.size();) {
        if (part[i] != letter) {
            out += part[i++];
            continue;
        }
        while (i < part.size() && part[i] == letter)
            ++i;
        out += by;
    }
    return out;
}

// The time-zone field (a run of t, perhaps in parentheses) with the blanks around it becomes one blank.
QString dropZone(const QString& part) {
    QString out;
    for (qsizetype i = 0; i < part.size();) {
        qsizetype j = i;
        while (j < part.size() && part[j].isSpace())
            ++j;
        const bool open = j < part.size() && part[j] == u'(';
        qsizetype k = open ? j + 1 : j;
        const qsizetype zoneStart = k;
        while (k < part.size() && part[k] == u't')
            ++k;
        if (k == zoneStart) {
            out += part[i++];
            continue;
        }
        if (k < part.size() && part[k] == u')')
            ++k;
        while (k < part.size() && part[k].isSpace())
            ++k;
        out += u' ';
        i = k;
    }
    return out;
}

// The short date format with a four-digit year: Qt reads a two-digit year back as 19yy.
QString writeDateFormat(const QLocale& locale) {
    return mapUnquoted(locale.dateFormat(QLocale::ShortFormat),
                       [](const QString& part) { return replaceRuns(part, u'y', QStringLiteral("yyyy")); });
}

// The long time format without its time-zone part, which Qt cannot read back ("h:mm:ss AP t",
// "H:mm:ss (t)", "t HH:mm:ss").
QString writeTimeFormat(const QLocale& locale) {
    return mapUnquoted(locale.timeFormat(QLocale::LongFormat), dropZone).trimmed();
}

// For reading, accept one digit where the format writes two ("1.2.2026", "9:05:00"); month and day
// names (MMM, dddd) stay as they are.
QString lenient(const QString& format) {
    return mapUnquoted(format, [](QString part) {
        for (const QChar c : {u'd', u'M', u'H', u'h', u'm', u's'}) {
            QString out;
            qsizetype i = 0;
            while (i < part.size()) {
                qsizetype j = i;
                while (j < part.size() && part[j] == c)
                    ++j;
                if (j == i) {
                    out += part[i++];
                    continue;
                }
                out += (j - i == 2) ? QString(c) : part.mid(i, j - i);
                i = j;
            }
            part = out;
        }
        return part;
    });
}
} // namespace

QString dateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, writeDateFormat(locale));
}

QString timeText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, writeTimeFormat(locale));
}

QString storedDate(const QDate& date, const QLocale& locale) {
    return date.isValid() ? dateText(date, locale) : zeroText;
}

QString storedTime(const QTime& time, const QLocale& locale) {
    return time.isValid() && time != QTime(0, 0) ? timeText(time, locale) : zeroText;
}

QDate parseDate(const QString& text, bool* ok, const QLocale& locale) {
    const QString t = text.trimmed();
    auto done = [ok](QDate d, bool good) {
        if (ok)
            *ok = good;
        return d;
    };
    if (t == zeroText)
        return done(QDate(), true);
    if (t.isEmpty())
        return done(QDate(), false);
    const QString own = writeDateFormat(locale);
    for (const QString& f : {own, lenient(own)}) {
        if (QDate d = locale.toDate(t, f); d.isValid())
            return done(d, true);
    }
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    for (const QString& f : {shortFormat, lenient(shortFormat)}) {
        if (QDate d = locale.toDate(t, f); d.isValid()) {
            // A two-digit year means 1930..2029, as the desktop's own date settings have it.
            if (!f.contains(QStringLiteral("yyyy")) && d.year() < 1930)
                d = d.addYears(100);
            return done(d, true);
        }
    }
    if (QDate d = QDate::fromString(t, Qt::ISODate); d.isValid())
        return done(d, true);
    return done(QDate(), false);
}

QTime parseTime(const QString& text, bool* ok, const QLocale& locale) {
    const QString t = text.trimmed();
    auto done = [ok](QTime v, bool good) {
        if (ok)
            *ok = good;
        return v;
    };
    if (t == zeroText)
        return done(QTime(0, 0), true);
    if (t.isEmpty())
        return done(QTime(), false);
    const QString own = writeTimeFormat(locale);
    const QString shortFormat = locale.timeFormat(QLocale::ShortFormat);
    // What a user types into a time box: "14:30", "9:05", "14:30:00", also where the locale counts
    // hours with AM/PM.
    const QStringList formats{own,
                              lenient(own),
                              shortFormat,
                              lenient(shortFormat),
                              QStringLiteral("H:m:s"),
                              QStringLiteral("H:m"),
                              QStringLiteral("h:m:s AP"),
                              QStringLiteral("h:m AP")};
    for (const QString& f : formats) {
        if (QTime v = locale.toTime(t, f); v.isValid())
            return done(v, true);
    }
    if (QTime v = QTime::fromString(t, Qt::ISODate); v.isValid())
        return done(v, true);
    return done(QTime(), false);
}

QString storedDateFormat(const QLocale& locale) {
    return writeDateFormat(locale);
}

QString storedTimeFormat(const QLocale& locale) {
    return writeTimeFormat(locale);
}

namespace {
// Reads `t` in the format it was written in: with the user's locale for names and digits, then with the
// C locale (English names, "AM"/"PM"), for a format whose names the user's locale does not share.
template <typename T, typename Read>
std::optional<T> readInWrittenFormat(const QString& t, const QString& format, const QLocale& locale,
                                     Read read) {
    if (format.isEmpty())
        return std::nullopt;
    for (const QLocale& l : {locale, QLocale::c()}) {
        for (const QString& f : {format, lenient(format)}) {
            if (T v = read(l, t, f); v.isValid())
                return v;
        }
    }
    return std::nullopt;
}
} // namespace

QDate readStoredDate(const QString& text, const QString& writtenFormat, bool* ok, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == zeroText) {
        if (ok)
            *ok = true;
        return QDate();
    }
    if (auto d = readInWrittenFormat<QDate>(
            t, writtenFormat, locale,
            [](const QLocale& l, const QString& s, const QString& f) { return l.toDate(s, f); })) {
        if (ok)
            *ok = true;
        return *d;
    }
    return parseDate(t, ok, locale);
}

QTime readStoredTime(const QString& text, const QString& writtenFormat, bool* ok, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t == zeroText) {
        if (ok)
            *ok = true;
        return QTime(0, 0);
    }
    if (auto v = readInWrittenFormat<QTime>(
            t, writtenFormat, locale,
            [](const QLocale& l, const QString& s, const QString& f) { return l.toTime(s, f); })) {
        if (ok)
            *ok = true;
        return *v;
    }
    return parseTime(t, ok, locale);
}

} // namespace regional
