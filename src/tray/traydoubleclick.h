#pragma once

#include "trayhost.h"

#include <QtGlobal>
#include <functional>
#include <optional>

// Tells a left double click on the tray icon from single clicks where the tray does not do so itself: a
// StatusNotifierItem host (the D-Bus tray of KDE, XFCE, LXQt, GNOME with AppIndicator...) reports every
// left click as one activation, so two of them within the desktop's double-click interval make a double
// click. A third click starts afresh. A host that sends one activation only for a double click (GNOME
// Shell's) has each activation count as the double click.
class TrayDoubleClick {
public:
    // Milliseconds on a clock that never goes back; a steady clock unless a test brings its own.
    using MsClock = std::function<qint64()>;
    explicit TrayDoubleClick(MsClock clock = {});

    // One activation from the host; true when it completes a double click.
    bool click();
    void setActivateMeans(ActivateMeans means);
    ActivateMeans activateMeans() const { return m_means; }
    // Forgets a pending first click (after a double click reported by the tray itself, or ignored clicks).
    void reset() { m_firstClick.reset(); }
    void setClock(MsClock clock);

private:
    MsClock m_clock;
    ActivateMeans m_means = ActivateMeans::Click;
    std::optional<qint64> m_firstClick;
};
