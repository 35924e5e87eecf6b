/*
 * Shows the no-tray message at most once: start() arms a single-shot delay, then check() asks the
 * injected predicate and, only when no tray is there, opens a non-modal box and starts polling
 * every two seconds. pollWhileOpen closes the box once a tray turns up, and stops polling when the
 * box is gone, whether the user closed it or it closed itself. m_shown stays set afterwards, so
 * later start() calls do nothing.
 */
#include "traynotice.h"

#include <QMessageBox>

namespace {
// How often an open message looks for a notification area that has come up in the meantime.
constexpr std::chrono::seconds pollInterval{2};
} // namespace

NoTrayNotice::NoTrayNotice(std::function<bool()> trayAvailable, std::function<QString()> text,
                           QObject* parent)
    : QObject(parent), m_trayAvailable(std::move(trayAvailable)), m_text(std::move(text)) {
    // The delay runs once per start(); a second start() before it fires starts the countdown
    // again.
    m_delay.setSingleShot(true);
    // A coarse timer of this length may fire a second or more early.
    m_delay.setTimerType(Qt::PreciseTimer);
    connect(&m_delay, &QTimer::timeout, this, &NoTrayNotice::check);
    m_poll.setInterval(pollInterval);
    connect(&m_poll, &QTimer::timeout, this, &NoTrayNotice::pollWhileOpen);
}

NoTrayNotice::~NoTrayNotice() {
    // The box has no parent, so it is deleted here if it is still open; once it has closed and
    // deleted itself the QPointer is null and this does nothing.
    delete m_box.data();
}

void NoTrayNotice::start(std::chrono::milliseconds delay) {
    if (m_shown)
        return;
    m_delay.start(delay);
}

void NoTrayNotice::check() {
    if (m_shown || m_trayAvailable())
        return;
    // Set before the box is shown, so that a repeated check or start cannot open a second one.
    m_shown = true;
    auto* box =
        new QMessageBox(QMessageBox::Information, QStringLiteral("Zovuzor"), m_text(), QMessageBox::Ok);
    box->setObjectName(QStringLiteral("notraynotice"));
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself when closed, by the user or by pollWhileOpen, and m_box then turns
    // null.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the notes stay usable while the message is up; above the notes that stay on top.
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    m_box = box;
    box->show();
    m_poll.start();
}

void NoTrayNotice::pollWhileOpen() {
    // The user has closed the box: polling ends and nothing is shown again.
    if (!m_box) {
        m_poll.stop();
        return;
    }
    if (m_trayAvailable()) {
        m_poll.stop();
        m_box->close();
    }
}

QString noTrayText(bool german) {
    if (german)
        return QStringLiteral(
            "Zovuzor findet auf diesem Desktop keinen Infobereich (System-Tray, Statusbereich).\n\n"
            "Zovuzor zeigt dort sein Symbol, dessen Menü neue Notizen anlegt, versteckte wieder zeigt, "
            "speichert und das Programm beendet. Ihre Notizen sind trotzdem da und werden wie immer beim "
            "Abmelden gespeichert.\n\n"
            "So bekommen Sie einen Infobereich:\n"
            "- GNOME: die Erweiterung \"AppIndicator and KStatusNotifierItem Support\" einschalten "
            "(Debian-Paket gnome-shell-extension-appindicator), dann ab- und wieder anmelden.\n"
            "- XFCE, MATE, LXQt, Cinnamon und andere: einem Panel das Element für den Infobereich "
            "(Statusbereich, System-Tray) hinzufügen; das Symbol erscheint dann von selbst.");
    return QStringLiteral(
        "Zovuzor cannot find a notification area (system tray, status tray) on this desktop.\n\n"
        "Zovuzor shows its icon there; the icon's menu creates new notes, shows hidden ones, saves and ends "
        "the program. Your notes are here all the same and are saved when you log off, as always.\n\n"
        "To get a notification area:\n"
        "- GNOME: turn on the extension \"AppIndicator and KStatusNotifierItem Support\" (Debian package "
        "gnome-shell-extension-appindicator), then log out and in again.\n"
        "- XFCE, MATE, LXQt, Cinnamon and others: add the notification area (status tray, system tray) item "
        "to a panel; the icon then appears by itself.");
}
