/*
 * Appends incoming quads to two parallel arrays and notes where each batch begins, so that Draw
 * can replay the batches in the order they arrived.
 */
#include "racing/zel/src/text/GlyphList.h"

#include <algorithm>
#include <cstring>

#include "racing/zel/src/text/GfxText.h"

void txtGlyphList::Add(gfxTexture* page, const std::int16_t* quads, const std::uint8_t* texels, int count)
{
    // Cuts a batch to the room left: with 250 glyphs held, a batch of 10 keeps its first 6.
    const int n = std::min(count, kMaxGlyphs - m_glyphs);
    if (n <= 0 || m_batchCount == kMaxBatches)
        return;
    std::memcpy(m_quads + 4 * m_glyphs, quads, sizeof(std::int16_t) * 4 * static_cast<std::size_t>(n));
    std::memcpy(m_texels + 4 * m_glyphs, texels, 4 * static_cast<std::size_t>(n));
    m_batches[m_batchCount++] = Batch{page, m_glyphs, n};
    m_glyphs += n;
}

void txtGlyphList::Draw(float x, float y, std::uint32_t colour) const
{
    const float shift = m_halfPixel ? 0.5f : 0.0f;
    const float origin[4] = {x - shift, y - shift, 0.0f, 1.0f};
    for (int i = 0; i < m_batchCount; ++i) {
        const Batch& b = m_batches[i];
        gfxText().SetTexture(b.page);
        gfxDrawTextQuads(origin, m_quads + 4 * b.first, m_texels + 4 * b.first, b.count, colour, m_halfPixel);
    }
}

void txtGlyphList::Free()
{
    // Resetting the counts is enough, since Draw and Add go by them alone.
    m_batchCount = 0;
    m_glyphs = 0;
}
