#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Paplet;
class QWidget;

// What a screen reader learns of a note. The note window is a window named after its caption (and renamed
// with it); its caption bar reads as that caption and holds three push buttons, the note icon (the note's
// menu), roll-up or roll-down and the close button (which deletes the note), named in the program's language
// and with a press action that does what a click does; the text box is named as the note's text. The
// hidden halves of the picture pairs (the other roll-up picture, the pressed close button) stay out of the
// tree. One per note, a child of its window.
class NoteAccessibility : public QObject {
    Q_OBJECT
public:
    // `german` tells the language in force each time a name is asked for.
    static void attach(Paplet& note, std::function<bool()> german);
    // The note's accessibility, when `part` lies in a note window that has one.
    static NoteAccessibility* of(const QWidget* part);

    // The name of a caption-bar button (empty for anything else) in the language in force.
    QString buttonName(const QWidget* button) const;
    // The caption-bar button's click.
    void press(const QWidget* button);
    // The names that do not come from an interface of ours, and a renaming notice to the screen reader for
    // those that do: after a change of language.
    void followLanguage();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    NoteAccessibility(Paplet& note, std::function<bool()> german);
    QString text(int germanId, int englishId) const;

    Paplet& m_note;
    std::function<bool()> m_german;
};
