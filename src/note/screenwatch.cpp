/*
 * Turns screen changes into one rescue pass: each screen's geometry and available-area signals,
 * and screens being added, removed or made primary, all restart one single-shot timer. Only its
 * timeout walks the live notes and rescues each against the current screens.
 */
#include "screenwatch.h"

#include "noterescue.h"
#include "paplet.h"

#include <QGuiApplication>
#include <QScreen>

ScreenWatch::ScreenWatch(LiveNotes liveNotes, QObject* parent)
    : QObject(parent), m_liveNotes(std::move(liveNotes)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &ScreenWatch::rescueAll);
    for (QScreen* s : QGuiApplication::screens())
        watch(s);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* s) {
        watch(s);
        screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenWatch::screensChanged);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenWatch::screensChanged);
}

void ScreenWatch::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenWatch::screensChanged);
}

void ScreenWatch::screensChanged() {
    // Restarting a running single-shot timer pushes its timeout back, so changes 50 ms apart give
    // one rescue settleMs after the last of them.
    m_settle.start();
}

void ScreenWatch::rescueAll() {
    const QList<screenfit::Screen> screens = currentScreens();
    for (Paplet* note : m_liveNotes())
        rescueNote(*note, screens);
}
