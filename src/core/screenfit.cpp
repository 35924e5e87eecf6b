/*
 * Decides where a window should go on the screens present now. rescued leaves the window alone
 * when the screens together cover it. Otherwise nearestScreen picks the screen it overlaps most,
 * or failing that the one with the shortest gap, and placedWithin clamps the window into that
 * screen's targetArea one axis at a time. Screens with an empty geometry are skipped throughout,
 * and areas and distances use qint64 so that their products cannot overflow int.
 */
#include "screenfit.h"

#include <QRegion>
#include <algorithm>
#include <cmath>

namespace screenfit {

namespace {
// A screen without size (a placeholder while none is connected) holds no window.
bool usable(const Screen& s) {
    return !s.geometry.isEmpty();
}

qint64 overlapArea(const QRect& a, const QRect& b) {
    const QRect i = a.intersected(b);
    return i.isEmpty() ? 0 : qint64(i.width()) * i.height();
}

// The gap between two rectangles along one axis: 0 when their extents meet or overlap.
qint64 gap(int start1, int length1, int start2, int length2) {
    const qint64 end1 = qint64(start1) + length1, end2 = qint64(start2) + length2;
    // For example, extents 0..100 and 150..250 give max(0, 150-100, 0-250) = 50.
    return std::max<qint64>({0, start2 - end1, start1 - end2});
}

qint64 squaredDistance(const QRect& a, const QRect& b) {
    const qint64 dx = gap(a.x(), a.width(), b.x(), b.width());
    const qint64 dy = gap(a.y(), a.height(), b.y(), b.height());
    return dx * dx + dy * dy;
}

// One axis of placedWithin: the length cut to the room there is, the start moved by the least amount.
void fitAxis(int roomStart, int room, int& start, int& length) {
    // For example, with room from 0 spanning 1920, a window at x 1800 and width 400 keeps its
    // width and is clamped into 0..1520, so it moves to 1520. A window wider than the room is cut
    // to the room's width and lands at roomStart.
    length = std::min(length, room);
    start = std::clamp(start, roomStart, roomStart + room - length);
}
} // namespace

QRect targetArea(const Screen& screen) {
    // Any part of the available area that lies outside the screen is dropped; if nothing remains,
    // the whole screen is used.
    QRect area = screen.available.intersected(screen.geometry);
    if (area.isEmpty())
        area = screen.geometry;
    if (screen.scale != std::floor(screen.scale) && area.width() > 1 && area.height() > 1)
        area.adjust(0, 0, -1, -1);
    return area;
}

bool withinScreens(const QList<Screen>& screens, const QRect& window) {
    QRegion covered;
    for (const Screen& s : screens) {
        if (usable(s))
            covered += s.geometry;
    }
    // Subtracting the union of all screens lets a window that spans the seam between two adjacent
    // screens count as covered.
    return QRegion(window).subtracted(covered).isEmpty();
}

int nearestScreen(const QList<Screen>& screens, const QRect& window) {
    int best = -1;
    qint64 bestOverlap = 0;
    qint64 bestDistance = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const Screen& s = screens.at(i);
        if (!usable(s))
            continue;
        const qint64 overlap = overlapArea(s.geometry, window);
        const qint64 distance = squaredDistance(s.geometry, window);
        // Overlap always decides first, and distance is compared only while no screen overlaps;
        // the strict comparisons keep the earlier screen on a tie.
        const bool better = best < 0 || overlap > bestOverlap ||
                            (overlap == 0 && bestOverlap == 0 && distance < bestDistance);
        if (better) {
            best = i;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

QRect placedWithin(const QRect& area, const QRect& window) {
    int x = window.x(), y = window.y(), w = window.width(), h = window.height();
    fitAxis(area.x(), area.width(), x, w);
    fitAxis(area.y(), area.height(), y, h);
    return QRect(x, y, w, h);
}

QRect rescued(const QList<Screen>& screens, const QRect& window) {
    if (withinScreens(screens, window))
        return window;
    const int nearest = nearestScreen(screens, window);
    // With no usable screen there is nowhere to move the window, so it is returned unchanged.
    if (nearest < 0)
        return window;
    return placedWithin(targetArea(screens.at(nearest)), window);
}

} // namespace screenfit
