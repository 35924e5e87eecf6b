#include "testsupport.h"

#include "core/screenfit.h"

namespace {
using screenfit::Screen;

// Screens as the tests name them; each available area is the screen less a panel where one is given.
const QRect m1(0, 0, 1280, 1024);
const QRect m2(1280, 0, 1280, 1024);
const QRect panelled(0, 0, 1280, 1000); // m1 less a 24 px panel at the bottom
const QRect wide(0, 0, 1920, 1080);
const QRect beside(1920, 0, 1280, 1024); // lower than `wide`: below it lies no screen
const QRect shrunk(0, 0, 1024, 768);
const QRect scaled150(0, 0, 853, 683); // 1280 x 1024 device pixels at 150 %
const QRect scaled200(0, 0, 640, 512);

QList<Screen> screensOf(const QList<QRect>& geometries, const QList<QRect>& available, qreal scale) {
    QList<Screen> screens;
    for (qsizetype i = 0; i < geometries.size(); ++i)
        screens.append(Screen{geometries.at(i), available.value(i, geometries.at(i)), scale});
    return screens;
}
} // namespace

class TestCoreScreenFit : public QObject {
    Q_OBJECT
private slots:
    void rescued_data() {
        QTest::addColumn<QList<QRect>>("geometries");
        QTest::addColumn<QList<QRect>>("available");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<qreal>("scale");
        using L = QList<QRect>;
        const L one{m1}, onePanel{panelled}, two{m1, m2};

        // Within the screens: never moved, whatever lies under it.
        QTest::newRow("inside") << one << one << QRect(100, 100, 200, 150) << QRect(100, 100, 200, 150)
                                << 1.0;
        QTest::newRow("touching every edge") << one << one << m1 << m1 << 1.0;
        QTest::newRow("over the panel, on the screen")
            << one << onePanel << QRect(100, 870, 200, 150) << QRect(100, 870, 200, 150) << 1.0;
        QTest::newRow("on the second monitor")
            << two << two << QRect(2000, 500, 200, 150) << QRect(2000, 500, 200, 150) << 1.0;
        QTest::newRow("straddling the seam")
            << two << two << QRect(1200, 100, 200, 150) << QRect(1200, 100, 200, 150) << 1.0;
        QTest::newRow("as wide as both monitors")
            << two << two << QRect(0, 0, 2560, 400) << QRect(0, 0, 2560, 400) << 1.0;

        // Beyond an edge: moved by the least amount, onto the available area.
        QTest::newRow("beyond the right edge")
            << one << one << QRect(1200, 100, 200, 150) << QRect(1080, 100, 200, 150) << 1.0;
        QTest::newRow("beyond the bottom edge, panel")
            << one << onePanel << QRect(100, 950, 200, 150) << QRect(100, 850, 200, 150) << 1.0;
        QTest::newRow("beyond the left edge")
            << one << one << QRect(-50, 100, 200, 150) << QRect(0, 100, 200, 150) << 1.0;
        QTest::newRow("beyond the top edge")
            << one << one << QRect(300, -1, 200, 150) << QRect(300, 0, 200, 150) << 1.0;
        QTest::newRow("negative place")
            << one << one << QRect(-500, -300, 200, 150) << QRect(0, 0, 200, 150) << 1.0;
        QTest::newRow("far away") << one << onePanel << QRect(30000, 30000, 200, 150)
                                  << QRect(1080, 850, 200, 150) << 1.0;
        QTest::newRow("far away, negative")
            << one << one << QRect(-30000, 500, 200, 150) << QRect(0, 500, 200, 150) << 1.0;

        // Too large: shrunk to the available area, on the axis that does not fit only.
        QTest::newRow("larger than the screen")
            << one << onePanel << QRect(100, 100, 2000, 1600) << QRect(0, 0, 1280, 1000) << 1.0;
        QTest::newRow("too tall only")
            << one << onePanel << QRect(100, -50, 300, 1100) << QRect(100, 0, 300, 1000) << 1.0;
        QTest::newRow("too wide, off the seam")
            << two << two << QRect(2000, 100, 1500, 200) << QRect(1280, 100, 1280, 200) << 1.0;

        // Several screens: the one overlapped most, else the closest.
        QTest::newRow("off the right monitor")
            << two << two << QRect(2500, 100, 200, 150) << QRect(2360, 100, 200, 150) << 1.0;
        QTest::newRow("seam and bottom: more on the right")
            << two << two << QRect(1200, 950, 200, 150) << QRect(1280, 874, 200, 150) << 1.0;
        QTest::newRow("seam and bottom: more on the left")
            << two << two << QRect(1170, 950, 200, 150) << QRect(1080, 874, 200, 150) << 1.0;
        QTest::newRow("below the lower monitor")
            << L{wide, beside} << L{wide, beside} << QRect(2000, 1000, 200, 60) << QRect(2000, 964, 200, 60)
            << 1.0;
        QTest::newRow("closest: below left")
            << two << two << QRect(-400, 2000, 100, 100) << QRect(0, 924, 100, 100) << 1.0;
        QTest::newRow("closest: above right")
            << two << two << QRect(3000, -500, 100, 100) << QRect(2460, 0, 100, 100) << 1.0;
        QTest::newRow("equally close: the first")
            << two << two << QRect(1230, 2000, 100, 100) << QRect(1180, 924, 100, 100) << 1.0;

        // What the screens became: a monitor unplugged, a screen made smaller.
        QTest::newRow("second monitor gone")
            << one << one << QRect(1500, 200, 200, 150) << QRect(1080, 200, 200, 150) << 1.0;
        QTest::newRow("screen shrunk")
            << L{shrunk} << L{shrunk} << QRect(1100, 800, 200, 150) << QRect(824, 618, 200, 150) << 1.0;

        // A fractional scale rounds place and size to device pixels each: the far edges keep a pixel free.
        QTest::newRow("150 %: beyond the right edge")
            << L{scaled150} << L{scaled150} << QRect(1000, 400, 160, 120) << QRect(692, 400, 160, 120) << 1.5;
        QTest::newRow("150 %: larger than the screen")
            << L{scaled150} << L{scaled150} << QRect(0, 0, 2000, 1600) << QRect(0, 0, 852, 682) << 1.5;
        QTest::newRow("150 %: at the edge, within")
            << L{scaled150} << L{scaled150} << QRect(693, 563, 160, 120) << QRect(693, 563, 160, 120) << 1.5;
        QTest::newRow("200 %: whole pixels")
            << L{scaled200} << L{scaled200} << QRect(600, 500, 160, 120) << QRect(480, 392, 160, 120) << 2.0;

        // Nothing to go by: left alone.
        QTest::newRow("no screen") << L{} << L{} << QRect(30000, 30000, 200, 150)
                                   << QRect(30000, 30000, 200, 150) << 1.0;
        QTest::newRow("placeholder screen without size")
            << L{QRect()} << L{QRect()} << QRect(30000, 30000, 200, 150) << QRect(30000, 30000, 200, 150)
            << 1.0;
        QTest::newRow("no available area: the whole screen")
            << one << L{QRect()} << QRect(1200, 100, 200, 150) << QRect(1080, 100, 200, 150) << 1.0;
    }
    void rescued() {
        QFETCH(QList<QRect>, geometries);
        QFETCH(QList<QRect>, available);
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        QFETCH(qreal, scale);
        const QList<Screen> screens = screensOf(geometries, available, scale);
        const QRect got = screenfit::rescued(screens, window);
        QCOMPARE(got, expected);
        // A rescued window stays where it was put.
        QCOMPARE(screenfit::rescued(screens, got), got);
    }
};

ZOVUZOR_TEST_MAIN(TestCoreScreenFit)
#include "tst_core_screenfit.moc"
