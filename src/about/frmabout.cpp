/*
 * Builds the about dialog: a selectable plain-text label above a default OK button, in a vertical
 * layout that fixes the window's size. Its texts come from the host's state, and the version comes
 * from a resource record or, failing that, the built-in numbers. The window is then fitted and
 * centred, and OK accepts it.
 */
#include "frmabout.h"

#include "core/apphost.h"
#include "platform/windowhelpers.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

FrmAbout::FrmAbout(AppHost& host, QWidget* parent)
    : TopmostDialog(host, OnClose::RestoreOnTopNotes, parent), m_host(host) {
    setObjectName(QStringLiteral("frmabout"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setFocus();

    auto* top = new QVBoxLayout(this);
    top->addWidget(Label1);
    top->addWidget(Command1, 0, Qt::AlignHCenter);
    // With a fixed size constraint the dialog takes the layout's size hint and cannot be resized,
    // so it grows with the label's text.
    top->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setMinimumWidth(fontMetrics().averageCharWidth() * 34);

    connect(Command1, &QPushButton::clicked, this, &FrmAbout::onCommand1Clicked);

    const auto& s = m_host.state();
    setWindowTitle(s.text(10, 12));
    Label1->setText(labelText(s.text(11, 13), authorName(s.german())));
    // Sizing comes before centring so that centreOnScreen works on the final size.
    adjustSize();
    centreOnScreen(this);
}

FrmAbout::~FrmAbout() = default;

std::array<int, 3> FrmAbout::versionNumbers() {
    QFile record(QStringLiteral(":/version.txt"));
    if (record.open(QIODevice::ReadOnly)) {
        // Only the first line is read, and it must be exactly three dot-separated numbers; "1.2"
        // or "1.2.3-beta" falls back to the built-in version.
        static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\.(\\d+)\\.(\\d+)\\s*$"));
        const QString line = QString::fromUtf8(record.readLine());
        const QRegularExpressionMatch m = form.match(line);
        if (m.hasMatch())
            return {m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    }
    // The numbers the program was built with.
    return {ZOVUZOR_VERSION_MAJOR, ZOVUZOR_VERSION_MINOR, ZOVUZOR_VERSION_PATCH};
}

QString FrmAbout::labelText(const QString& authorWord, const QString& author) {
    const QString crlf = QStringLiteral("\r\n");
    const auto v = versionNumbers();
    // The text opens with an empty line, and a blank line separates the contact address from the
    // version line.
    return crlf + authorWord + u' ' + author + crlf + contactAddress + crlf + crlf +
           QStringLiteral("Version %1.%2.%3 / September '96").arg(v[0]).arg(v[1]).arg(v[2]);
}

void FrmAbout::onCommand1Clicked() {
    accept();
}
