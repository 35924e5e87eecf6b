// Every modal window of the program comes back at once when the window manager minimises it: nothing else
// would show it again, and the program would wait behind it.
#include "testsupport.h"

#include "about/frmabout.h"
#include "alarm/alarmmsg.h"
#include "alarm/frmalarm.h"
#include "alarm/frmcal.h"
#include "platform/messageboxprompts.h"
#include "prefs/frmfont.h"
#include "prefs/frmset.h"
#include "prefs/frmwave.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <functional>

using MakeWindow = std::function<QWidget*(App&)>;
Q_DECLARE_METATYPE(MakeWindow)

class TestTrayMinimise : public QObject {
    Q_OBJECT
private slots:
    void modalWindowsComeBackWhenMinimised_data() {
        QTest::addColumn<MakeWindow>("make");
        QTest::newRow("alarm window") << MakeWindow([](App& a) { return new AlarmMsg(a); });
        QTest::newRow("alarm dialog") << MakeWindow([](App& a) { return new FrmAlarm(a); });
        QTest::newRow("calendar") << MakeWindow([](App& a) { return new FrmCal(a); });
        QTest::newRow("settings") << MakeWindow([](App& a) { return new FrmSet(a); });
        QTest::newRow("font picker") << MakeWindow([](App& a) { return new FrmFont(a); });
        QTest::newRow("wave picker") << MakeWindow([](App& a) { return new FrmWave(a); });
        QTest::newRow("about box") << MakeWindow([](App& a) { return new FrmAbout(a); });
    }
    void modalWindowsComeBackWhenMinimised() {
        QFETCH(MakeWindow, make);
        TestApp t;
        t.state().wavedevs = 0;
        std::unique_ptr<QWidget> w(make(*t.app));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        QTRY_VERIFY(!w->isMinimized());
        QVERIFY(w->isVisible());
    }

    // The message boxes of the prompts: the delete question comes back too, and is still answered.
    void messageBoxComesBackWhenMinimised() {
        MessageBoxPrompts prompts;
        bool cameBack = false;
        QTimer::singleShot(0, [&cameBack] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                QApplication::closeAllWindows(); // whatever came up instead: answered with No
                return;
            }
            box->setWindowState(box->windowState() | Qt::WindowMinimized);
            cameBack = QTest::qWaitFor([box] { return !box->isMinimized(); }) && box->isVisible();
            box->button(QMessageBox::No)->click();
        });
        QCOMPARE(prompts.askYesNo(QStringLiteral("Attention"), QStringLiteral("Delete Paplet: x ?")),
                 Prompts::Answer::No);
        QVERIFY(cameBack);
    }
};

ZOVUZOR_TEST_MAIN(TestTrayMinimise)
#include "tst_tray_minimise.moc"
