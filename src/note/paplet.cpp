// The note window: its controls, layout, caption, activation, keys and deletion.
#include "paplet.h"

#include "noteaccessible.h"
#include "notewidgets.h"

#include "core/apphost.h"
#include "core/twips.h"
#include "platform/windowhelpers.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace {
constexpr double clientWidthTw = 2040;
constexpr double clientHeightTw = 1290;
constexpr double captionHeightTw = 270;
// The caption bar's pictures are 16 x 14 pixel tiles, two pixels in from the top.
constexpr QSize imageSize(16, 14);
constexpr int imageTop = 2;
// Outer positions beyond what a window system can place (X11 keeps 16-bit coordinates), and sizes beyond
// any screen, come only from a damaged store: keep them within reach.
constexpr double maxPositionPx = 30000;
constexpr double maxSizePx = 16000;

CaptionBar* bar(QWidget* w) {
    return static_cast<CaptionBar*>(w);
}

// Twips to pixels, for values that may come from a hand-edited store.
int toPixels(double tw, double perPixel, double lo, double hi) {
    if (!std::isfinite(tw))
        return 0;
    return int(std::lround(std::clamp(tw / perPixel, lo, hi)));
}

Qt::CursorShape cursorFor(Qt::Edges e) {
    const bool l = e & Qt::LeftEdge, r = e & Qt::RightEdge, t = e & Qt::TopEdge, b = e & Qt::BottomEdge;
    if ((t && l) || (b && r))
        return Qt::SizeFDiagCursor;
    if ((t && r) || (b && l))
        return Qt::SizeBDiagCursor;
    if (l || r)
        return Qt::SizeHorCursor;
    if (t || b)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}
} // namespace

Paplet::Paplet(AppHost& host) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_host(host) {
    setObjectName(QStringLiteral("paplet"));
    setMouseTracking(true); // the frame shows resize cursors
    setAutoFillBackground(true);

    twipsy = qint16(std::lround(twips::perPixelY()));

    auto* caption = new CaptionBar(this);
    caption->setObjectName(QStringLiteral("picCaption"));
    caption->setCursor(Qt::ArrowCursor);
    QFont captionFont = QApplication::font();
    captionFont.setPointSizeF(8.25);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    caption->resize(caption->width(), twips::toPixelsY(captionHeightTw));
    caption->installEventFilter(this);
    picCaption = caption;

    auto image = [&](const char* name, const char* file, QPoint at) {
        auto* img =
            new SvgImage(QStringLiteral(":/icons/note/%1").arg(QLatin1String(file)), imageSize, caption);
        img->setObjectName(QLatin1String(name));
        img->move(at);
        img->installEventFilter(this);
        return img;
    };
    Image2 = image("Image2", "note.svg", {2, imageTop});
    imgRollup[0] = image("imgRollup0", "rollup.svg", {56, imageTop});
    imgRollup[1] = image("imgRollup1", "rolldown.svg", {56, imageTop});
    // The raised cross lies in front of the sunken one: hiding it shows the button held down. Both sit at
    // the same place so that the button does not jump when pressed.
    imgClose[0] = image("imgClose0", "close-pressed.svg", {74, imageTop});
    imgClose[1] = image("imgClose1", "close.svg", {74, imageTop});

    auto* edit = new NoteTextEdit(maxTextLength, this);
    edit->setObjectName(QStringLiteral("txtpaplet"));
    edit->setFrameShape(QFrame::NoFrame);
    edit->setCursor(Qt::ArrowCursor); // its scroll bars; the text area keeps its I-beam
    // The notes' own font and colours from the start: each change after the first is passed down to the
    // box's children again, for every note.
    QFont textFont = QApplication::font();
    textFont.setPointSizeF(9.75);
    edit->setFont(m_host.state().noteFont(textFont));
    edit->onBeep = [this] { beep(); };
    edit->installEventFilter(this);
    txtpaplet = edit;
    setNoteColors(m_host.state().backColor(), m_host.state().foreColor());
    connect(edit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int) { onTextEdited(position); });
    connect(edit, &QPlainTextEdit::textChanged, this, &Paplet::onTxtpapletChanged);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(20000);
    Timer1->setTimerType(Qt::CoarseTimer);
    connect(Timer1, &QTimer::timeout, this, &Paplet::onTimer1Tick);
    Timer1->start();

    // Load: the designed size, centred, not deleted, no window caption, the first layout.
    resize(toPixels(designWidthTw(), twips::perPixelX(), 0, maxSizePx),
           toPixels(designHeightTw(), twips::perPixelY(), 0, maxSizePx));
    setMinimumSize(minWidthPx(), minHeightPx());
    centreOnScreen(this);
    deletedflag = false;
    setWindowTitle(QString());
    // A note that has not been active yet looks like one that is no longer active.
    applyCaptionColors(false);
    layoutNote();
    keepOutOfTaskbar(this);
    txtpaplet->setFocus();
    NoteAccessibility::attach(*this, [this] { return m_host.state().german(); });
}

