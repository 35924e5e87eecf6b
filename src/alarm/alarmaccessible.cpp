#include "alarmaccessible.h"

#include "alarmmsg.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AlertInterface : public QAccessibleWidget {
public:
    explicit AlertInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::AlertMessage) {}
};

QAccessibleInterface* alarmInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("AlarmMsg")) {
        if (auto* msg = qobject_cast<AlarmMsg*>(object))
            return new AlertInterface(msg);
    }
    return nullptr;
}

} // namespace

namespace alarmaccessible {

void makeAlert(QWidget& window) {
    // Installing the same factory again changes nothing.
    QAccessible::installFactory(alarmInterface);
    if (!QAccessible::isActive())
        return;
    // Asked for while the window was being made, Qt's defaults made a plain dialog of it.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&window);
    if (iface && iface->role() != QAccessible::AlertMessage)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

void announce(QWidget& window) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent alert(&window, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace alarmaccessible
