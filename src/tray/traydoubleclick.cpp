/*
 * Decides when host activations make a double click: click() passes each one through when the host
 * already means a double click, and otherwise pairs two clicks that fall within the desktop's
 * interval on the injected clock.
 */
#include "traydoubleclick.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <chrono>

namespace {
qint64 steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

TrayDoubleClick::TrayDoubleClick(MsClock clock) {
    setClock(std::move(clock));
}

void TrayDoubleClick::setClock(MsClock clock) {
    // An empty clock falls back to steadyMs, so click() can always call m_clock.
    m_clock = clock ? std::move(clock) : MsClock(steadyMs);
    m_firstClick.reset();
}

void TrayDoubleClick::setActivateMeans(ActivateMeans means) {
    m_means = means;
    m_firstClick.reset();
}

bool TrayDoubleClick::click() {
    if (m_means == ActivateMeans::DoubleClick)
        return true;
    const qint64 now = m_clock();
    // The desktop's setting, read at each click: it may change while the program runs.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (m_firstClick && now - *m_firstClick < interval) {
        m_firstClick.reset();
        return true;
    }
    m_firstClick = now;
    return false;
}