Paplet::~Paplet() = default;

void Paplet::showActive() {
    show();
    raise();
    activateWindow(); // asked of the window manager: it follows once the window is mapped
    if (!rolledUp())
        txtpaplet->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- caption ----

QString Paplet::captionFor(const QString& text, const QString& untitled) {
    if (text.isEmpty())
        return untitled;
    const bool cut = text.size() > 30;
    QString taken = cut ? text.left(30) : text;
    if (cut && taken.back().isHighSurrogate())
        taken.chop(1); // never half a character
    QString result;
    result.reserve(taken.size() + 3);
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QChar c = taken.at(i);
        if (c != u'\n' && c != u'\r') {
            result += c;
        } else {
            ++i; // the line feed of a CR LF pair
            result += u' ';
        }
    }
    if (cut)
        result += QStringLiteral("...");
    return result;
}

QString Paplet::getcaption() const {
    // The text box keeps a line break as one LF; the caption rule counts and folds it as the CR LF pair it
    // stands for, so that a lone LF never swallows the first letter of the next line.
    QString t = txtpaplet->toPlainText();
    t.replace(u'\n', QStringLiteral("\r\n"));
    return captionFor(t, m_host.state().untitledtext);
}

void Paplet::followLanguage() {
    if (!text().isEmpty())
        return;
    // The caption bar is repainted from captstr: without this the next repaint would bring back the old
    // language.
    captstr = m_host.state().untitledtext;
    setcaption();
    emit captionChanged(notetag.toInt(), captstr);
}

void Paplet::setcaption() {
    bar(picCaption)->setCaptionText(captstr);
}

void Paplet::onTxtpapletChanged() {
    captstr = getcaption();
    setcaption();
    emit captionChanged(notetag.toInt(), captstr);
}

QString Paplet::text() const {
    return m_text;
}

void Paplet::setText(const QString& text) {
    // Text from the store is kept whole, even beyond what the keyboard may add. Every character takes one
    // place in the box, so that the box's positions are the text's positions.
    m_text = text;
    m_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_settingText = true;
    txtpaplet->setPlainText(m_text);
    m_settingText = false;
}

namespace {
// The characters the text box turns into one of its own line breaks.
bool breaksLine(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}
// An exact character and what the box shows in its place.
bool shownAs(QChar exact, QChar shown) {
    return exact == shown || (shown == QChar::ParagraphSeparator && breaksLine(exact));
}
} // namespace

QString Paplet::mergeEdit(const QString& exact, const QString& shown, int position) {
    const qsizetype n = exact.size();
    const qsizetype m = shown.size();
    // The edit began at `position`; nothing before it changed (the box may report a wider range, never a
    // later start).
    qsizetype same = 0;
    while (same < std::min(n, m) && shownAs(exact.at(same), shown.at(same)))
        ++same;
    const qsizetype start = std::min<qsizetype>(std::max(0, position), same);
    qsizetype tail = 0;
    while (tail < std::min(n, m) - start && shownAs(exact.at(n - 1 - tail), shown.at(m - 1 - tail)))
        ++tail;
    QString added = shown.mid(start, m - tail - start);
    added.replace(QChar::ParagraphSeparator, u'\n');
    QString merged = exact;
    merged.replace(start, n - tail - start, added);
    // A CR kept next to a new LF would read back as one line break: each stands for a break of its own.
    merged.replace(QStringLiteral("\r\n"), QStringLiteral("\n\n"));
    return merged;
}

void Paplet::onTextEdited(int position) {
    if (m_settingText)
        return;
    m_text = mergeEdit(m_text, txtpaplet->document()->toRawText(), position);
    m_host.noteChanged();
}

// ---- colours and font ----

void Paplet::setTextBackColor(const QColor& c) {
    setNoteColors(c, txtpaplet->palette().color(QPalette::Text));
}

