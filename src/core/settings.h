#pragma once

#include <QList>
#include <QPair>
#include <QString>

struct AppState;
class SettingsStore;

// Fills the persisted fields from section "Settings" and sets notecount and loadedcount from the notes
// stored (notestore::layout); a count that does not match them marks the store damaged.
void loadsettings(AppState& state, SettingsStore& store);
// The persisted settings as savesettings writes them, key and text, in its order ("path" and "Total" aside).
using SettingsTexts = QList<QPair<QString, QString>>;
SettingsTexts settingsTexts(const AppState& state);
// Writes section "Settings" (not synced: the caller syncs after the notes are written too).
void savesettings(const AppState& state, SettingsStore& store, const QString& programFolder);
// The folder that holds the program's executable, as written to key "path".
QString programFolder();
