// The wave-file picker: the path OK composes, when OK can be pressed, which files are listed, and the
// lists' behaviour on folders that cannot be read.
#include "testsupport.h"

#include "prefs/frmset.h"
#include "prefs/frmwave.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTreeView>

namespace {

// Gives the dialogs fixed settings to start from; wave starts as "none", the value the tests
// compare against to prove that OK wrote nothing.
void defaults(AppState& s) {
    s.font = QStringLiteral("Arial");
    s.fontsize = QStringLiteral("10");
    s.fontbold = QStringLiteral("0");
    s.backcolor = QStringLiteral("14");
    s.forecolor = QStringLiteral("0");
    s.confirmdelete = QStringLiteral("True");
    s.wave = QStringLiteral("none");
    s.wavedevs = 1;
}

// A folder with two playable wave files (one named in capitals), one without sound, a text file and a
// subfolder with one more wave.
struct SoundFolder {
    // QTemporaryDir removes the folder and everything in it when the struct goes out of scope, so
    // each test starts from a fresh folder.
    QTemporaryDir dir;
    SoundFolder() {
        // All four names get the same playable bytes, so only the extension decides what is
        // listed: c.txt holds wave data yet must stay unlisted.
        const QByteArray sound = waveFile(2205);
        for (const char* name : {"a.wav", "B.WAV", "c.txt", "sub/inner.Wav"})
            write(name, sound);
        write("silent.wav", waveFile(0));
    }
    void write(const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QLatin1String(name));
        // Creates "sub" before sub/inner.Wav is written; for a top-level name the parent is the
        // temporary folder, which already exists.
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        // A file that cannot be opened is skipped here and only shows up later as a wrong count of
        // listed files.
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QString path() const { return dir.path(); }
};

// Reads only the rows under the view's root index, that is, the entries of the folder being shown
// and not of its subfolders. Sorting is case-sensitive, so "B.WAV" comes before "a.wav", as the
// expected lists assume. With no model it returns an empty list.
QStringList listedFiles(const FrmWave& dlg) {
    QStringList names;
    const QAbstractItemModel* m = dlg.File1->model();
    if (!m)
        return names;
    const QModelIndex root = dlg.File1->rootIndex();
    for (int r = 0; r < m->rowCount(root); ++r)
        names << m->index(r, 0, root).data().toString();
    names.sort();
    return names;
}

// Scrolls the row into view so its visual rectangle lies inside the viewport, then clicks it with
// the mouse, so selection goes through the same signals as a user's click.
void clickFile(FrmWave& dlg, const QString& name) {
    const QModelIndex root = dlg.File1->rootIndex();
    const QAbstractItemModel* m = dlg.File1->model();
    QVERIFY(m);
    for (int r = 0; r < m->rowCount(root); ++r) {
        const QModelIndex i = m->index(r, 0, root);
        if (i.data().toString() == name) {
            dlg.File1->scrollTo(i);
            QTest::mouseClick(dlg.File1->viewport(), Qt::LeftButton, {}, dlg.File1->visualRect(i).center());
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("not listed: ") + name));
}

// Shows the picker on `folder` and waits until its wave files are listed.
void showOn(FrmWave& dlg, const QString& folder, int expected) {
    // QFileSystemModel fills its rows asynchronously, so the count is polled for up to 5000 ms. A
    // failed check returns only from this helper, which is why callers test
    // QTest::currentTestFailed afterwards.
    dlg.setDirectory(folder);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QTRY_COMPARE_WITH_TIMEOUT(listedFiles(dlg).size(), expected, 5000);
}

} // namespace

class TestPrefsWave : public QObject {
    Q_OBJECT
private slots:
    // When the folder already ends in a separator, as with "C:\\" or "/", no second one is added:
    // "C:\\" plus "ding.wav" gives "C:\\ding.wav". Backslash rows are expected exactly as given,
    // while the unix rows are expected in native separators.
    void composePath_data() {
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("path");
        QTest::newRow("root of a drive") << "C:\\"
                                         << "ding.wav"
                                         << "C:\\ding.wav";
        QTest::newRow("folder on a drive") << "C:\\SOUNDS"
                                           << "ding.wav"
                                           << "C:\\SOUNDS\\ding.wav";
        QTest::newRow("deeper folder") << "D:\\media\\alarm"
                                       << "Bell.WAV"
                                       << "D:\\media\\alarm\\Bell.WAV";
        QTest::newRow("unix root") << "/"
                                   << "ding.wav" << QDir::toNativeSeparators("/ding.wav");
        QTest::newRow("unix folder") << "/usr/share/sounds"
                                     << "ding.wav" << QDir::toNativeSeparators("/usr/share/sounds/ding.wav");
        QTest::newRow("blank in names")
            << "/home/me/my sounds"
            << "a b.wav" << QDir::toNativeSeparators("/home/me/my sounds/a b.wav");
    }
    void composePath() {
        QFETCH(QString, dir);
        QFETCH(QString, file);
        QTEST(FrmWave::composePath(dir, file), "path");
    }

