/*
 * Shows a read-only line edit's text elided while the field lacks focus. shownText() returns the
 * full text or the text elided to the width that textArea() takes from the style's contents
 * rectangle. paintEvent() draws its own panel and text only when the two differ.
 */
#include "elidedfield.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// QLineEdit keeps this much room between its frame and its text.
constexpr int textGap = 2;
} // namespace

ElidedField::ElidedField(Qt::TextElideMode mode, QWidget* parent) : QLineEdit(parent), m_mode(mode) {
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        setToolTip(t);
        // With the keyboard the field scrolls to the cursor: the part that matters first.
        setCursorPosition(m_mode == Qt::ElideLeft ? int(t.size()) : 0);
    });
}

QRect ElidedField::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    // Text margins come off, and then 2 px on each side: with no margins, a 200 px contents
    // rectangle leaves 196 px for the text.
    return r.marginsRemoved(textMargins()).adjusted(textGap, 0, -textGap, 0);
}

QString ElidedField::shownText() const {
    if (hasFocus())
        return text();
    return fontMetrics().elidedText(text(), m_mode, textArea().width());
}

void ElidedField::paintEvent(QPaintEvent* e) {
    const QString shown = shownText();
    // Text that was not elided keeps QLineEdit's own painting, with its cursor and selection.
    if (shown == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(textArea(), Qt::AlignVCenter | Qt::AlignLeft, shown);
}
