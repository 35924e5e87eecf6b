#pragma once

#include <optional>

// How the program icon is drawn at a size. The icon is pixel art, drawn once for each of a few pixel
// grids; a size gets one of them at a whole-number scale, so that every line stays on the pixel grid,
// never one scaled by a fraction. A size that is a multiple of some grid is filled exactly by the
// largest such grid (the finest lines and the most detail: 48 px is the 24 px drawing at twice its size,
// 96 px the 32 px drawing at three times); any other size gets the largest whole-scaled drawing that
// fits, centred with a margin.
struct IconGridChoice {
    int grid = 0;
    int scale = 0;
    int margin = 0; // on every side

    int extent() const { return grid * scale; }
};

// grids: the drawings' grid sizes, in any order.
template <typename Grids> std::optional<IconGridChoice> iconGridFor(int size, const Grids& grids) {
    std::optional<IconGridChoice> best;
    auto better = [&](const IconGridChoice& c) {
        if (!best)
            return true;
        if (c.extent() != best->extent())
            return c.extent() > best->extent();
        return c.grid > best->grid;
    };
    for (int grid : grids) {
        if (grid <= 0 || grid > size)
            continue;
        const int scale = size / grid;
        const IconGridChoice c{grid, scale, (size - grid * scale) / 2};
        if (better(c))
            best = c;
    }
    return best;
}
