#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QMenu;

// Keeps the tray menu's enabled states in step with the program's state. A StatusNotifierItem host draws
// the menu from the copy the icon exports, and a host need not announce that it is about to show it: the
// states must be right at every moment, not only when a window takes the focus. Whatever may change them
// sets off one refresh once the current event is handled: a window of the program showing or hiding (a
// dialog opening or closing, the alarm window, a note coming up while the notes load), the focus moving,
// and the tray menu itself being disabled or enabled (the alarm watch does that when an alarm fires).
class TrayMenuFollower : public QObject {
    Q_OBJECT
public:
    TrayMenuFollower(QMenu* menu, std::function<void()> refresh, QObject* parent = nullptr);
    ~TrayMenuFollower() override;

    // One refresh after the current event, however often this is asked for before then.
    void schedule();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QMenu> m_menu;
    std::function<void()> m_refresh;
    bool m_pending = false;
};
