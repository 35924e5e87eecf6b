/*
 * A font picker that edits the shared font settings. The constructor builds the controls, and
 * opening() sets a busy cursor. The first show queues fillLists(), so the dialog is drawn before
 * the family list is built, and OK stays disabled until that list is filled. OK writes font, size,
 * bold and italic into the app state, updates the owner's font label and applies the font to each
 * live note. A size outside (0, maxPointSize] keeps the dialog open and changes nothing.
 */
#include "frmfont.h"

#include "busycursor.h"
#include "core/strings.h"
#include "core/values.h"
#include "frmset.h"
#include "note/notes.h"
#include "note/paplet.h"
#include "platform/windowhelpers.h"
#include "settingshost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The largest point size the picker hands to the notes: beyond it a note would be unusable.
constexpr double maxPointSize = 1638;

// Case-insensitive order with an exact comparison as tie-break, so names that differ only in case
// keep a fixed order and exact duplicates end up side by side; the lower_bound in fillLists()
// needs this same order.
bool fontNameLess(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

FrmFont::FrmFont(SettingsHost& host, FrmSet* owner, QWidget* parent)
    : TopmostDialog(host, OnClose::LeaveNotes, parent ? parent : owner), m_host(host), m_owner(owner) {
    setObjectName(QStringLiteral("frmfont"));
    setWindowTitle(QStringLiteral("select font"));

    Label1 = new QLabel(QStringLiteral("Font:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbofonts = new QComboBox(this);
    cbofonts->setObjectName(QStringLiteral("cbofonts"));
    cbofonts->setEditable(false);
    Label2 = new QLabel(QStringLiteral("Size"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cboftsize = new QComboBox(this);
    cboftsize->setObjectName(QStringLiteral("cboftsize"));
    cboftsize->setEditable(true);
    cboftsize->setInsertPolicy(QComboBox::NoInsert);
    cboftsize->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
                         QStringLiteral("14")});
    chkbold = new QCheckBox(QStringLiteral("bold"), this);
    chkbold->setObjectName(QStringLiteral("chkbold"));
    chkitalic = new QCheckBox(QStringLiteral("italic"), this);
    chkitalic->setObjectName(QStringLiteral("chkitalic"));
    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdcancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdcancel->setObjectName(QStringLiteral("cmdcancel"));
    cmdok->setAutoDefault(false);
    cmdcancel->setAutoDefault(false);
    cmdok->setDefault(true);
    // Until the list is filled there is nothing to confirm.
    cmdok->setEnabled(false);
    Label1->setBuddy(cbofonts);
    Label2->setBuddy(cboftsize);

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cbofonts, 0, 1, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cboftsize, 1, 1);
    grid->addWidget(chkbold, 1, 2);
    grid->addWidget(chkitalic, 1, 3);
    grid->setColumnStretch(3, 1);
    cbofonts->setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    cboftsize->setMinimumWidth(fontMetrics().averageCharWidth() * 8);
    auto* buttons = centredButtonRow({cmdok, cmdcancel});
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    top->setSizeConstraint(QLayout::SetFixedSize);

    // The font list first, as designed; Tab goes on as the controls are laid out.
    QWidget::setTabOrder(cbofonts, cboftsize);
    QWidget::setTabOrder(cboftsize, chkbold);
    QWidget::setTabOrder(chkbold, chkitalic);
    QWidget::setTabOrder(chkitalic, cmdok);
    QWidget::setTabOrder(cmdok, cmdcancel);
    cbofonts->setFocus();

    connect(cmdok, &QPushButton::clicked, this, &FrmFont::onCmdokClicked);
    connect(cmdcancel, &QPushButton::clicked, this, &FrmFont::onCmdcancelClicked);

    opening();
}

FrmFont::~FrmFont() = default;

void FrmFont::opening() {
    // The busy cursor stays until fillLists() resets m_busy at its end.
    m_busy = std::make_unique<BusyCursor>();
    if (m_host.state().german()) {
        setWindowTitle(getresstring(160));
        Label2->setText(getresstring(161));
        chkbold->setText(getresstring(162));
        chkitalic->setText(getresstring(163));
        cmdcancel->setText(getresstring(164));
    }
    // The dialog is sized to its layout first, so that centring uses its final outer size.
    adjustSize();
    centreOnScreen(this);
}

void FrmFont::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Let the dialog be drawn first; the list is filled from the event loop right after.
    if (!m_filled && !m_fillQueued) {
        m_fillQueued = true;
        QMetaObject::invokeMethod(this, &FrmFont::fillLists, Qt::QueuedConnection);
    }
}

void FrmFont::fillLists() {
    if (m_filled)
        return;
    // Set before processEvents(), so that any call reaching here again returns at once.
    m_filled = true;
    if (isVisible())
        QCoreApplication::processEvents();

    const AppState& s = m_host.state();
    QStringList families = QFontDatabase::families();
    // Faces the system keeps for its own use are not offered.
    families.removeIf([](const QString& f) { return QFontDatabase::isPrivateFamily(f); });
    std::sort(families.begin(), families.end(), fontNameLess);
    // Exact duplicates are next to each other after the sort and are removed; names that differ
    // only in case both stay.
    families.erase(std::unique(families.begin(), families.end()), families.end());
    cbofonts->addItems(families);

    // MatchFixedString compares without case, so a stored "arial" selects a listed "Arial".
    int at = cbofonts->findText(s.font, Qt::MatchFixedString);
    if (at < 0 && !s.font.trimmed().isEmpty()) {
        // A face this screen does not have (a store brought from another machine, a removed font) stays
        // listed, so that OK without a change keeps it; the notes show the nearest face meanwhile.
        const auto pos = std::lower_bound(families.cbegin(), families.cend(), s.font, fontNameLess);
        // lower_bound gives the place the name would have in the sorted list: with A, C, D listed,
        // a stored "B" goes in at index 1.
        at = int(pos - families.cbegin());
        cbofonts->insertItem(at, s.font);
    }
    // With no stored face, the application font's actual family is selected, or the first entry
    // when even that is not listed (std::max with 0).
    if (at < 0)
        at = cbofonts->findText(QFontInfo(QApplication::font()).family(), Qt::MatchFixedString);
    cbofonts->setCurrentIndex(std::max(at, 0));
    // The stored size is shown as it is, even when it is not one of the listed sizes; it is only
    // checked on OK.
    cboftsize->setEditText(s.fontsize);

    chkitalic->setChecked(s.fontitalic != 0);
    chkbold->setChecked(s.fontboldOn());

    cmdok->setEnabled(true);
    m_busy.reset();
}

bool FrmFont::usableSize(const QString& size) {
    const auto n = values::number(size);
    // Text that values::number does not parse, NaN, 0, a negative size or one above 1638 is
    // refused.
    return n && std::isfinite(*n) && *n > 0 && *n <= maxPointSize;
}

void FrmFont::onCmdokClicked() {
    // Fills the lists if OK comes before the queued fill has run; after the fill it does nothing.
    fillLists();
    AppState& s = m_host.state();
    const QString size = cboftsize->currentText();
    if (!usableSize(size)) {
        // Said, not dropped: the picker stays open on the size, and nothing is written or applied yet.
        m_host.prompts().message(QStringLiteral("Zovuzor"),
                                 s.german() ? QStringLiteral("Bitte geben Sie eine Schriftgröße größer als 0 "
                                                             "und höchstens %1 ein.")
                                                  .arg(maxPointSize)
                                            : QStringLiteral("Please type a font size greater than 0 and no "
                                                             "more than %1.")
                                                  .arg(maxPointSize));
        cboftsize->setFocus();
        cboftsize->lineEdit()->selectAll();
        return;
    }
    // Written only once the size has passed, so a refused size leaves the state as it was.
    s.font = cbofonts->currentText();
    s.fontsize = size;
    // Bold is stored as the text "1" or "0", italic as the number 1 or 0.
    s.fontbold = chkbold->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    s.fontitalic = chkitalic->isChecked() ? 1 : 0;

    if (m_owner)
        m_owner->lblfont->setText(
            FrmSet::fontDescription(s, u' ' + chkbold->text(), u' ' + chkitalic->text()));
    for (Paplet* p : m_host.notes().live())
        p->applyNoteFont(s);
    accept();
}

void FrmFont::onCmdcancelClicked() {
    // reject() goes through TopmostDialog::done(), which leaves the on-top band; nothing is
    // written.
    reject();
}
