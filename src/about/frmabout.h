#pragma once

#include "platform/topmostdialog.h"
#include <array>

class AppHost;
class QLabel;
class QPushButton;

// The about box: program, author, version.
class FrmAbout : public TopmostDialog {
    Q_OBJECT
public:
    explicit FrmAbout(AppHost& host, QWidget* parent = nullptr); // Load steps
    ~FrmAbout() override;

    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The authors as the author word of each language takes them: "by the ...", "von den ...".
    static QString authorName(bool german) {
        return german ? QStringLiteral("den Zovuzor-Entwicklern") : QStringLiteral("the Zovuzor developers");
    }
    static inline const QString contactAddress = QStringLiteral("zovuzor@example.org");

    // Major, minor and revision number from the program's version record.
    static std::array<int, 3> versionNumbers();
    // The label's text for the given author word ("by" / "von") and name, lines joined with CR LF.
    static QString labelText(const QString& authorWord, const QString& author);

    void onCommand1Clicked();

protected:
private:
    AppHost& m_host;
};