void Paplet::setTextForeColor(const QColor& c) {
    setNoteColors(txtpaplet->palette().color(QPalette::Base), c);
}

// The text box's pair, and the window behind it in the text's background colour.
void Paplet::setNoteColors(const QColor& back, const QColor& fore) {
    QPalette tp = txtpaplet->palette();
    tp.setColor(QPalette::Base, back);
    tp.setColor(QPalette::Text, fore);
    txtpaplet->setPalette(tp);
    QPalette wp = palette();
    wp.setColor(QPalette::Window, back);
    setPalette(wp);
}

void Paplet::applyNoteFont(const AppState& s) {
    txtpaplet->setFont(s.noteFont(txtpaplet->font()));
}

void Paplet::applyCaptionColors(bool active) {
    // The title bar colours of the desktop: the palette's selection pair stands for them, made legible
    // (WCAG AA, 4.5:1) where the desktop's own pair falls short.
    const QPalette pal = QApplication::palette();
    const auto group = active ? QPalette::Active : QPalette::Inactive;
    QColor back = pal.color(group, QPalette::Highlight);
    QColor fore = pal.color(group, QPalette::HighlightedText);
    if (!active && back == pal.color(QPalette::Active, QPalette::Highlight)) {
        // The style draws inactive selections like active ones: a quiet grey instead, with whichever of
        // the palette's text colours reads better on it, so that the active note still stands out.
        back = pal.color(QPalette::Inactive, QPalette::Dark);
        const QColor light = pal.color(QPalette::Inactive, QPalette::Light);
        const QColor dark = pal.color(QPalette::Inactive, QPalette::WindowText);
        fore = CaptionBar::contrastRatio(back, dark) >= CaptionBar::contrastRatio(back, light) ? dark : light;
    }
    bar(picCaption)->setColors(CaptionBar::legibleBack(back, fore), fore);
}

// ---- geometry ----

double Paplet::designWidthTw() {
    return clientWidthTw + twips::fromPixelsX(2 * framePx);
}

double Paplet::designHeightTw() {
    return clientHeightTw + twips::fromPixelsY(2 * framePx);
}

int Paplet::minHeightPx() const {
    return picCaption->height() + 8;
}

int Paplet::minWidthPx() const {
    return 4 * Image2->width();
}

double Paplet::minHeightTw() const {
    return twips::fromPixelsY(picCaption->height()) + 8 * twipsy;
}

bool Paplet::rolledUp() const {
    return height() <= minHeightPx();
}

double Paplet::leftTw() const {
    return m_left.read(pos().x(), twips::perPixelX());
}

double Paplet::topTw() const {
    return m_top.read(pos().y(), twips::perPixelY());
}

double Paplet::widthTw() const {
    return m_width.read(width(), twips::perPixelX());
}

double Paplet::heightTw() const {
    return m_height.read(height(), twips::perPixelY());
}

void Paplet::setLeftTw(double tw) {
    const int x = toPixels(tw, twips::perPixelX(), -maxPositionPx, maxPositionPx);
    move(x, pos().y());
    m_left = {tw, x, true};
}

void Paplet::setTopTw(double tw) {
    const int y = toPixels(tw, twips::perPixelY(), -maxPositionPx, maxPositionPx);
    move(pos().x(), y);
    m_top = {tw, y, true};
}

void Paplet::setWidthTw(double tw) {
    const int w = toPixels(tw, twips::perPixelX(), 0, maxSizePx);
    resizeExactly(w, height());
    m_width = {tw, w, true};
}

void Paplet::setHeightTw(double tw) {
    const int h = toPixels(tw, twips::perPixelY(), 0, maxSizePx);
    resizeExactly(width(), h);
    m_height = {tw, h, true};
}

void Paplet::resizeExactly(int w, int h) {
    // Under a scale factor Qt asks the window manager for resize steps of the scaled pixel (two device
    // pixels at 150 %), counted from the base size, or else from the minimum size. Counted from the size
    // asked for, every size the program sets is one the window manager keeps; the user's own resizing
    // still goes in those steps.
    setBaseSize(std::max(w, minWidthPx()), std::max(h, minHeightPx()));
    resize(w, h);
    if (!isVisible())
        layoutNote(); // a hidden window hears of its new size only when it is shown
}

QRect Paplet::clientRect() const {
    return rect().adjusted(framePx, framePx, -framePx, -framePx);
}

