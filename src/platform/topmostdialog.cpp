/*
 * Keeps the program's dialogs above the on-top notes and on screen. An event filter, owned by the
 * window it watches, undoes any minimise once the window manager has finished it. Each dialog goes
 * back into the on-top band whenever it becomes active, and leaves the band in its first done().
 * The m_closed flag marks that first done(), so leaving the band and restoring the notes happen
 * only once, and activations after it no longer lift the dialog. Two static helpers build a
 * centred button row and widen a drop-down list.
 */
#include "topmostdialog.h"

#include "core/apphost.h"
#include "windowhelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace {

// m_pending lets one minimise, even one that brings several state changes, queue only one restore.
class MinimiseRefusal final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && e->type() == QEvent::WindowStateChange && w->isMinimized() && !m_pending) {
            // Once the window manager has finished minimising: undoing it from inside its own state
            // change would be overtaken by it.
            m_pending = true;
            QTimer::singleShot(0, this, [this, w] {
                m_pending = false;
                if (!w->isVisible() && !w->isMinimized())
                    return; // closed meanwhile
                w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
                w->show();
                w->raise();
                w->activateWindow();
            });
        }
        // Always false, so the window still gets its state change; the restore only runs later
        // from the event loop.
        return false;
    }

private:
    bool m_pending = false;
};

} // namespace

void keepFromMinimising(QWidget* window) {
    if (window)
        window->installEventFilter(new MinimiseRefusal(window));
}

TopmostDialog::TopmostDialog(AppHost& host, OnClose onClose, QWidget* parent)
    // The on-top flag is there from the start, so the dialog never opens behind an on-top note.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_owningHost(host), m_onClose(onClose) {
    keepFromMinimising(this);
}

void TopmostDialog::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // The m_closed test stops an activation that arrives while the dialog is closing from putting
    // it back on top.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_closed) {
        settopmost(this);
        activated();
    }
}

void TopmostDialog::done(int r) {
    // A second done() only closes; the band has already been left and the notes restored.
    if (m_closed) {
        QDialog::done(r);
        return;
    }
    m_closed = true;
    // Leave the on-top band while still shown (the helper would show a hidden window), then close.
    if (isVisible())
        setnottopmost(this);
    QDialog::done(r);
    if (m_onClose == OnClose::RestoreOnTopNotes)
        m_owningHost.restoreOnTopNotes();
}

QHBoxLayout* TopmostDialog::centredButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    return row;
}

void TopmostDialog::fitListToEntries(QComboBox* list) {
    QFont bold = list->font();
    bold.setBold(true);
    const QFontMetrics normal(list->font());
    const QFontMetrics strong(bold);
    int boldExtra = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QString entry = list->itemText(i);
        // The widest extra room bold needs: an entry 60 px wide in normal type and 66 px in bold
        // adds 6.
        boldExtra = std::max(boldExtra, strong.horizontalAdvance(entry) - normal.horizontalAdvance(entry));
    }
    QAbstractItemView* view = list->view();
    // The open list's width: its widest entry, plus the bold extra, plus the frame on both sides.
    const int open = view->sizeHintForColumn(0) + boldExtra + 2 * view->frameWidth();
    list->setMinimumWidth(std::max({list->minimumWidth(), list->minimumSizeHint().width(), open}));
}
