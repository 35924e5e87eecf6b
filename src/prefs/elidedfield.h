#pragma once

#include <QLineEdit>

// A read-only field for a text that may be longer than the field: while it does not have the keyboard it
// shows the text elided with "…" (at the left for a path, so that the file name stays in sight), never cut
// mid-letter; with the keyboard it scrolls like any line. The whole text is its tip, and selecting or
// copying takes the whole text.
class ElidedField : public QLineEdit {
    Q_OBJECT
public:
    explicit ElidedField(Qt::TextElideMode mode, QWidget* parent = nullptr);
    // The text as the field shows it now.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textArea() const;
    Qt::TextElideMode m_mode;
};