void Paplet::layoutNote() {
    if (m_inLayout)
        return;
    m_inLayout = true;
    // The smallest note: four icons wide, the caption bar and eight pixels high.
    const int w = std::max(width(), minWidthPx());
    const int h = std::max(height(), minHeightPx());
    if (w != width() || h != height())
        resize(w, h);

    const QRect c = clientRect();
    const int captionHeight = picCaption->height();
    txtpaplet->setGeometry(c.left(), c.top() + captionHeight, std::max(0, c.width()),
                           std::max(0, c.height() - captionHeight));
    const int captionWidth = std::max(0, c.width());
    picCaption->setGeometry(c.left(), c.top(), captionWidth, captionHeight);
    // Close button right-aligned, the roll-up button two pixels to its left.
    const int x = captionWidth - 18;
    for (int i = 0; i < 2; ++i) {
        imgClose[i]->move(x, imgClose[i]->y());
        imgRollup[i]->move(x - 18, imgRollup[i]->y());
    }
    updateRollupImages();
    bar(picCaption)->setTextRange(Image2->geometry().right() + 4, imgRollup[0]->x() - 2);
    setcaption();
    m_inLayout = false;
}

void Paplet::updateRollupImages() {
    const bool up = rolledUp();
    imgRollup[0]->setVisible(!up);
    imgRollup[1]->setVisible(up);
    followRollState();
}

void Paplet::followRollState() {
    // A rolled-up note shows no text, so its keys must not reach the text: the window itself keeps the
    // keyboard (where only Alt+F4 does something), and Tab cannot lead back into the text. Expanded again,
    // the text gets the keyboard back.
    const bool up = rolledUp();
    txtpaplet->setFocusPolicy(up ? Qt::NoFocus : Qt::StrongFocus);
    QWidget* focus = focusWidget();
    if (up && focus == txtpaplet)
        setFocus(Qt::OtherFocusReason);
    else if (!up && (focus == this || !focus))
        txtpaplet->setFocus(Qt::OtherFocusReason);
}

void Paplet::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The size a hidden note was given arrives here as it is shown, after its native window is made and
    // before it is mapped: the window manager counts its resize steps from it (a base size set before the
    // native window existed does not reach it).
    if (!isVisible()) {
        setBaseSize(std::max(width(), minWidthPx()), std::max(height(), minHeightPx()));
        if (QWindow* w = windowHandle(); w && w->baseSize() != baseSize())
            w->setBaseSize(baseSize());
    }
    layoutNote();
}

void Paplet::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor back = palette().color(QPalette::Window);
    p.fillRect(rect(), back);
    // A hairline round the sheet, so that two notes of one colour do not run into each other.
    p.setPen(back.lightness() < 80 ? back.lighter(250) : back.darker(160));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- resizing by the frame ----

Qt::Edges Paplet::frameEdgesAt(QPoint p) const {
    constexpr int corner = 12;
    Qt::Edges e;
    if (p.x() < framePx)
        e |= Qt::LeftEdge;
    else if (p.x() >= width() - framePx)
        e |= Qt::RightEdge;
    if (p.y() < framePx)
        e |= Qt::TopEdge;
    else if (p.y() >= height() - framePx)
        e |= Qt::BottomEdge;
    if (e & (Qt::LeftEdge | Qt::RightEdge)) {
        if (p.y() < corner)
            e |= Qt::TopEdge;
        else if (p.y() >= height() - corner)
            e |= Qt::BottomEdge;
    }
    if (e & (Qt::TopEdge | Qt::BottomEdge)) {
        if (p.x() < corner)
            e |= Qt::LeftEdge;
        else if (p.x() >= width() - corner)
            e |= Qt::RightEdge;
    }
    return e;
}

void Paplet::mousePressEvent(QMouseEvent* e) {
    const Qt::Edges edges = frameEdgesAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !edges) {
        QWidget::mousePressEvent(e);
        return;
    }
    e->accept();
    // The window manager resizes best (it knows the screen edges and other windows); where it cannot,
    // the note follows the pointer itself.
    if (windowHandle() && windowHandle()->startSystemResize(edges))
        return;
    m_resizeEdges = edges;
    m_resizeStart = e->globalPosition().toPoint();
    m_resizeGeometry = geometry();
}

