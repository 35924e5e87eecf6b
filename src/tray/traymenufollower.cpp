#include "traymenufollower.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// A window whose coming and going may change what the tray allows: not the short-lived popups and tips.
bool countsAsWindow(QObject* o) {
    if (!o->isWidgetType())
        return false;
    const auto* w = static_cast<QWidget*>(o);
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip;
}
} // namespace

TrayMenuFollower::TrayMenuFollower(QMenu* menu, std::function<void()> refresh, QObject* parent)
    : QObject(parent), m_menu(menu), m_refresh(std::move(refresh)) {
    // On the application: every window's showing and hiding passes through, the menu's own events too.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TrayMenuFollower::schedule);
}

TrayMenuFollower::~TrayMenuFollower() {
    qApp->removeEventFilter(this);
}

void TrayMenuFollower::schedule() {
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        m_refresh();
    });
}

bool TrayMenuFollower::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        if (watched == m_menu)
            schedule();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        if (countsAsWindow(watched))
            schedule();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, e);
}
