/*
 * Keeps one byte per tile, 0 or 1, beside a count of the ones, so that emptiness is known without
 * a scan. Resize has to come first: it lays out the grid that the other methods index.
 */
#include "platform/directdraw/internal/TileSet.h"

#include <algorithm>

void ddTileSet::Resize(std::uint32_t width, std::uint32_t height)
{
    if (width == m_width && height == m_height && !m_tiles.empty()) return;
    m_width = width;
    m_height = height;
    // Rounded up, so that a partial tile at the edge counts too: a height of 600 gives 615 / 16 =
    // 38 rows, the last one 8 pixels high.
    m_columns = (width + kTileSize - 1) / kTileSize;
    m_rows = (height + kTileSize - 1) / kTileSize;
    m_tiles.assign(std::size_t(m_columns) * m_rows, 0);
    m_count = 0;
}

void ddTileSet::Clear()
{
    if (m_count == 0) return;
    std::fill(m_tiles.begin(), m_tiles.end(), std::uint8_t(0));
    m_count = 0;
}

void ddTileSet::AddAll()
{
    std::fill(m_tiles.begin(), m_tiles.end(), std::uint8_t(1));
    m_count = static_cast<std::uint32_t>(m_tiles.size());
}

void ddTileSet::AddRect(const RECT& rect)
{
    const LONG left = std::max<LONG>(rect.left, 0), top = std::max<LONG>(rect.top, 0);
    const LONG right = std::min<LONG>(rect.right, LONG(m_width)), bottom = std::min<LONG>(rect.bottom, LONG(m_height));
    if (right <= left || bottom <= top) return;
    // Right and bottom are exclusive, hence the - 1: 30 to 34 covers tiles 1 and 2, while 0 to 16
    // stays in tile 0.
    const std::uint32_t firstColumn = std::uint32_t(left) / kTileSize, lastColumn = std::uint32_t(right - 1) / kTileSize;
    const std::uint32_t firstRow = std::uint32_t(top) / kTileSize, lastRow = std::uint32_t(bottom - 1) / kTileSize;
    for (std::uint32_t row = firstRow; row <= lastRow; ++row)
        for (std::uint32_t column = firstColumn; column <= lastColumn; ++column) {
            std::uint8_t& tile = m_tiles[std::size_t(row) * m_columns + column];
            // Counts a tile only when it is new to the set.
            m_count += tile == 0;
            tile = 1;
        }
}

void ddTileSet::Merge(const ddTileSet& other)
{
    if (other.m_count == 0 || other.m_tiles.size() != m_tiles.size()) return;
    m_count = 0;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i] |= other.m_tiles[i];
        m_count += m_tiles[i];
    }
}