void Paplet::mouseMoveEvent(QMouseEvent* e) {
    if (m_resizeEdges && (e->buttons() & Qt::LeftButton)) {
        const QPoint d = e->globalPosition().toPoint() - m_resizeStart;
        QRect r = m_resizeGeometry;
        if (m_resizeEdges & Qt::LeftEdge)
            r.setLeft(std::min(r.left() + d.x(), r.right() + 1 - minWidthPx()));
        if (m_resizeEdges & Qt::RightEdge)
            r.setRight(std::max(r.right() + d.x(), r.left() + minWidthPx() - 1));
        if (m_resizeEdges & Qt::TopEdge)
            r.setTop(std::min(r.top() + d.y(), r.bottom() + 1 - minHeightPx()));
        if (m_resizeEdges & Qt::BottomEdge)
            r.setBottom(std::max(r.bottom() + d.y(), r.top() + minHeightPx() - 1));
        setGeometry(r);
        e->accept();
        return;
    }
    if (e->buttons() == Qt::NoButton)
        setCursor(cursorFor(frameEdgesAt(e->position().toPoint())));
    QWidget::mouseMoveEvent(e);
}

void Paplet::mouseReleaseEvent(QMouseEvent* e) {
    if (m_resizeEdges && e->button() == Qt::LeftButton) {
        m_resizeEdges = {};
        e->accept();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

// ---- activation ----

bool Paplet::event(QEvent* e) {
    const bool handled = QWidget::event(e);
    if (e->type() == QEvent::WindowActivate)
        onActivate();
    else if (e->type() == QEvent::WindowDeactivate)
        onDeactivate();
    return handled;
}

void Paplet::onActivate() {
    if (topme)
        settopmost(this);
    applyCaptionColors(true);
    setTextBackColor(txtpaplet->palette().color(QPalette::Base));
    if (txtpaplet->toPlainText().isEmpty())
        captstr = m_host.state().untitledtext;
    setcaption();
    m_host.state().activenote = notetag.toInt();
    emit activated(m_host.state().activenote);
}

void Paplet::onDeactivate() {
    if (m_closePressed) {
        // The release will not come here any more: let the close button spring back.
        m_closePressed = false;
        if (QWindow* w = windowHandle())
            w->removeEventFilter(this);
        imgClose[1]->show();
    }
    applyCaptionColors(false);
    setcaption();
}

// ---- keys ----

void Paplet::beep() {
    m_host.sound().beep();
}

bool Paplet::filterTextKey(QKeyEvent* k) {
    if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::AltModifier) {
        onAltF4();
        return true;
    }
    const QString typed = k->text();
    const bool lineBreak = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    const bool inserts = lineBreak || (!typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\t'));
    if (!inserts)
        return false; // backspace, delete, moving and shortcuts always work
    // A full note takes no more characters, not even in place of a selection.
    const qsizetype adds = std::max<qsizetype>(1, typed.size());
    if (txtpaplet->toPlainText().size() + adds > maxTextLength) {
        beep();
        return true;
    }
    if (typed.contains(u'@'))
        return true;
    return false;
}

void Paplet::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::AltModifier) {
        onAltF4();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Paplet::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtpaplet && e->type() == QEvent::KeyPress)
        return filterTextKey(static_cast<QKeyEvent*>(e));
    if (captionBarEvent(watched, e))
        return true;
    return QWidget::eventFilter(watched, e);
}

void Paplet::onAltF4() {
    if (deletedflag)
        return;
    hide();
    emit hiddenByUser(notetag.toInt());
}

void Paplet::closeEvent(QCloseEvent* e) {
    // The window manager's own close (its Alt+F4, a taskbar's close) must not lose the note either.
    if (e->spontaneous() && !deletedflag) {
        onAltF4();
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

// ---- deleting ----

void Paplet::unloadpaplet() {
    if (deletedflag)
        return; // deleted once is enough: counting it twice would hide a live note from the tip
    AppState& s = m_host.state();
    if (s.confirmdeleteOn()) {
        const QString prompt = s.text(200, 201) + QStringLiteral("Paplet: ") + captstr + QStringLiteral(" ?");
        if (m_host.prompts().askYesNo(QStringLiteral("Attention"), prompt) != Prompts::Answer::Yes)
            return;
    }
    deletedflag = true;
    hide();
    s.deletedcount += 1;
    emit deleted(notetag.toInt());
    // The note's number stays taken (the count of notes keeps it), but its window, widgets, timer and X
    // resources go: over weeks of short-lived notes they would pile up. Not at once: this may run inside
    // the window's own mouse handling.
    deleteLater();
}
