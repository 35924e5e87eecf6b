#pragma once

#include "core/appstate.h"
#include "core/seams.h"

// What a window may ask of the application that owns it: the shared state record, the outside world
// (clock, message boxes, sound) and the few program-wide reactions a window starts. A window gets this
// view at construction and nothing more of the application; a test hands it a fresh application object.
class AppHost {
public:
    virtual AppState& state() = 0;
    virtual Clock& clock() = 0;
    virtual Prompts& prompts() = 0;
    virtual SoundOutput& sound() = 0;
    // A note or setting may have changed: the recovery journal catches up shortly.
    virtual void noteChanged() = 0;
    // Puts every visible on-top note back into the topmost band (after a dialog or an alarm closed).
    virtual void restoreOnTopNotes() = 0;
    // Qt's own texts (message box buttons, text box menus) follow state().language.
    virtual void followLanguage() = 0;

protected:
    ~AppHost() = default;
};
