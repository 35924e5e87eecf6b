#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

// Dates and times as text in the user's regional formats (QLocale::system()): the short date with a
// four-digit year and the long time without its time-zone part, so that every text written reads back
// to the same value. "00:00:00" stands for the zero value (no date, midnight).
namespace regional {
QString dateText(const QDate& date, const QLocale& locale = QLocale::system());
QString timeText(const QTime& time, const QLocale& locale = QLocale::system());
// The stored forms: a null date gives "00:00:00", midnight gives "00:00:00".
QString storedDate(const QDate& date, const QLocale& locale = QLocale::system());
QString storedTime(const QTime& time, const QLocale& locale = QLocale::system());
// Read back with the formats above, then the locale's short formats, then ISO. "00:00:00" gives a null
// date / midnight with ok = true. Text that is no date or time gives ok = false.
QDate parseDate(const QString& text, bool* ok = nullptr, const QLocale& locale = QLocale::system());
QTime parseTime(const QString& text, bool* ok = nullptr, const QLocale& locale = QLocale::system());

// The formats storedDate and storedTime write in, recorded in the store beside the texts so that a change
// of the regional format between runs neither drops nor moves a date ("15.03.2027" read under en_US, or
// "03/04/2027" under en_GB after en_US wrote it).
QString storedDateFormat(const QLocale& locale = QLocale::system());
QString storedTimeFormat(const QLocale& locale = QLocale::system());
// A stored text read back: in `writtenFormat` (when known) first, then as parseDate / parseTime read it.
// An empty text, like "00:00:00", is the zero value. ok = false for a text that reads in none of them.
QDate readStoredDate(const QString& text, const QString& writtenFormat, bool* ok = nullptr,
                     const QLocale& locale = QLocale::system());
QTime readStoredTime(const QString& text, const QString& writtenFormat, bool* ok = nullptr,
                     const QLocale& locale = QLocale::system());
} // namespace regional
