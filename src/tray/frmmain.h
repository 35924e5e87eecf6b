#pragma once

#include "traydoubleclick.h"
#include "trayhost.h"

#include <QMap>
#include <QSystemTrayIcon>
#include <QWidget>
#include <functional>

class TrayOwner;
class QAction;
class QMenu;
class Paplet;
class FrmAlarm;
class NoTrayNotice;
class TrayMenuFollower;

// The hidden main window: the tray icon and its tip, the tray menu and the active-note menu with the
// commands behind them. It makes the note windows and keeps the note list in the tray menu in step with
// what they announce; the menus' entries are changed here alone.
class FrmMain : public QWidget {
    Q_OBJECT
public:
    explicit FrmMain(TrayOwner& owner); // runs the load steps
    ~FrmMain() override;

    // Makes note n's window: numbered, in the note table, with its entry in the note list (checked when
    // `listed`, captioned untitled until its text says otherwise), the placeholder entry hidden, its
    // announcements connected. Text, size, place and visibility are the caller's.
    Paplet* makeNote(int n, bool listed);

    // Tray menu and its items (objectName = the item's name).
    QMenu* papletmenu = nullptr;
    QAction* papletabout = nullptr;
    QAction* papletsettings = nullptr;
    QAction* sep4 = nullptr;
    QAction* hideall = nullptr;
    QAction* savepaplets = nullptr;
    QAction* addpaplet = nullptr;
    QAction* sep5 = nullptr;
    QMap<int, QAction*> listpaplets; // 0: the "no Zovuzor" placeholder; n: note n
    QAction* sep8 = nullptr;
    QAction* exitpaplets = nullptr;
    // Active-note menu.
    QMenu* actpaplet = nullptr;
    QAction* papletalarm = nullptr;
    QAction* topit = nullptr;
    QAction* defsize = nullptr;

    QString hidealltext;
    QString showalltext;

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QString tooltip() const;
    TrayKind trayKind() const { return m_trayKind; }
    // Makes the icon afresh for the given kind of tray, with its tip (and, for a StatusNotifierItem host,
    // the tray menu); the old icon goes. Tests stand in for a host this way.
    void replaceTrayIcon(TrayKind kind);
    // Once start-up is done: tells the user when no notification area has come up within 30 seconds.
    void startTrayWatch();
    NoTrayNotice* noTrayNotice() const { return m_noTrayNotice; }
    // Tray commands are refused while an alarm shows (the alarm watch disables the tray menu), while the
    // notes are still loading, after the unload and while a modal dialog is open: a StatusNotifierItem host
    // may still draw the menu and report clicks then.
    bool trayInert() const;
    TrayDoubleClick& doubleClickRule() { return m_doubleClick; }

    void loadlanguagedetails();
    // The language chosen in the settings: the menus, the empty notes' captions and the hide/show item.
    void followLanguage();
    void modifytooltip(qint16 stnumber);
    bool allhidden();
    // allhiddenflag afresh from the note list, and the hide/show item saying what it will do.
    void updateHideAll();

    // Note list entries, kept in note-number order between sep5 and sep8.
    QAction* addListEntry(int n, bool checked, const QString& caption);
    void removeListEntry(int n);

    // The icon notification handler, and the menu's enabled states, set each time the menu is about to
    // show (all items inert while tray commands are refused; the placeholder never does anything).
    void onTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void prepareTrayMenu();

    // Commands.
    void onPapletaboutTriggered();
    void onPapletsettingsTriggered();
    void onHideallTriggered();
    void onSavepapletsTriggered();
    Paplet* onAddpapletTriggered();
    void onListpapletsTriggered(int n);
    void onExitpapletsTriggered();
    void onPapletalarmTriggered();
    // Fills the alarm dialog from the active note (the first half of the alarm command).
    void fillAlarmDialog(FrmAlarm& dlg);
    void onTopitTriggered();
    void onDefsizeTriggered();

    // What the notes announce (connected by makeNote).
    void onNoteActivated(int n);
    void onNoteCaptionChanged(int n, const QString& caption);
    void onNoteHiddenByUser(int n);
    void onNoteAlarmRinging(int n);
    void onAlarmAcknowledged();
    void onNoteMenuRequested(int n);
    void onNoteDeleted(int n);

    // Unload steps: save settings and notes, remove the icon. Runs once.
    void unload();
    bool unloaded() const { return m_unloaded; }

protected:
    // The system closing the main window (the session ends) takes the exit path.
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenus();
    QSystemTrayIcon* makeTrayIcon(TrayKind kind, const QString& tip);
    void runTrayCommand(const std::function<void()>& command);
    void scheduleMenuRefresh();
    void showHideAllCaption();
    void setTopitCaption(const Paplet* p);
    void recogniseHost(TrayKind kind);

    TrayOwner& m_owner;
    QSystemTrayIcon* m_tray = nullptr;
    TrayKind m_trayKind = TrayKind::XEmbed;
    TrayDoubleClick m_doubleClick;
    NoTrayNotice* m_noTrayNotice = nullptr;
    TrayMenuFollower* m_menuFollower = nullptr;
    bool m_unloaded = false;
};
