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
    qreal scale = 1; // device pixels per pixel
};

// The window lies wholly within the area that the screens cover together (across seams between them).
bool withinScreens(const QList<Screen>& screens, const QRect& window);

// The screen nearest to the window: the one it overlaps most, else the one with the shortest gap to it;
// on a tie the earlier one. -1 when there is no screen.
int nearestScreen(const QList<Screen>& screens, const QRect& window);

// The window moved by the least amount to lie wholly within `area`, and shrunk to the area where it is
// larger.
QRect placedWithin(const QRect& area, const QRect& window);

// Where a rescued window may go on the screen: its available area (the whole screen when it reports none).
// At a fractional scale the place and the size of a window are rounded to device pixels each on its own,
// which can take the far edge one device pixel further: one pixel is kept free at the right and bottom.
QRect targetArea(const Screen& screen);

// The rectangle the window should take: its own when it lies wholly within the screens (or there are
// none), else placed within the nearest screen's target area.
QRect rescued(const QList<Screen>& screens, const QRect& window);

} // namespace screenfit
