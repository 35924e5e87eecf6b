/*
 * The settings dialog over the shared settings record held by SettingsHost. The constructor builds
 * and wires the controls, then opening() fills them from the record, so buildControls has to run
 * first. Each list or box handler writes its field of the record immediately and, for colours,
 * repaints every live note. opening() calls those handlers by hand for the stored entries, because
 * setting a list entry or a check mark in code emits no user signal. The font and wave buttons
 * open modal pickers that get this dialog as owner, so their OK can rewrite lblfont or lblwave.
 */
#include "frmset.h"

#include "busycursor.h"
#include "core/palette.h"
#include "core/values.h"
#include "elidedfield.h"
#include "frmfont.h"
#include "frmwave.h"
#include "note/notes.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "settingshost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small colour sample for each list entry, drawn for plain and high-density screens alike.
QIcon swatch(const QColor& c) {
    QIcon icon;
    // Three sizes go into one icon, so the view can use whichever best fits the screen's density.
    for (int side : {16, 32, 48}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        // For a 16-pixel sample the margin is 2 and the rectangle is (2,2,11,11); drawRect's
        // one-pixel outline then reaches pixel 13, which leaves two free pixels on every side.
        const int margin = side / 8;
        const QRect r(margin, margin, side - 2 * margin - 1, side - 2 * margin - 1);
        p.fillRect(r, c);
        p.setPen(QColor(96, 96, 96));
        p.drawRect(r);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// The index text the dialog itself would write for this entry; any other stored text is left alone until
// the user picks an entry, so an unusual stored value is never silently replaced.
bool storedAsIndex(const QString& stored, int index) {
    // Surrounding spaces are ignored, so " 3 " matches entry 3, but "03" does not, because
    // QString::number(3) gives "3".
    return stored.trimmed() == QString::number(index);
}

} // namespace

FrmSet::FrmSet(SettingsHost& host, QWidget* parent)
    : TopmostDialog(host, OnClose::RestoreOnTopNotes, parent), m_host(host) {
    setObjectName(QStringLiteral("frmset"));
    buildControls();
    opening();
}

FrmSet::~FrmSet() = default;

// The position in each list is the palette index: fillColorList pairs entry i with
// palette::color(i), so both languages must keep the same order and the same sixteen entries.
QStringList FrmSet::colorNames(bool german) {
    if (german)
        return {QStringLiteral("schwarz"),  QStringLiteral("blau"),        QStringLiteral("grün"),
                QStringLiteral("cyan"),     QStringLiteral("rot"),         QStringLiteral("magenta"),
                QStringLiteral("gelb"),     QStringLiteral("weiss"),       QStringLiteral("grau"),
                QStringLiteral("hellblau"), QStringLiteral("hellgrün"),    QStringLiteral("hellcyan"),
                QStringLiteral("hellrot"),  QStringLiteral("hellmagenta"), QStringLiteral("hellgelb"),
                QStringLiteral("hellweiss")};
    return {QStringLiteral("black"),       QStringLiteral("blue"),          QStringLiteral("green"),
            QStringLiteral("cyan"),        QStringLiteral("red"),           QStringLiteral("magenta"),
            QStringLiteral("yellow"),      QStringLiteral("white"),         QStringLiteral("gray"),
            QStringLiteral("light blue"),  QStringLiteral("light green"),   QStringLiteral("light cyan"),
            QStringLiteral("light red"),   QStringLiteral("light magenta"), QStringLiteral("light yellow"),
            QStringLiteral("bright white")};
}

void FrmSet::fillColorList(QComboBox* list, bool german) {
    // Clearing first lets opening() refill the English lists in German without doubling the
    // entries; it also drops the current selection, which opening() sets afterwards.
    list->clear();
    const QStringList names = colorNames(german);
    for (int i = 0; i < names.size(); ++i)
        list->addItem(swatch(palette::color(i)), names.at(i));
}

void FrmSet::buildControls() {
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };

    Frame1 = new QGroupBox(this);
    named(Frame1, "Frame1");
    Label1 = new QLabel(Frame1);
    named(Label1, "Label1");
    cbobackcolor = new QComboBox(Frame1);
    named(cbobackcolor, "cbobackcolor");
    Label2 = new QLabel(Frame1);
    named(Label2, "Label2");
    cboforecolor = new QComboBox(Frame1);
    named(cboforecolor, "cboforecolor");
    Label3 = new QLabel(QStringLiteral("Font"), Frame1);
    named(Label3, "Label3");
    lblfont = new ElidedField(Qt::ElideRight, Frame1);
    named(lblfont, "lblfont");
    cmdfont = new QPushButton(QStringLiteral("Font..."), Frame1);
    named(cmdfont, "cmdfont");

    Frame2 = new QGroupBox(this);
    named(Frame2, "Frame2");
    Label5 = new QLabel(Frame2);
    named(Label5, "Label5");
    cbolang = new QComboBox(Frame2);
    named(cbolang, "cbolang");
    Label4 = new QLabel(QStringLiteral("Sound"), Frame2);
    named(Label4, "Label4");
    lblwave = new ElidedField(Qt::ElideLeft, Frame2); // the file name matters most
    named(lblwave, "lblwave");
    cmdwave = new QPushButton(QStringLiteral("Wave..."), Frame2);
    named(cmdwave, "cmdwave");
    chkrwave = new QCheckBox(Frame2);
    named(chkrwave, "chkrwave");
    chkconfirm = new QCheckBox(Frame2);
    named(chkconfirm, "chkconfirm");

    cmdok = new QPushButton(QStringLiteral("OK"), this);
    named(cmdok, "cmdok");
    cmdcancel = new QPushButton(this);
    named(cmdcancel, "cmdcancel");

    // The lists start out in English; opening() refills them when the record asks for German.
    fillColorList(cbobackcolor, false);
    fillColorList(cboforecolor, false);
    cbolang->addItem(QStringLiteral("English"));
    cbolang->addItem(QStringLiteral("Deutsch"));
    // With auto-default off on every button, Enter goes to OK even while another button has the
    // focus.
    for (QPushButton* b : {cmdfont, cmdwave, cmdok, cmdcancel})
        b->setAutoDefault(false);
    cmdok->setDefault(true);
    // Each label names the control beside it, for screen readers.
    Label1->setBuddy(cbobackcolor);
    Label2->setBuddy(cboforecolor);
    Label3->setBuddy(lblfont);
    Label5->setBuddy(cbolang);
    Label4->setBuddy(lblwave);

    // Arranged as designed: colours and font above, language and sound below, the two buttons at the foot.
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(Label2, 0, 1);
    g1->addWidget(cbobackcolor, 1, 0);
    g1->addWidget(cboforecolor, 1, 1);
    g1->addWidget(Label3, 2, 0, 1, 2);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(lblfont, 1);
    fontRow->addWidget(cmdfont);
    g1->addLayout(fontRow, 3, 0, 1, 2);

    auto* g2 = new QGridLayout(Frame2);
    g2->addWidget(Label5, 0, 0);
    g2->addWidget(cbolang, 1, 0);
    g2->addWidget(Label4, 2, 0, 1, 2);
    auto* waveRow = new QHBoxLayout;
    waveRow->addWidget(lblwave, 1);
    waveRow->addWidget(cmdwave);
    g2->addLayout(waveRow, 3, 0, 1, 2);
    g2->addWidget(chkrwave, 4, 0, 1, 2);
    g2->addWidget(chkconfirm, 5, 0, 1, 2);
    g2->setColumnStretch(1, 1);

    auto* buttons = centredButtonRow({cmdok, cmdcancel});

    auto* top = new QVBoxLayout(this);
    top->addWidget(Frame1);
    top->addWidget(Frame2);
    top->addLayout(buttons);
    // The dialog keeps the layout's preferred size and cannot be resized, so the minimum widths
    // below decide how much of the font and file texts shows before it is elided.
    top->setSizeConstraint(QLayout::SetFixedSize);
    lblfont->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    lblwave->setMinimumWidth(fontMetrics().averageCharWidth() * 28);
    cbolang->setMinimumWidth(cbobackcolor->sizeHint().width());

    // OK has the focus when the dialog opens; from there Tab goes round the controls as they are laid out,
    // top to bottom and left to right, and back to OK.
    QWidget::setTabOrder(cmdok, cmdcancel);
    QWidget::setTabOrder(cmdcancel, cbobackcolor);
    QWidget::setTabOrder(cbobackcolor, cboforecolor);
    QWidget::setTabOrder(cboforecolor, lblfont);
    QWidget::setTabOrder(lblfont, cmdfont);
    QWidget::setTabOrder(cmdfont, cbolang);
    QWidget::setTabOrder(cbolang, lblwave);
    QWidget::setTabOrder(lblwave, cmdwave);
    QWidget::setTabOrder(cmdwave, chkrwave);
    QWidget::setTabOrder(chkrwave, chkconfirm);
    cmdok->setFocus();

    // activated and clicked fire only on user action, not on setCurrentIndex or setChecked, which
    // is why opening() calls these handlers itself.
    connect(cbobackcolor, &QComboBox::activated, this, &FrmSet::onCbobackcolorActivated);
    connect(cboforecolor, &QComboBox::activated, this, &FrmSet::onCboforecolorActivated);
    connect(cbolang, &QComboBox::activated, this, &FrmSet::onCbolangActivated);
    connect(chkconfirm, &QCheckBox::clicked, this, &FrmSet::onChkconfirmClicked);
    connect(chkrwave, &QCheckBox::clicked, this, &FrmSet::onChkrwaveClicked);
    connect(cmdok, &QPushButton::clicked, this, &FrmSet::onCmdokClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &FrmSet::onCmdcancelClicked);
    connect(cmdfont, &QPushButton::clicked, this, &FrmSet::onCmdfontClicked);
    connect(cmdwave, &QPushButton::clicked, this, &FrmSet::onCmdwaveClicked);
}

