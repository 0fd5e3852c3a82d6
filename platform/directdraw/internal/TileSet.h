#pragma once
// ddTileSet: a set of the 16 x 16 tiles of a surface, the grain at which the DirectDraw stand-in
// remembers where a buffer may differ from the picture shown. Rectangles are clipped to the
// surface; a set reports its tiles as rectangles, one per run of tiles in a tile row, clipped to
// the surface. Internal to platform/directdraw; main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <vector>

class ddTileSet {
public:
    static constexpr std::uint32_t kTileSize = 16;

    // An empty set over a surface of the size (nothing changes when it has that size already).
    void Resize(std::uint32_t width, std::uint32_t height);
    void Clear();
    void AddAll();
    void AddRect(const RECT& rect);
    void Merge(const ddTileSet& other);  // same size
    bool IsEmpty() const { return m_count == 0; }

    // Calls run(rect) for each run of tiles, tile rows top to bottom, left to right within a row.
    template <typename Run>
    void ForEachRun(Run run) const;

private:
    std::uint32_t             m_width = 0, m_height = 0, m_columns = 0, m_rows = 0;
    std::uint32_t             m_count = 0;  // tiles in the set
    std::vector<std::uint8_t> m_tiles;      // 1 for a tile in the set, row after row
};

template <typename Run>
void ddTileSet::ForEachRun(Run run) const
{
    if (m_count == 0) return;
    for (std::uint32_t row = 0; row < m_rows; ++row) {
        const std::uint8_t* tiles = m_tiles.data() + std::size_t(row) * m_columns;
        for (std::uint32_t column = 0; column < m_columns;) {
            if (!tiles[column]) {
                ++column;
                continue;
            }
            const std::uint32_t first = column;
            while (column < m_columns && tiles[column]) ++column;
            const std::uint32_t right = column * kTileSize < m_width ? column * kTileSize : m_width;
            const std::uint32_t bottom = (row + 1) * kTileSize < m_height ? (row + 1) * kTileSize : m_height;
            run(RECT{LONG(first * kTileSize), LONG(row * kTileSize), LONG(right), LONG(bottom)});
        }
    }
}
