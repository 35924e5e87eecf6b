#include "settings.h"

#include "appstate.h"
#include "notestore.h"
#include "regional.h"
#include "settingsstore.h"
#include "values.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>

namespace {
const QString settingsSection = QStringLiteral("Settings");

QString readText(const SettingsStore& store, const QString& key, const QString& fallback) {
    return store.read(settingsSection, key, fallback);
}

// A converting step that fails leaves the field as it was and the next step still runs.
void readInt16(const SettingsStore& store, const QString& key, const QString& fallback, qint16& field) {
    if (auto v = values::int16(readText(store, key, fallback)))
        field = *v;
}
} // namespace

void loadsettings(AppState& state, SettingsStore& store) {
    const notestore::Layout notes = notestore::layout(store);
    state.notecount = int(notes.sections.size());
    // A count that does not match the notes is damage: the file is kept as it was, and the user told.
    if (notes.damaged)
        store.markDamaged();
    state.font = readText(store, QStringLiteral("font"), QStringLiteral("Arial"));
    state.fontsize = readText(store, QStringLiteral("fontsize"), QStringLiteral("10"));
    state.fontbold = readText(store, QStringLiteral("fontbold"), QStringLiteral("0"));
    readInt16(store, QStringLiteral("fontitalic"), QStringLiteral("0"), state.fontitalic);
    state.backcolor = readText(store, QStringLiteral("backcolor"), QStringLiteral("14"));
    state.forecolor = readText(store, QStringLiteral("forecolor"), QStringLiteral("0"));
    state.confirmdelete = readText(store, QStringLiteral("confirmdelete"), QStringLiteral("True"));
    readInt16(store, QStringLiteral("language"), QStringLiteral("0"), state.language);
    state.wave = readText(store, QStringLiteral("wave"), QStringLiteral("none"));
    if (auto v = values::flag(readText(store, QStringLiteral("repeatwave"), QStringLiteral("0"))))
        state.repeatwave = *v;
    state.defwidth = readText(store, QStringLiteral("defwidth"), QStringLiteral("0"));
    readInt16(store, QStringLiteral("defheight"), QStringLiteral("0"), state.defheight);
    // Every note section read is replaced at the next save, also those above the count.
    state.loadedcount = std::max(state.notecount, notes.highest);
}

SettingsTexts settingsTexts(const AppState& state) {
    return {
        {QStringLiteral("font"), state.font},
        {QStringLiteral("fontsize"), state.fontsize},
        {QStringLiteral("backcolor"), state.backcolor},
        {QStringLiteral("forecolor"), state.forecolor},
        {QStringLiteral("fontbold"), state.fontbold},
        {QStringLiteral("fontitalic"), QString::number(state.fontitalic)},
        {QStringLiteral("confirmdelete"), state.confirmdelete},
        {QStringLiteral("language"), QString::number(state.language)},
        {QStringLiteral("wave"), state.wave},
        {QStringLiteral("repeatwave"), values::flagText(state.repeatwave)},
        {QStringLiteral("defwidth"), state.defwidth},
        {QStringLiteral("defheight"), QString::number(state.defheight)},
    };
}

void savesettings(const AppState& state, SettingsStore& store, const QString& folder) {
    auto put = [&store](const QString& key, const QString& text) { store.write(settingsSection, key, text); };
    put(QStringLiteral("path"), folder);
    put(QStringLiteral("Total"), QString::number(state.notecount - state.deletedcount));
    for (const auto& [key, text] : settingsTexts(state))
        put(key, text);
    // The regional formats the notes' alarm dates and times are written in (by savenotes, right after).
    put(QStringLiteral("dateformat"), regional::storedDateFormat());
    put(QStringLiteral("timeformat"), regional::storedTimeFormat());
}

QString programFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}
