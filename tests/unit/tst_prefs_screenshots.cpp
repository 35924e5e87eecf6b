// Pictures of the settings dialog, the font and wave-file pickers and the about box for the documentation.
// Runs only when ZOVUZOR_SCREENSHOTS names the folder to write them to, e.g.
//   ZOVUZOR_SCREENSHOTS=docs QT_QPA_PLATFORM=offscreen build/tests/tst_prefs_screenshots
#include "testsupport.h"

#include "about/frmabout.h"
#include "prefs/frmfont.h"
#include "prefs/frmset.h"
#include "prefs/frmwave.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>

namespace {

// Writes PNG pictures of the settings dialog, font picker, wave file picker and about box into the
// folder named by the environment variable, and skips every test when that variable is empty. Each
// test fills the test state with fixed defaults, shows the dialog and waits until it is exposed
// and its lists or folder models are loaded. save() then grabs the dialog, and framed() wraps it
// in a drawn caption and border. The application font is fixed once in initTestCase, so every
// picture uses the same family and size.
void defaults(AppState& s) {
    s.font = QStringLiteral("DejaVu Sans");
    s.fontsize = QStringLiteral("10");
    s.fontbold = QStringLiteral("0");
    s.fontitalic = 0;
    s.backcolor = QStringLiteral("14");
    s.forecolor = QStringLiteral("0");
    s.confirmdelete = QStringLiteral("True");
    s.language = 0;
    s.wave = QStringLiteral("none");
    s.repeatwave = false;
    s.wavedevs = 1;
}

// The dialog as the desktop shows it: its client area under a plain caption with its title.
QImage framed(QWidget& w) {
    // The grab is in device pixels. The sizes below are device-independent and are scaled by the
    // ratio only for the image buffer.
    const QPixmap body = w.grab();
    const qreal dpr = body.devicePixelRatio();
    const QSize bodySize = body.deviceIndependentSize().toSize();
    QFont titleFont = w.font();
    titleFont.setBold(true);
    // The caption height is the bold title font's line height plus 10 pixels; a 14-pixel line
    // gives a 24-pixel caption.
    const int caption = QFontMetrics(titleFont).height() + 10;
    const int border = 1;
    // One pixel of border on the left, right and bottom, with the caption on top. So the width is
    // the body plus 2 and the height is the body plus the caption plus 1.
    QImage out(QSize(bodySize.width() + 2 * border, bodySize.height() + caption + border) * dpr,
               QImage::Format_ARGB32_Premultiplied);
    // Setting the ratio lets the painter use the same device-independent coordinates as the grab.
    out.setDevicePixelRatio(dpr);
    out.fill(QColor(60, 60, 60));
    QPainter p(&out);
    // The title bar runs from inside the one-pixel top border down to y = caption, where the body
    // is drawn.
    const QRectF title(border, border, bodySize.width(), caption - border);
    p.fillRect(title, QColor(48, 74, 120));
    p.setPen(Qt::white);
    p.setFont(titleFont);
    // The title text is inset 8 pixels on each side and centred vertically in the bar.
    p.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, w.windowTitle());
    p.drawPixmap(QPointF(border, caption), body);
    p.end();
    return out;
}

void save(QWidget& w, const QString& name) {
    // The file goes into the folder from the environment variable. A failed save fails the test
    // and prints the path.
    const QString path = QDir(qEnvironmentVariable("ZOVUZOR_SCREENSHOTS")).filePath(name);
    QVERIFY2(framed(w).save(path), qPrintable(path));
}

} // namespace

class TestPrefsScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // With no folder named, every test is skipped, so ordinary test runs write nothing.
        if (qEnvironmentVariableIsEmpty("ZOVUZOR_SCREENSHOTS"))
            QSKIP("set ZOVUZOR_SCREENSHOTS to the folder for the pictures");
        // Creates the folder, with any missing parents.
        QVERIFY(QDir().mkpath(qEnvironmentVariable("ZOVUZOR_SCREENSHOTS")));
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }

    void settings() {
        TestApp t;
        defaults(t.state());
        FrmSet dlg(*t.app);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        save(dlg, QStringLiteral("settings.png"));
    }

    void font() {
        TestApp t;
        defaults(t.state());
        FrmFont dlg(*t.app);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Waits for the font lists, so the picture shows them filled.
        QTRY_VERIFY(dlg.listsFilled());
        // The size box shows 10 in the picture.
        dlg.cboftsize->setEditText(QStringLiteral("10"));
        save(dlg, QStringLiteral("font.png"));
    }

    void wave() {
        // A home folder of plain names, so the picture shows no random temporary names.
        QDir base(QDir::tempPath() + QStringLiteral("/zovuzor-docs"));
        // Starts from an empty folder, so nothing left from an earlier run appears in the tree.
        base.removeRecursively();
        const QString user = base.filePath(QStringLiteral("home/user"));
        const QString sounds = user + QStringLiteral("/Music/Alarms");
        // "Music/Alarms/Chimes" also creates the sounds folder itself, which the files below need.
        for (const char* folder : {"Desktop", "Documents", "Downloads", "Music/Alarms/Chimes",
                                   "Music/Podcasts", "Pictures", "Public", "Templates", "Videos", "Work"})
            QVERIFY(QDir().mkpath(user + u'/' + QLatin1String(folder)));
        // One of them holds no sound: the picture shows it greyed.
        for (const char* name :
             {"alarm.wav", "bell.WAV", "chime.wav", "gong.wav", "readme.txt", "silence.wav"}) {
            QFile f(sounds + u'/' + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only the .wav names get content; readme.txt stays an empty file.
            if (f.fileName().endsWith(u".wav", Qt::CaseInsensitive))
                f.write(waveFile(f.fileName().endsWith(u"silence.wav") ? 0 : 2205));
        }
        // The dialog is built with the sounds folder as the current directory, which is restored
        // straight after, so the file list opens on the sounds.
        const QString before = QDir::currentPath();
        QDir::setCurrent(sounds);
        TestApp t;
        defaults(t.state());
        FrmWave dlg(*t.app);
        QDir::setCurrent(before);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Five rows: the five .wav names, bell.WAV among them, and not readme.txt.
        QTRY_COMPARE(dlg.fileModel->rowCount(dlg.File1->rootIndex()), 5);
        // Wait until every folder on the way to the sounds is read, so the tree shows all of them.
        for (QModelIndex i = dlg.dirModel->index(sounds); i.isValid(); i = i.parent()) {
            const QString path = dlg.dirModel->filePath(i);
            const int folders = int(QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot).size());
            QTRY_VERIFY2(dlg.dirModel->rowCount(i) >= folders, qPrintable(path));
        }
        // The model sorts a moment after reading.
        const QModelIndex userIndex = dlg.dirModel->index(user);
        auto childNames = [&] {
            QStringList names;
            for (int r = 0; r < dlg.dirModel->rowCount(userIndex); ++r)
                names << dlg.dirModel->index(r, 0, userIndex).data().toString();
            return names;
        };
        // The expected names are the created top folders in alphabetical order. Music appears
        // once, though two folders lie under it.
        QTRY_COMPARE(childNames(), (QStringList{"Desktop", "Documents", "Downloads", "Music", "Pictures",
                                                "Public", "Templates", "Videos", "Work"}));
        // Scrolls so the home folder sits at the top of the tree view.
        dlg.Dir1->scrollTo(dlg.dirModel->index(base.filePath(QStringLiteral("home"))),
                           QAbstractItemView::PositionAtTop);
        const QModelIndex bell = dlg.fileModel->index(sounds + QStringLiteral("/bell.WAV"));
        // A real click on bell.WAV selects it, and the enabled OK button confirms the selection
        // took.
        QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {}, dlg.File1->visualRect(bell).center());
        QVERIFY(dlg.cmdok->isEnabled());
        save(dlg, QStringLiteral("wave.png"));
        // Removes the made folders once the picture is saved.
        base.removeRecursively();
    }

    void about() {
        TestApp t;
        FrmAbout box(*t.app);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        save(box, QStringLiteral("about.png"));
    }
};

ZOVUZOR_TEST_MAIN(TestPrefsScreenshots)
#include "tst_prefs_screenshots.moc"
