#pragma once

#include <QList>
#include <QRect>

// Where a window belongs on the screens there are now. Notes outlive screens: a monitor unplugged, a
// screen made smaller or a new scale factor can leave a note where no pointer reaches it. All rectangles
// are in the window system's (device-independent) pixels.
namespace screenfit {

struct Screen {
    QRect geometry;  // the whole screen
    QRect available; // less panels and docks (may be empty: then the whole screen)
};

// The window lies wholly within the area that the screens cover together (across seams between them).
bool withinScreens(const QList<Screen>& screens, const QRect& window);

// The screen nearest to the window: the one it overlaps most, else the one with the shortest gap to it;
// on a tie the earlier one. -1 when there is no screen.
int nearestScreen(const QList<Screen>& screens, const QRect& window);

// The window moved by the least amount to lie wholly within `area`, and shrunk to the area where it is
// larger.
QRect placedWithin(const QRect& area, const QRect& window);

// The rectangle the window should take: its own when it lies wholly within the screens (or there are
// none), else placed within the nearest screen's available area.
QRect rescued(const QList<Screen>& screens, const QRect& window);

} // namespace screenfit
