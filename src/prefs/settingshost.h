#pragma once

#include "core/apphost.h"

class Notes;

// What the settings dialogs ask of the application beyond what every window may: the notes, which take
// the colours and font chosen at once, and the tray menus, which follow a language chosen with OK.
class SettingsHost : public AppHost {
public:
    virtual Notes& notes() = 0;
    // OK in the settings dialog: the tray menus and the captions of empty notes take the language chosen.
    virtual void languageApplied() = 0;

protected:
    ~SettingsHost() = default;
};
