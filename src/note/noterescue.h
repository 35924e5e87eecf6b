#pragma once

#include "core/screenfit.h"

class Paplet;

// The screens as the window system reports them now, the primary screen first (it wins a tie).
QList<screenfit::Screen> currentScreens();

// Brings a note back within reach when it does not lie wholly within the screens: onto the nearest
// screen's available area, shrunk to it where the note is larger. A note within the screens stays exactly
// where it is. Only the window changes; the store takes the new place at the next save, as for any move.
void rescueNote(Paplet& note, const QList<screenfit::Screen>& screens = currentScreens());
