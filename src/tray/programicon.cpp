#include "programicon.h"

#include "icongrid.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QSvgRenderer>
#include <array>
#include <map>

namespace {
// The grids the icon is drawn on (resources/icons/app): the sizes trays and title bars use most.
constexpr std::array grids{16, 20, 22, 24, 32};

QString drawing(int grid) {
    return grid == 32 ? QStringLiteral(":/icons/app/zovuzor.svg")
                      : QStringLiteral(":/icons/app/zovuzor-%1.svg").arg(grid);
}

QPixmap drawn(int size) {
    // Smaller than every drawing (no panel asks for that): the smallest one, scaled down.
    const IconGridChoice choice = iconGridFor(size, grids).value_or(IconGridChoice{grids.front(), 0, 0});
    const QRectF target = choice.scale > 0
                              ? QRectF(choice.margin, choice.margin, choice.extent(), choice.extent())
                              : QRectF(0, 0, size, size);
    QSvgRenderer renderer(drawing(choice.grid));
    if (!renderer.isValid())
        return {};
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    renderer.render(&painter, target);
    return pm;
}

// Draws the icon at the size asked for, when it is asked for: a tray shows one or two sizes, and all of
// them at once would hold about 400 KB for the life of the program.
class ProgramIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        const QPixmap pm = sized(side);
        if (mode == QIcon::Normal || mode == QIcon::Active)
            return pm;
        // greyed or selected as the style shows such icons
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, pm, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = pixmap(rect.size() * dpr, mode, state);
        pm.setDevicePixelRatio(dpr);
        painter->drawPixmap(rect.topLeft(), pm);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        // What panels ask for at 100 % and 200 %, all of them drawn to the pixel grid.
        for (int size : {16, 20, 22, 24, 32, 40, 44, 48, 64, 80, 96, 128, 256})
            sizes << QSize(size, size);
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZovuzorProgramIcon"); }

private:
    // A tray draws its icon at one size at every repaint: that size is kept. The large sizes are asked for
    // once, when a StatusNotifierItem host is sent all of them, and are not worth keeping.
    QPixmap sized(int side) {
        constexpr int largestKept = 64;
        if (side > largestKept)
            return drawn(side);
        auto found = m_drawn.find(side);
        if (found == m_drawn.end())
            found = m_drawn.emplace(side, drawn(side)).first;
        return found->second;
    }
    std::map<int, QPixmap> m_drawn;
};
} // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

QIcon programWindowIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        if (const QPixmap pm = drawn(size); !pm.isNull())
            icon.addPixmap(pm);
    return icon;
}
