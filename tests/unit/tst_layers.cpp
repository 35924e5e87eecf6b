// The program's folders stand on each other in layers: a file may include headers of its own folder and
// of the layers below it, never of a layer above it or of a neighbour on its own level. This test reads
// every source file under src/ and names each include that breaks the rule.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QtTest>
#include <limits>

namespace {
// The layers from the bottom up; folders of one level (prefs and about) do not include each other.
const QMap<QString, int> layerOf{
    {QStringLiteral("core"), 0}, {QStringLiteral("platform"), 1}, {QStringLiteral("alarm"), 2},
    {QStringLiteral("note"), 3}, {QStringLiteral("prefs"), 4},    {QStringLiteral("about"), 4},
    {QStringLiteral("tray"), 5}, {QStringLiteral("app"), 6},
};

const QString sourceRoot = QStringLiteral(ZOVUZOR_SOURCE_DIR);

// The folder a quoted include names ("note/paplet.h" -> note), or `own` for a header beside the file.
QString includedFolder(const QString& include, const QString& own) {
    const qsizetype slash = include.indexOf(u'/');
    return slash < 0 ? own : include.left(slash);
}

// The include lines of a file that reach outside what its layer may use, as "file: line".
QStringList violations(const QString& path, const QString& folder) {
    QStringList found;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {path + QStringLiteral(": cannot be read")};
    const QString relative = QDir(sourceRoot).relativeFilePath(path);
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (!line.startsWith(QLatin1String("#include \"")))
            continue;
        const QString include = line.section(u'"', 1, 1);
        const QString target = includedFolder(include, folder);
        const bool allowed = target == folder ||
                             layerOf.value(target, std::numeric_limits<int>::max()) < layerOf.value(folder);
        if (!allowed)
            found << relative + QStringLiteral(": ") + line;
    }
    return found;
}
} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private slots:
    void everyFolderHasItsLayer() {
        QStringList unknown;
        for (const QFileInfo& entry : QDir(sourceRoot).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!layerOf.contains(entry.fileName()))
                unknown << entry.fileName();
        QVERIFY2(unknown.isEmpty(),
                 qPrintable(QStringLiteral("folders without a layer: ") + unknown.join(u' ')));
    }

    void noIncludeRunsUpward() {
        QStringList found;
        int files = 0;
        for (auto it = layerOf.cbegin(); it != layerOf.cend(); ++it) {
            QDirIterator sources(sourceRoot + u'/' + it.key(),
                                 {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files);
            while (sources.hasNext()) {
                found << violations(sources.next(), it.key());
                ++files;
            }
        }
        QVERIFY2(files > 50, "the sources were not found");
        QVERIFY2(found.isEmpty(), qPrintable(u'\n' + found.join(u'\n')));
    }

    // The rule itself, on a few include lines.
    void ruleTable_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own folder") << "note"
                                    << "paplet.h" << true;
        QTest::newRow("below") << "note"
                               << "alarm/alarmmsg.h" << true;
        QTest::newRow("far below") << "app"
                                   << "core/journal.h" << true;
        QTest::newRow("above") << "note"
                               << "tray/frmmain.h" << false;
        QTest::newRow("app from a window") << "alarm"
                                           << "app/app.h" << false;
        QTest::newRow("neighbour on the same level") << "prefs"
                                                     << "about/frmabout.h" << false;
        QTest::newRow("core reaches up") << "core"
                                         << "platform/windowhelpers.h" << false;
    }
    void ruleTable() {
        QFETCH(QString, folder);
        QFETCH(QString, include);
        QFETCH(bool, allowed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("probe.cpp"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#include \"%1\"\n#include <QString>\n").arg(include).toUtf8());
        f.close();
        QCOMPARE(violations(path, folder).isEmpty(), allowed);
    }
};

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
