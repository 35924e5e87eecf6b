// Build-time tool: draws the program icon as one PNG of the desktop's icon theme.
//
//   zovuzor-render-icon SIZE OUT.png DRAWING.svg...
//
// The drawings are pixel art, each on its own grid (16, 20, 22, 24 and 32 pixels). A size gets the same
// drawing at the same whole-number scale as the running program's icon (tray/icongrid.h), so that every
// line stays on the pixel grid: 48 px is the 24 px drawing at twice its size, 64 px the 32 px one.
#include "tray/icongrid.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct Drawing {
    QString path;
    std::unique_ptr<QSvgRenderer> renderer;
    int grid = 0;
};

int fail(const QString& message) {
    std::fprintf(stderr, "zovuzor-render-icon: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4)
        return fail(QStringLiteral("usage: zovuzor-render-icon SIZE OUT.png DRAWING.svg..."));
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[1]).toInt(&ok);
    if (!ok || size < 1 || size > 1024)
        return fail(QStringLiteral("not a size: %1").arg(QString::fromLocal8Bit(argv[1])));
    const QString out = QString::fromLocal8Bit(argv[2]);

    std::vector<Drawing> drawings;
    for (int i = 3; i < argc; ++i) {
        Drawing d{QString::fromLocal8Bit(argv[i]),
                  std::make_unique<QSvgRenderer>(QString::fromLocal8Bit(argv[i])), 0};
        if (!d.renderer->isValid() || d.renderer->defaultSize().width() != d.renderer->defaultSize().height())
            return fail(QStringLiteral("not a square SVG drawing: %1").arg(d.path));
        d.grid = d.renderer->defaultSize().width();
        drawings.push_back(std::move(d));
    }

    std::vector<int> grids;
    for (const Drawing& d : drawings)
        grids.push_back(d.grid);
    const std::optional<IconGridChoice> choice = iconGridFor(size, grids);
    if (!choice)
        return fail(QStringLiteral("no drawing fits %1 px").arg(size));
    const Drawing& best = *std::find_if(drawings.begin(), drawings.end(),
                                        [&](const Drawing& d) { return d.grid == choice->grid; });

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    best.renderer->render(&painter,
                          QRectF(choice->margin, choice->margin, choice->extent(), choice->extent()));
    painter.end();
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
