#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>

// Tells the user once when no notification area has come up some time after start-up: the icon is the only
// way to Zovuzor's menu. The message box leaves the notes usable (it is not modal) and closes by itself when
// a notification area turns up while it is open.
class NoTrayNotice : public QObject {
    Q_OBJECT
public:
    NoTrayNotice(std::function<bool()> trayAvailable, std::function<QString()> text,
                 QObject* parent = nullptr);
    ~NoTrayNotice() override;

    void start(std::chrono::milliseconds delay);
    // The message box while it is shown.
    QMessageBox* box() const { return m_box; }
    bool shown() const { return m_shown; }

private:
    void check();
    void pollWhileOpen();

    std::function<bool()> m_trayAvailable;
    std::function<QString()> m_text;
    QTimer m_delay;
    QTimer m_poll;
    QPointer<QMessageBox> m_box;
    bool m_shown = false;
};

// The message, in English or German.
QString noTrayText(bool german);