void FrmSet::opening() {
    BusyCursor busy;
    AppState& s = m_host.state();

    // The opening texts come first because showFontDescription further down needs boldstr and
    // italicstr.
    setOpeningTexts();
    if (s.german()) {
        fillColorList(cbobackcolor, true);
        fillColorList(cboforecolor, true);
    }
    for (QComboBox* list : {cbobackcolor, cboforecolor, cbolang})
        fitListToEntries(list);

    // Selecting the stored entries runs the handlers as the user's selection would. A stored value the
    // lists cannot show (a colour outside the palette, an unknown language) shows the entry in force and
    // stays stored as it is until the user picks an entry.
    const int back = s.backcolorIndex();
    cbobackcolor->setCurrentIndex(back);
    // When the stored text is not this entry's index text, applyBackcolor only repaints the notes
    // and s.backcolor keeps its text.
    if (storedAsIndex(s.backcolor, back))
        onCbobackcolorActivated(back);
    else
        applyBackcolor(back);

    const int fore = s.forecolorIndex();
    cboforecolor->setCurrentIndex(fore);
    if (storedAsIndex(s.forecolor, fore))
        onCboforecolorActivated(fore);
    else
        applyForecolor(fore);

    const int lang = s.german() ? 1 : 0;
    cbolang->setCurrentIndex(lang);
    // If language holds another value than the entry shown, followLanguage is not called and the
    // field is not rewritten; only the dialog's texts are prepared.
    if (s.language == lang) {
        onCbolangActivated(lang);
    } else {
        setLanguageTexts();
    }

    // This runs after the language step so that the bold and italic words are in the language now
    // in force.
    showFontDescription();

    // The handler only runs when the option is on; when it is off the stored text stays exactly as
    // it was.
    if (s.confirmdeleteOn()) {
        chkconfirm->setChecked(true);
        onChkconfirmClicked();
    }
    if (s.repeatwave) {
        chkrwave->setChecked(true);
        onChkrwaveClicked();
    }

    busy.restore();

    // With wavedevs at zero the sound button and the repeat box are disabled and lblwave shows
    // "none" in either language.
    if (s.wavedevs == 0) {
        cmdwave->setEnabled(false);
        chkrwave->setEnabled(false);
        lblwave->setText(QStringLiteral("none"));
    } else {
        lblwave->setText(s.wave);
    }

    // The size is fixed before centring, so the window is centred at its final size.
    adjustSize();
    centreOnScreen(this);
}

