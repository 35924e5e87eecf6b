#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

class SettingsStore;

// The stored form of one note: section "Paplet <k>" with twelve keys.
struct StoredNote {
    QString text = QStringLiteral("empty");
    double left = 0;
    double top = 0;
    double height = 0;
    qint16 oldheight = 0;
    double width = 0;
    bool hasrung = false;
    qint16 ringearly = 5;
    QDate date; // null: no alarm
    QTime time{0, 0};
    bool ontop = false;
    bool visible = true;
    // The stored "date" and "time" texts could not be read (a regional format the user no longer has, or
    // a hand edit): the note has no alarm (date null, time midnight), and writing it puts these texts back
    // as they were.
    bool alarmUnread = false;
    QString dateText;
    QString timeText;
};

namespace notestore {
QString section(int k); // "Paplet <k>"

// Where the notes come from. "Total" counts them, but a count that does not match the sections never
// costs a note: sections numbered above "Total" are loaded after the counted ones; a few missing sections
// (up to maxMissing) stay "empty" notes; a count far beyond the sections present (damage), or a file cut
// short, loads the sections that are there, in order, and nothing else.
struct Layout {
    static constexpr int maxMissing = 10;
    // Note i (from 1) comes from section "Paplet <sections[i - 1]>"; 0 for a counted section that is
    // missing.
    QList<int> sections;
    int highest = 0;      // the highest note section number present
    bool damaged = false; // the count did not match the sections, or there was no usable count
    int section(int note) const { return note >= 1 && note <= sections.size() ? sections[note - 1] : note; }
};
Layout layout(const SettingsStore& store);
// How many notes are loaded: the size of layout().
int storedCount(const SettingsStore& store);

// Reads note section k (0: missing). Missing keys, and values that cannot be converted, take the key's
// default; the text is always kept. defaultHeight and defaultWidth are the note window's designed outer
// size in twips.
StoredNote read(const SettingsStore& store, int k, double defaultHeight, double defaultWidth);
void write(SettingsStore& store, int k, const StoredNote& note);
// Deletes every note section numbered 1..count.
void removeSections(SettingsStore& store, int count);
} // namespace notestore
