/*
 * Lists the screens for the fit check and moves a note onto the place screenfit::rescued picks for
 * its outer frame, doing nothing when the frame already matches that place.
 */
#include "noterescue.h"

#include "paplet.h"

#include "core/twips.h"

#include <QGuiApplication>
#include <QScreen>

QList<screenfit::Screen> currentScreens() {
    QList<screenfit::Screen> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({primary->geometry(), primary->availableGeometry(), primary->devicePixelRatio()});
    for (QScreen* s : QGuiApplication::screens()) {
        // The primary is skipped here because it was already added first.
        if (s != primary)
            screens.append({s->geometry(), s->availableGeometry(), s->devicePixelRatio()});
    }
    return screens;
}

void rescueNote(Paplet& note, const QList<screenfit::Screen>& screens) {
    if (note.deletedflag)
        return;
    const QRect frame = note.frameGeometry();
    const QRect target = screenfit::rescued(screens, frame);
    if (target == frame)
        return;
    // The sizes go through the note's own setters, which keep the size exact under the window manager.
    const QSize frameExtra = frame.size() - note.size();
    if (target.width() != frame.width())
        note.setWidthTw(twips::fromPixelsX(target.width() - frameExtra.width()));
    if (target.height() != frame.height())
        note.setHeightTw(twips::fromPixelsY(target.height() - frameExtra.height()));
    note.move(target.topLeft());
}
