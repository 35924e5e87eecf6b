/*
 * Maps notes to and from the "Paplet <k>" sections of the SettingsStore. layout() matches the
 * section numbers present against the "Total" setting to decide which section each loaded note
 * comes from. read() turns one section into a StoredNote with per-key defaults, and write() puts
 * all twelve keys back. noteNumber() is the single test of what counts as a note section, shared
 * by layout() and removeSections().
 */
#include "notestore.h"

#include "regional.h"
#include "settingsstore.h"
#include "values.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace notestore {

namespace {
const QString settingsSection = QStringLiteral("Settings");
const QString prefix = QStringLiteral("Paplet ");
// Note numbers are 16-bit.
constexpr int maxNotes = std::numeric_limits<qint16>::max();

// A NaN or infinite value gives 0; any other value is rounded and then clamped, so 40000.4 becomes
// 32767.
qint16 toInt16(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<qint16>(std::clamp(std::round(v), double(std::numeric_limits<qint16>::min()),
                                          double(std::numeric_limits<qint16>::max())));
}

// The number of a note section ("Paplet 12" -> 12), or 0 for any other section ("Paplet 012", "Paplet 0").
int noteNumber(const QString& name) {
    if (!name.startsWith(prefix))
        return 0;
    const QStringView digits = QStringView(name).sliced(prefix.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // The number must read back to the same text, so "Paplet 012" and "Paplet +5" parse to numbers
    // but are still rejected as note sections.
    return ok && n >= 1 && n <= maxNotes && QString::number(n) == digits ? n : 0;
}

std::optional<int> storedTotal(const SettingsStore& store) {
    if (!store.contains(settingsSection, QStringLiteral("Total")))
        return std::nullopt;
    const auto total = values::number(store.read(settingsSection, QStringLiteral("Total"), QString()));
    // Only a whole number from 0 to maxNotes is a usable count; "3.5" or "-1" counts as no count
    // at all.
    if (total && *total >= 0 && *total <= maxNotes && std::trunc(*total) == *total)
        return static_cast<int>(*total);
    return std::nullopt;
}
} // namespace

QString section(int k) {
    return prefix + QString::number(k);
}

Layout layout(const SettingsStore& store) {
    QList<int> present;
    for (const QString& name : store.sections())
        if (const int n = noteNumber(name))
            present.append(n);
    std::sort(present.begin(), present.end());

    Layout l;
    l.highest = present.isEmpty() ? 0 : present.last();
    const std::optional<int> total = storedTotal(store);
    if (!total) {
        // No usable count (hand-edited, damaged, or lost with its section): every note that is there.
        l.sections = present;
        l.damaged = !present.isEmpty();
        return l;
    }
    // Example: with sections 1, 2, 4, 7 present and Total 5, counted points at 7 and missing is 5
    // - 3 = 2.
    const auto counted = std::upper_bound(present.cbegin(), present.cend(), *total);
    const qsizetype missing = *total - (counted - present.cbegin());
    // In a file cut short, the sections after the cut are lost, not missing: no "empty" notes for them.
    if (missing > Layout::maxMissing || store.wasCutShort()) {
        l.sections = present;
        l.damaged = true;
        return l;
    }
    l.sections.reserve(*total + (present.cend() - counted));
    // Continuing the example, this loop gives 1, 2, 0, 4, 0, and the loop below appends 7; the
    // result is damaged because section 7 lies above Total.
    for (int k = 1, next = 0; k <= *total; ++k) {
        const bool there = next < present.size() && present[next] == k;
        l.sections.append(there ? k : 0);
        next += there;
    }
    for (auto it = counted; it != present.cend(); ++it)
        l.sections.append(*it);
    l.damaged = counted != present.cend();
    return l;
}

int storedCount(const SettingsStore& store) {
    return int(layout(store).sections.size());
}

StoredNote read(const SettingsStore& store, int k, double defaultHeight, double defaultWidth) {
    // When k is below 1 the section name is empty, every key reads as absent, and the note is all
    // defaults with the text "empty".
    const QString s = k >= 1 ? section(k) : QString();
    auto text = [&](const char* key) -> std::optional<QString> {
        return s.isEmpty() ? std::nullopt : store.value(s, QString::fromLatin1(key));
    };
    auto num = [&](const char* key, double fallback) {
        const auto t = text(key);
        return t ? values::number(*t).value_or(fallback) : fallback;
    };
    auto int16 = [&](const char* key, qint16 fallback) {
        const auto t = text(key);
        return t ? values::int16(*t).value_or(fallback) : fallback;
    };
    auto flag = [&](const char* key, bool fallback) {
        const auto t = text(key);
        return t ? values::flag(*t).value_or(fallback) : fallback;
    };

    StoredNote n;
    if (auto t = text("text"))
        n.text = *t;
    n.left = num("left", 0);
    n.top = num("top", 0);
    n.height = num("height", defaultHeight);
    // Without a stored value, oldheight takes defaultHeight rounded and clamped to 16 bits.
    n.oldheight = int16("oldheight", toInt16(defaultHeight));
    n.width = num("width", defaultWidth);
    n.ringearly = int16("ringearly", 5);
    n.hasrung = flag("hasrung", false);

    const auto dateText = text("date");
    const auto timeText = text("time");
    bool dateOk = true;
    bool timeOk = true;
    if (dateText)
        n.date = regional::readStoredDate(
            *dateText, store.read(settingsSection, QStringLiteral("dateformat"), QString()), &dateOk);
    if (timeText)
        n.time = regional::readStoredTime(
            *timeText, store.read(settingsSection, QStringLiteral("timeformat"), QString()), &timeOk);
    // If either text fails, both date and time are cleared together; a text that was absent is
    // stored back as "00:00:00".
    if (!dateOk || !timeOk) {
        // Never guessed: no alarm in memory, and the texts go back to the store as they were.
        n.date = QDate();
        n.time = QTime(0, 0);
        n.alarmUnread = true;
        n.dateText = dateText.value_or(QStringLiteral("00:00:00"));
        n.timeText = timeText.value_or(QStringLiteral("00:00:00"));
    }
    n.ontop = flag("ontop", false);
    n.visible = flag("visible", true);
    return n;
}

void write(SettingsStore& store, int k, const StoredNote& note) {
    const QString s = section(k);
    auto put = [&](const char* key, const QString& text) { store.write(s, QString::fromLatin1(key), text); };
    put("text", note.text);
    put("left", values::numberText(note.left));
    put("top", values::numberText(note.top));
    put("height", values::numberText(note.height));
    put("oldheight", QString::number(note.oldheight));
    put("width", values::numberText(note.width));
    put("hasrung", values::flagText(note.hasrung));
    put("ringearly", QString::number(note.ringearly));
    // An unread alarm writes back the original stored texts, not the cleared date and time held in
    // memory.
    put("date", note.alarmUnread ? note.dateText : regional::storedDate(note.date));
    put("time", note.alarmUnread ? note.timeText : regional::storedTime(note.time));
    put("ontop", values::flagText(note.ontop));
    put("visible", values::flagText(note.visible));
}

void removeSections(SettingsStore& store, int count) {
    // Only sections numbered 1 to count are removed; higher note sections and all other sections
    // stay.
    for (const QString& name : store.sections())
        if (const int n = noteNumber(name); n >= 1 && n <= count)
            store.removeSection(name);
}

} // namespace notestore
