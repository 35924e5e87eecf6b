#pragma once

class QWidget;

// The alarm window as a screen reader meets it: an alert, named with its title ("Alarm " and the time),
// the note's caption in its text, announced the moment it comes up.
namespace alarmaccessible {
// Gives `window` the alert role (once it has been made).
void makeAlert(QWidget& window);
// Tells the screen reader that the alert is up.
void announce(QWidget& window);
} // namespace alarmaccessible
