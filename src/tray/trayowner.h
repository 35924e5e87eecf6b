#pragma once

#include "prefs/settingshost.h"

// What the tray window asks of the application that owns it: beyond what the settings dialogs may, saving
// and leaving, and whether the notes are still being loaded.
class TrayOwner : public SettingsHost {
public:
    // True while start-up loads the notes: tray commands wait until it is done.
    virtual bool loadingNotes() const = 0;
    // "save all": settings, notes and the file; tells the user once when the file could not be written.
    virtual bool saveAll() = 0;
    // The exit command: saves first and asks when that fails. False when the user chose to stay.
    virtual bool exitCommand() = 0;
    // The tray window's unload steps: saves settings and notes unless the exit command has just done so.
    virtual void saveForUnload() = 0;
    // The orderly way out (the system closing the hidden main window).
    virtual void exitProgram() = 0;

protected:
    ~TrayOwner() = default;
};
