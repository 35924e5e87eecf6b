#include "noteaccessible.h"

#include "notewidgets.h"
#include "paplet.h"

#include "core/strings.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace {

// The string-table entries of the names, German and English.
struct NamePair {
    int german;
    int english;
};
constexpr NamePair noteMenuName{240, 250};
constexpr NamePair rollUpName{241, 251};
constexpr NamePair rollDownName{242, 252};
constexpr NamePair deleteName{243, 253};
constexpr NamePair noteTextName{244, 254};

void announce(QObject* object, QAccessible::Event kind) {
    if (!QAccessible::isActive() || !object)
        return;
    QAccessibleEvent event(object, kind);
    QAccessible::updateAccessibility(&event);
}

// A caption-bar picture that works as a push button.
class CaptionButtonInterface : public QAccessibleWidget {
public:
    explicit CaptionButtonInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (const NoteAccessibility* a = NoteAccessibility::of(widget()))
                return a->buttonName(widget());
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction())
            return;
        if (NoteAccessibility* a = NoteAccessibility::of(widget()))
            a->press(widget());
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

// The caption bar: a bar of buttons that reads as the note's caption (a title bar would reach the screen
// reader as a text). It holds the buttons on show: the other halves of the picture pairs, hidden or lying
// behind their partner, are pictures of the same buttons, not buttons of their own.
class CaptionBarInterface : public QAccessibleWidget {
public:
    explicit CaptionBarInterface(QWidget* w) : QAccessibleWidget(w, QAccessible::ToolBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<CaptionBar*>(widget())->captionText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return int(buttons().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = buttons();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index))
                                                  : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(buttons().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> buttons() const {
        QList<QWidget*> shown;
        for (SvgImage* img : widget()->findChildren<SvgImage*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!img->isHidden())
                shown << img;
        }
        // Children are stacked in the order they were made: a later one in the same place covers it.
        QList<QWidget*> seen;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const bool covered = std::any_of(shown.cbegin() + i + 1, shown.cend(), [&](const QWidget* front) {
                return front->geometry() == shown.at(i)->geometry();
            });
            if (!covered)
                seen << shown.at(i);
        }
        return seen;
    }
};

// The note window, named after its caption (the window title stays empty, as the window manager shows it).
class NoteWindowInterface : public QAccessibleWidget {
public:
    explicit NoteWindowInterface(Paplet* note) : QAccessibleWidget(note, QAccessible::Window) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<CaptionBar*>(static_cast<Paplet*>(widget())->picCaption)->captionText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* noteInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("Paplet")) {
        if (auto* note = qobject_cast<Paplet*>(object))
            return new NoteWindowInterface(note);
    } else if (className == QLatin1String("CaptionBar")) {
        if (auto* bar = qobject_cast<CaptionBar*>(object); bar && qobject_cast<Paplet*>(bar->parentWidget()))
            return new CaptionBarInterface(bar);
    } else if (className == QLatin1String("SvgImage")) {
        auto* img = qobject_cast<SvgImage*>(object);
        if (img && qobject_cast<CaptionBar*>(img->parentWidget()))
            return new CaptionButtonInterface(img);
    }
    return nullptr;
}

// An interface a screen reader already asked for while the widget was being made was made by Qt's
// defaults (the widget was no note part yet); the next question gets ours.
void dropEarlyInterface(QObject* object, QAccessible::Role ours) {
    if (!QAccessible::isActive())
        return; // nobody asked: nothing was made
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface && iface->role() != ours)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

} // namespace

NoteAccessibility::NoteAccessibility(Paplet& note, std::function<bool()> german)
    : QObject(&note), m_note(note), m_german(std::move(german)) {
    setObjectName(QStringLiteral("noteAccessibility"));
}

void NoteAccessibility::attach(Paplet& note, std::function<bool()> german) {
    // Installing the same factory again changes nothing.
    QAccessible::installFactory(noteInterface);
    dropEarlyInterface(&note, QAccessible::Window);
    dropEarlyInterface(note.picCaption, QAccessible::ToolBar);
    for (QWidget* picture : note.picCaption->findChildren<SvgImage*>(QString(), Qt::FindDirectChildrenOnly))
        dropEarlyInterface(picture, QAccessible::Button);
    auto* a = new NoteAccessibility(note, std::move(german));
    note.installEventFilter(a);
    if (auto* bar = qobject_cast<CaptionBar*>(note.picCaption)) {
        connect(bar, &CaptionBar::captionChanged, a, [bar, &note] {
            announce(bar, QAccessible::NameChanged);
            announce(&note, QAccessible::NameChanged);
        });
    }
    a->followLanguage();
}

NoteAccessibility* NoteAccessibility::of(const QWidget* part) {
    QWidget* window = part ? part->window() : nullptr;
    return window ? window->findChild<NoteAccessibility*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

QString NoteAccessibility::text(int germanId, int englishId) const {
    return getresstring(m_german && m_german() ? germanId : englishId);
}

QString NoteAccessibility::buttonName(const QWidget* button) const {
    auto name = [this](NamePair p) { return text(p.german, p.english); };
    if (button == m_note.Image2)
        return name(noteMenuName);
    if (button == m_note.imgRollup[0])
        return name(rollUpName);
    if (button == m_note.imgRollup[1])
        return name(rollDownName);
    if (button == m_note.imgClose[0] || button == m_note.imgClose[1])
        return name(deleteName);
    return {};
}

void NoteAccessibility::press(const QWidget* button) {
    // After the screen reader's request has been answered: the menu and the delete question wait for the
    // user, and the request must not wait with them.
    QMetaObject::invokeMethod(
        this,
        [this, button] {
            if (button == m_note.Image2)
                m_note.onImage2Released();
            else if (button == m_note.imgRollup[0])
                m_note.rollup(0);
            else if (button == m_note.imgRollup[1])
                m_note.rollup(1);
            else if (button == m_note.imgClose[0] || button == m_note.imgClose[1])
                m_note.unloadpaplet();
        },
        Qt::QueuedConnection);
}

void NoteAccessibility::followLanguage() {
    const QString textName = text(noteTextName.german, noteTextName.english);
    if (m_note.txtpaplet->accessibleName() == textName)
        return; // the language did not change since the names were last given
    m_note.txtpaplet->setAccessibleName(textName);
    for (QWidget* button :
         {static_cast<QWidget*>(m_note.Image2), static_cast<QWidget*>(m_note.imgRollup[0]),
          static_cast<QWidget*>(m_note.imgRollup[1]), static_cast<QWidget*>(m_note.imgClose[0]),
          static_cast<QWidget*>(m_note.imgClose[1])})
        announce(button, QAccessible::NameChanged);
}

bool NoteAccessibility::eventFilter(QObject* watched, QEvent* e) {
    // A change of language reaches every window when Qt's own texts follow it; showing and activating the
    // note catch up in case they could not.
    const QEvent::Type type = e->type();
    if (watched == &m_note &&
        (type == QEvent::LanguageChange || type == QEvent::Show || type == QEvent::WindowActivate))
        followLanguage();
    return QObject::eventFilter(watched, e);
}