    void textsByLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // title, Label1, Label2, Label3, OK, Cancel
        QTest::newRow("English") << 0 << QStringList{"select wave file", "Files:", "Directories:",
                                                     "Drives:",          "OK",     "Cancel"};
        QTest::newRow("German") << 1 << QStringList{QString::fromUtf8("Wave-Datei auswählen"),
                                                    "Dateien:",
                                                    "Verzeichnisse:",
                                                    "Laufwerke:",
                                                    "OK",
                                                    "Abbruch"};
    }
    void textsByLanguage() {
        QFETCH(int, language);
        TestApp t;
        defaults(t.state());
        // Row 0 gives English texts and row 1 German.
        t.state().language = qint16(language);
        FrmWave dlg(*t.app);
        QCOMPARE(dlg.objectName(), QStringLiteral("frmwave"));
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        const QStringList shown{dlg.windowTitle(),  dlg.Label1->text(), dlg.Label2->text(),
                                dlg.Label3->text(), dlg.cmdok->text(),  dlg.cmdcancel->text()};
        QTEST(shown, "texts");
    }

    // The dialog is expected to open on the process's current folder, so that folder is set only
    // around construction.
    void opensOnTheCurrentFolder() {
        SoundFolder folder;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        TestApp t;
        defaults(t.state());
        FrmWave dlg(*t.app);
        // Restored before any check, because a failing QCOMPARE returns at once and would leave
        // the process inside a temporary folder about to be deleted.
        QDir::setCurrent(before);
        // canonicalPath resolves symbolic links in the temporary path, so the comparison still
        // holds where the temporary folder is reached through a link.
        QCOMPARE(dlg.filePath(), QDir::toNativeSeparators(QDir(folder.path()).canonicalPath()));
        QVERIFY(dlg.Drive1->count() >= 1);
        // A system without a mount table (a bare chroot) has no volume to select.
        if (const QStorageInfo volume(folder.path()); volume.isValid())
            QCOMPARE(dlg.Drive1->currentText(), QDir::toNativeSeparators(volume.rootPath()));
        QCOMPARE(dlg.Dir1->currentIndex().data(QFileSystemModel::FilePathRole).toString(),
                 QDir(folder.path()).canonicalPath());
        // No file is chosen yet, so OK starts disabled.
        QVERIFY(!dlg.cmdok->isEnabled());
    }

    void listsWaveFilesWhateverTheirCase() {
        SoundFolder folder;
        TestApp t;
        defaults(t.state());
        FrmWave dlg(*t.app);
        // Three entries: a.wav, B.WAV and silent.wav. c.txt is left out, and neither the subfolder
        // nor its wave counts as a file here.
        showOn(dlg, folder.path(), 3);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(listedFiles(dlg), (QStringList{"B.WAV", "a.wav", "silent.wav"}));
        // Opening the subfolder in the tree lists its files.
        dlg.Dir1->setCurrentIndex(dlg.dirModel->index(folder.dir.filePath(QStringLiteral("sub"))));
        QTRY_COMPARE(listedFiles(dlg), QStringList{"inner.Wav"});
    }

    void okWaitsForAFileAndWritesItsPath() {
        SoundFolder folder;
        TestApp t;
        defaults(t.state());
        FrmSet owner(*t.app);
        // FrmSet is passed as the owner, whose label OK is expected to update along with the
        // stored setting.
        FrmWave dlg(*t.app, &owner);
        showOn(dlg, folder.path(), 3);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!dlg.cmdok->isEnabled());
        // Calling the slot directly gets past the disabled button, proving the slot itself refuses
        // when nothing is chosen.
        dlg.onCmdokClicked(); // nothing chosen yet: nothing happens
        QCOMPARE(t.state().wave, QStringLiteral("none"));
        QVERIFY(dlg.isVisible());

        clickFile(dlg, QStringLiteral("B.WAV"));
        QVERIFY(dlg.cmdok->isEnabled());
        QCOMPARE(dlg.selectedFileName(), QStringLiteral("B.WAV"));
        QTest::mouseClick(dlg.cmdok, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The folder is resolved and the file's own case is kept; the result is in native
        // separators.
        const QString expected = QDir::toNativeSeparators(QDir(folder.path()).canonicalPath() + "/B.WAV");
        QCOMPARE(t.state().wave, expected);
        QCOMPARE(owner.lblwave->text(), expected);
    }

    void anotherFolderTakesTheChoiceAway() {
        SoundFolder folder;
        TestApp t;
        defaults(t.state());
        FrmWave dlg(*t.app);
        showOn(dlg, folder.path(), 3);
        if (QTest::currentTestFailed())
            return;
        clickFile(dlg, QStringLiteral("a.wav"));
        QVERIFY(dlg.cmdok->isEnabled());
        // Changing the folder clears the choice at once, without waiting, while the new listing
        // arrives asynchronously.
        dlg.setDirectory(folder.dir.filePath(QStringLiteral("sub")));
        QVERIFY(!dlg.cmdok->isEnabled());
        QCOMPARE(dlg.selectedFileName(), QString());
        QTRY_COMPARE(listedFiles(dlg), QStringList{"inner.Wav"});
        clickFile(dlg, QStringLiteral("inner.Wav"));
        QVERIFY(dlg.cmdok->isEnabled());
    }

    void cancelChangesNothing() {
        SoundFolder folder;
        TestApp t;
        defaults(t.state());
        // A non-default old value, so the checks show that cancel left both the setting and the
        // owner's label as they were.
        t.state().wave = QStringLiteral("/old/bell.wav");
        FrmSet owner(*t.app);
        FrmWave dlg(*t.app, &owner);
        showOn(dlg, folder.path(), 3);
        if (QTest::currentTestFailed())
            return;
        clickFile(dlg, QStringLiteral("a.wav"));
        QTest::mouseClick(dlg.cmdcancel, Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(t.state().wave, QStringLiteral("/old/bell.wav"));
        QCOMPARE(owner.lblwave->text(), QStringLiteral("/old/bell.wav"));
    }

    // A wave file the alarm could not play is listed greyed with the reason as its tip; choosing it says
    // why in the dialog's language and leaves OK disabled, and a playable file afterwards is fine again.
    void unplayableFilesAreRefusedWithTheReason_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        // Each language has its own quotation marks around the file name.
        QTest::newRow("English") << 0
                                 << QString::fromUtf8(
                                        "\u201Csilent.wav\u201D cannot be played: it holds no sound.");
        QTest::newRow("German") << 1
                                << QString::fromUtf8(
                                       "\u201Esilent.wav\u201C kann nicht abgespielt werden: sie "
                                       "enthält keinen Ton.");
    }
    void unplayableFilesAreRefusedWithTheReason() {
        QFETCH(int, language);
        QFETCH(QString, reason);
        SoundFolder folder;
        TestApp t;
        defaults(t.state());
        t.state().language = qint16(language);
        FrmSet owner(*t.app);
        FrmWave dlg(*t.app, &owner);
        showOn(dlg, folder.path(), 3);
        if (QTest::currentTestFailed())
            return;
        // The file model looks up a row by its full path.
        const QModelIndex silent = dlg.fileModel->index(folder.dir.filePath(QStringLiteral("silent.wav")));
        const QModelIndex good = dlg.fileModel->index(folder.dir.filePath(QStringLiteral("a.wav")));
        QCOMPARE(silent.data(Qt::ToolTipRole).toString(), reason);
        // Greyed means the palette's disabled text colour. The playable file sets no foreground,
        // so the view's normal colour applies to it.
        QCOMPARE(silent.data(Qt::ForegroundRole).value<QBrush>().color(),
                 QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(!good.data(Qt::ForegroundRole).isValid());

        clickFile(dlg, QStringLiteral("silent.wav"));
        QVERIFY(!dlg.cmdok->isEnabled());
        QCOMPARE(dlg.lblrefusal->text(), reason);
        // With the refused file chosen, OK neither closes the dialog nor writes the setting.
        dlg.onCmdokClicked();
        QVERIFY(dlg.isVisible());
        QCOMPARE(t.state().wave, QStringLiteral("none"));

        clickFile(dlg, QStringLiteral("a.wav"));
        QVERIFY(dlg.cmdok->isEnabled());
        QCOMPARE(dlg.lblrefusal->text(), QString());
        // Spoilt after it was chosen: OK refuses it too.
        {
            // Truncating to zero bytes after the choice shows that OK checks the file again when
            // pressed and then disables itself.
            QFile f(folder.dir.filePath(QStringLiteral("a.wav")));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        dlg.onCmdokClicked();
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.cmdok->isEnabled());
        QCOMPARE(t.state().wave, QStringLiteral("none"));
    }

    void aFolderThatCannotBeReadShowsNoFiles() {
        TestApp t;
        defaults(t.state());
        // Made before the dialog opens: a folder that appears beside the current one while the tree is
        // reading their parent may be listed late.
        SoundFolder folder;
        // Shown without showOn: the folder under test is set only later.
        FrmWave dlg(*t.app);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Two levels below a folder that does not exist.
        const QString missing = QDir::tempPath() + QStringLiteral("/zovuzor-no-such-folder/deeper");
        dlg.setDirectory(missing);
        // The path field shows the unreadable folder as asked, in native separators.
        QCOMPARE(dlg.filePath(), QDir::toNativeSeparators(missing));
        // Checked without waiting: an unreadable folder leaves the list empty straight away.
        QCOMPARE(listedFiles(dlg), QStringList());
        QVERIFY(!dlg.cmdok->isEnabled());
        dlg.onCmdokClicked();
        QCOMPARE(t.state().wave, QStringLiteral("none"));
        // A readable folder afterwards lists again.
        dlg.setDirectory(folder.path());
        // The same three waves as in listsWaveFilesWhateverTheirCase, polled because listing is
        // asynchronous.
        QTRY_COMPARE(listedFiles(dlg).size(), 3);
    }
};

ZOVUZOR_TEST_MAIN(TestPrefsWave)
#include "tst_prefs_wave.moc"