void FrmSet::setOpeningTexts() {
    const AppState& s = m_host.state();
    setWindowTitle(s.text(80, 90));
    Frame1->setTitle(s.text(81, 91));
    Frame2->setTitle(s.text(82, 92));
    Label1->setText(s.text(83, 93));
    Label2->setText(s.text(84, 94));
    Label5->setText(s.text(85, 95));
    chkconfirm->setText(s.text(86, 96));
    cmdcancel->setText(s.text(87, 97));
    chkrwave->setText(s.text(102, 103));
    italicstr = s.text(88, 100);
    boldstr = s.text(89, 101);
}

void FrmSet::setLanguageTexts() {
    // Besides the dialog's own texts, the on-top texts are written into the shared record, where
    // code outside this dialog can read them.
    setOpeningTexts();
    AppState& s = m_host.state();
    showallstr = s.text(210, 220);
    hideallstr = s.text(32, 42);
    s.ontoptext = s.text(36, 46);
    s.notontoptext = s.text(37, 47);
}

// The words are appended as given, with no space added; the space is added only before the size.
// With face "Arial", bold on, italic 0 and size "10", the result is "Arial" + boldWord + " 10 pt".
QString FrmSet::fontDescription(const AppState& s, const QString& boldWord, const QString& italicWord) {
    QString d = s.font;
    if (s.fontboldOn())
        d += boldWord;
    if (s.fontitalic != 0)
        d += italicWord;
    return d + u' ' + s.fontsize + QStringLiteral(" pt");
}

