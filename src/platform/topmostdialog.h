#pragma once

#include <QDialog>
#include <initializer_list>

class AppHost;
class QComboBox;
class QHBoxLayout;
class QPushButton;

// Brings a modal window straight back when the window manager minimises it (most offer the button
// whatever the window asks for): nothing else would show it again, and the program would wait behind it
// for ever. The window comes back normal, raised and active.
void keepFromMinimising(QWidget* window);

// A dialog of this program: a fixed frame without system menu, minimise or maximise button (and back at
// once should the window manager minimise it all the same), and above every note that stays on top for as
// long as it is open. When it closes it leaves the on-top band again
// and, for the dialogs that sit directly above the notes, puts the on-top notes back above everything.
class TopmostDialog : public QDialog {
    Q_OBJECT
public:
    enum class OnClose { LeaveNotes, RestoreOnTopNotes };
    TopmostDialog(AppHost& host, OnClose onClose, QWidget* parent);

    void done(int r) override;

protected:
    void changeEvent(QEvent* e) override;
    // Runs after the dialog went on top at each activation while it is open.
    virtual void activated() {}
    bool closed() const { return m_closed; }
    // The dialog's buttons side by side, centred below its controls.
    static QHBoxLayout* centredButtonRow(std::initializer_list<QPushButton*> buttons);
    // Makes a drop-down list wide enough for its widest entry, closed and open (the open list draws the
    // current entry in bold). Run it again after the entries change.
    static void fitListToEntries(QComboBox* list);

private:
    AppHost& m_owningHost;
    OnClose m_onClose;
    bool m_closed = false;
};
