// Build-time tool: draws the program icon as one PNG of the desktop's icon theme.
//
//   zovuzor-render-icon SIZE OUT.png DRAWING.svg...
//
// The drawings are pixel art, each on its own grid (16, 22 and 32 pixels). Each is drawn at a whole-number
// scale, centred, so that every line stays on the pixel grid. A size gets, of the drawings that fill at
// least seven eighths of it that way, the one scaled least (the finest lines and the most detail): 24 px is
// the 22 px drawing with a pixel of margin, 48 px the 22 px drawing at twice its size, 64 px and up the
// 32 px drawing.
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
struct Drawing {
    QString path;
    std::unique_ptr<QSvgRenderer> renderer;
    int grid = 0;
};

int scale(int size, int grid) {
    return size / grid;
}

bool fills(int size, int grid) {
    return scale(size, grid) * grid * 8 >= size * 7;
}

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

    const Drawing* best = nullptr;
    for (const Drawing& d : drawings) {
        if (fills(size, d.grid) && (!best || scale(size, d.grid) < scale(size, best->grid)))
            best = &d;
    }
    if (!best)
        return fail(QStringLiteral("no drawing fills %1 px at a whole-number scale").arg(size));
    const int extent = scale(size, best->grid) * best->grid;

    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int margin = (size - extent) / 2;
    best->renderer->render(&painter, QRectF(margin, margin, extent, extent));
    painter.end();
    if (!image.save(out, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