void FrmSet::showFontDescription() {
    lblfont->setText(fontDescription(m_host.state(), boldstr, italicstr));
}

void FrmSet::applyBackcolor(int index) {
    const QColor c = palette::color(index);
    // Only the notes live at this moment are repainted.
    for (Paplet* p : m_host.notes().live())
        p->setTextBackColor(c);
}

void FrmSet::applyForecolor(int index) {
    const QColor c = palette::color(index);
    for (Paplet* p : m_host.notes().live())
        p->setTextForeColor(c);
}

void FrmSet::onCbobackcolorActivated(int index) {
    // A negative index means no entry, so the notes and the record stay as they were.
    if (index < 0)
        return;
    applyBackcolor(index);
    // The index is stored as decimal text, which storedAsIndex recognises at the next opening.
    m_host.state().backcolor = QString::number(index);
}

void FrmSet::onCboforecolorActivated(int index) {
    if (index < 0)
        return;
    applyForecolor(index);
    m_host.state().forecolor = QString::number(index);
}

void FrmSet::onCbolangActivated(int index) {
    if (index < 0)
        return;
    // The list holds only English (0) and Deutsch (1), so the cast cannot lose digits.
    m_host.state().language = qint16(index);
    // The field is written before followLanguage and the dialog texts, so that both read the new
    // language.
    m_host.followLanguage();
    setLanguageTexts();
    showFontDescription();
}

void FrmSet::onChkconfirmClicked() {
    m_host.state().confirmdelete = values::flagText(chkconfirm->isChecked());
}

void FrmSet::onChkrwaveClicked() {
    m_host.state().repeatwave = chkrwave->isChecked();
}

void FrmSet::onCmdokClicked() {
    // The back colour shown in the list is painted on every live note again before the dialog
    // closes.
    m_host.languageApplied();
    const QColor back = palette::color(cbobackcolor->currentIndex());
    for (Paplet* p : m_host.notes().live())
        p->setTextBackColor(back);
    accept();
}

void FrmSet::onCmdcancelClicked() {
    reject();
}

void FrmSet::onCmdfontClicked() {
    // The picker is modal and lives on the stack; with this dialog as owner, its OK can rewrite
    // lblfont.
    FrmFont picker(m_host, this);
    picker.exec();
}

void FrmSet::onCmdwaveClicked() {
    // With this dialog as owner, the wave picker's OK writes the chosen path into lblwave.
    FrmWave picker(m_host, this);
    picker.exec();
}
