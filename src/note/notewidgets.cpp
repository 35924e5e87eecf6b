/*
 * Paints the note's caption bar, draws cached SVG pictures and holds text entering the note box to
 * its length limit. CaptionBar stores colours, caption and text range and repaints only when one
 * of them changes, emitting captionChanged only for a new caption. Its static contrast helpers
 * choose a background the caption colour can be read on. SvgImage renders through QPixmapCache,
 * keyed by file, size and pixel ratio. NoteTextEdit trims pasted, dropped and composed text to the
 * room left, calling onBeep when it cuts.
 */
#include "notewidgets.h"

#include <QInputMethodEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

CaptionBar::CaptionBar(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionBar::setColors(const QColor& back, const QColor& fore) {
    if (back == m_back && fore == m_fore)
        return;
    m_back = back;
    m_fore = fore;
    update();
}

void CaptionBar::setCaptionText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update();
    emit captionChanged(m_text);
}

void CaptionBar::setTextRange(int left, int right) {
    if (left == m_minLeft && right == m_right)
        return;
    m_minLeft = left;
    m_right = right;
    update();
}

int CaptionBar::textLeft() const {
    // Printed at (2, 2) after five blanks; never under the icon, whatever the font's blank width.
    return std::max(2 + fontMetrics().horizontalAdvance(QStringLiteral("     ")), m_minLeft);
}

int CaptionBar::textRight() const {
    // A negative right edge, as the initial -1 is, means no cut: the text may run to the bar's
    // full width.
    return m_right < 0 ? width() : std::min(m_right, width());
}

QString CaptionBar::shownText() const {
    // For example, a bar 100 wide with textLeft 20 and right 80 leaves 60 pixels. No room gives an
    // empty string, so paintEvent draws only the background.
    const int room = textRight() - textLeft();
    return room > 0 ? fontMetrics().elidedText(m_text, Qt::ElideRight, room) : QString();
}

void CaptionBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_back);
    const QString shown = shownText();
    if (shown.isEmpty())
        return;
    const int left = textLeft();
    // Clipping keeps glyph overhang inside the left and right limits.
    p.setClipRect(QRect(left, 0, textRight() - left, height()));
    p.setPen(m_fore);
    p.setFont(font());
    // The baseline sits one ascent below y = 2, so the top of the text is 2 pixels down.
    p.drawText(QPoint(left, 2 + fontMetrics().ascent()), shown);
}

namespace {
double relativeLuminance(const QColor& c) {
    // This turns an sRGB channel into linear light, the step WCAG's relative luminance uses before
    // weighting the three channels.
    auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}
} // namespace

double CaptionBar::contrastRatio(const QColor& a, const QColor& b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // Adding 0.05 to each side keeps the ratio finite: white on black gives (1 + 0.05) / (0 +
    // 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor CaptionBar::legibleBack(const QColor& back, const QColor& fore, double minRatio) {
    if (contrastRatio(back, fore) >= minRatio)
        return back;
    // Every colour reaches 4.58:1 against black or against white, so the end of the way always does.
    const QColor target = contrastRatio(fore, Qt::black) >= contrastRatio(fore, Qt::white)
                              ? QColor(Qt::black)
                              : QColor(Qt::white);
    const QColor from = back.toRgb();
    constexpr int steps = 20;
    // Twenty 5 % steps along the line towards the target. The first mix that reaches minRatio is
    // returned, so the background moves no further than it has to.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QColor mixed = QColor::fromRgbF(float(from.redF() + (target.redF() - from.redF()) * t),
                                              float(from.greenF() + (target.greenF() - from.greenF()) * t),
                                              float(from.blueF() + (target.blueF() - from.blueF()) * t));
        if (contrastRatio(mixed, fore) >= minRatio)
            return mixed;
    }
    return target;
}

SvgImage::SvgImage(const QString& file, QSize size, QWidget* parent) : QWidget(parent), m_file(file) {
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
}

QPixmap SvgImage::render(qreal dpr) const {
    // The pixel ratio is part of the key, so a scaled screen gets its own sharp copy.
    const QString key =
        QStringLiteral("zovuzor-svg|%1|%2x%3|%4").arg(m_file).arg(width()).arg(height()).arg(dpr);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    QSvgRenderer svg(m_file);
    if (!svg.isValid())
        return {};
    // The pixmap is sized in device pixels: 16 x 14 at ratio 1.5 gives 24 x 21. Setting the ratio
    // lets painting and rendering stay in logical coordinates.
    pm = QPixmap(QSize(qRound(width() * dpr), qRound(height() * dpr)));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    svg.render(&p, QRectF(0, 0, width(), height()));
    p.end();
    QPixmapCache::insert(key, pm);
    return pm;
}

void SvgImage::paintEvent(QPaintEvent*) {
    // At the screen's own pixel ratio, so that every device pixel comes from the drawing.
    const QPixmap pm = render(devicePixelRatioF());
    if (pm.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(QPointF(0, 0), pm);
}

NoteTextEdit::NoteTextEdit(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_maxLength(maxLength) {}

int NoteTextEdit::room() const {
    const int length = int(toPlainText().size());
    const int selected = int(textCursor().selectedText().size());
    // The selection is counted as freed because the new text replaces it. For example, a limit of
    // 100 with 90 characters and 5 selected leaves 15. The result is never below 0.
    return std::max(0, m_maxLength - (length - selected));
}

QString NoteTextEdit::fitted(QString text) {
    // A CR LF pair becomes one line break in the box, so count it as one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int free = room();
    if (text.size() > free) {
        int keep = free;
        // A cut that would end just after a high surrogate drops that surrogate too, so no half
        // character is kept.
        if (keep > 0 && text.at(keep - 1).isHighSurrogate())
            --keep;
        text.truncate(keep);
        if (onBeep)
            onBeep();
    }
    return text;
}

void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
    // Data that is not text goes to the base class unchanged.
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = fitted(source->text());
    // When nothing fits, nothing is inserted and the selection stays.
    if (text.isEmpty())
        return;
    QMimeData cut;
    cut.setText(text);
    QPlainTextEdit::insertFromMimeData(&cut);
}

void NoteTextEdit::inputMethodEvent(QInputMethodEvent* e) {
    if (e->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    // Composed text is typed text: no at sign, and no more than fits.
    QString commit = e->commitString();
    commit.remove(u'@');
    commit = fitted(commit);
    // An unchanged commit passes the original event on. Otherwise a copy with the same preedit,
    // attributes and replacement range carries the trimmed commit.
    if (commit == e->commitString()) {
        QPlainTextEdit::inputMethodEvent(e);
        return;
    }
    QInputMethodEvent changed(e->preeditString(), e->attributes());
    changed.setCommitString(commit, e->replacementStart(), e->replacementLength());
    QPlainTextEdit::inputMethodEvent(&changed);
}
