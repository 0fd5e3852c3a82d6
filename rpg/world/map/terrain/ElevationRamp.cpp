/*
 * Turns elevations into ground pixels in two stages. Build fills a table of 256 entries, each
 * pointing at the pixels of one texture or of two to be mixed. GrowPlasmaField then spreads a
 * tile's four corner elevations over a 65 x 65 field, and PaintTile looks up every field value in
 * the table to copy or mix texels. PaintSingleTexture reads the table for the corners alone and
 * can replace both steps for a plain 8-bit tile. Build has to run before either paint method,
 * because they use its entries, row length and depth.
 */
#include "rpg/world/map/terrain/ElevationRamp.h"

#include "rpg/core/maths/R250Random.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <algorithm>
#include <cstring>
#include <cmath>

namespace {

// The span is a power of two, so the passes can halve it down to 1 and always land on whole
// samples.
constexpr std::uint32_t kSpan = CElevationRamp::kFieldSize - 1;  // 64
constexpr std::uint32_t kTextureMask = CElevationRamp::kTextureSize - 1;

// Every pass of every tile starts from this generator's state, so shared edges match.
CR250Random& SeedGenerator()
{
    // Used only as the source of CopyFrom; drawing numbers from it directly would change every
    // later field.
    static CR250Random seed(945391);
    return seed;
}

bool IsUsableTexture(const CFrame* texture, std::uint32_t bitsPerPixel)
{
    // Width and pitch are both compared with 128 texels here; Build multiplies the pitch by the
    // bytes per pixel.
    return texture && texture->GetPixels() && texture->GetWidth() == CElevationRamp::kTextureSize &&
           texture->GetHeight() == CElevationRamp::kTextureSize && texture->GetBitsPerPixel() == bitsPerPixel &&
           (texture->GetFormatFlags() & FrameRunLengthBits) == 0 &&
           texture->GetPitch() >= CElevationRamp::kTextureSize;
}

// Adds a random offset from -amplitude to amplitude - 1. The mask gives an even spread only when
// amplitude is a power of two. With amplitude 8, a value of 3 can fall to -5, which becomes 1, and
// 252 can rise to 259, which becomes 255.
std::uint32_t Displace(std::int32_t value, std::int32_t amplitude, CR250Random& random)
{
    const std::int32_t moved = value + static_cast<std::int32_t>(random.Next() & static_cast<std::uint32_t>(2 * amplitude - 1)) - amplitude;
    return moved < 0 ? 1u : static_cast<std::uint32_t>(std::min(moved, 255));
}

// Midpoint subdivision of the 65 samples at `line`, `stride` bytes apart.
void SubdivideLine(std::uint8_t* line, std::uint32_t stride, CR250Random& random)
{
    // Restarting the sequence makes the line depend on nothing but its two end values, so two
    // tiles with the same corners along an edge grow the same edge.
    random.CopyFrom(SeedGenerator());
    std::int32_t amplitude = kSpan / 8;
    // The amplitude halves with the step: 8, 4, 2 and 1 for steps 64 to 8, then 0 for steps 4 and
    // 2, which are plain averages. Each pass reads only samples that the ends or a coarser pass
    // have set.
    for (std::uint32_t step = kSpan; step > 1; step /= 2, amplitude /= 2)
        for (std::uint32_t p = 0; p < kSpan; p += step) {
            std::uint32_t middle = (line[p * stride] + line[(p + step) * stride]) / 2u;
            if (amplitude > 0) middle = Displace(static_cast<std::int32_t>(middle), amplitude, random);
            line[(p + step / 2) * stride] = static_cast<std::uint8_t>(middle);
        }
}

void SubdivideSquares(std::uint8_t* field, CR250Random& random)
{
    random.CopyFrom(SeedGenerator());
    constexpr std::uint32_t pitch = CElevationRamp::kFieldSize;
    std::int32_t amplitude = kSpan / 8;
    for (std::uint32_t step = kSpan; step > 1; step /= 2, amplitude = amplitude > 0 ? amplitude / 2 : 0) {
        const std::uint32_t half = step / 2;
        for (std::uint32_t y = 0; y < kSpan; y += step)
            for (std::uint32_t x = 0; x < kSpan; x += step) {
                const std::uint32_t tl = field[y * pitch + x], tr = field[y * pitch + x + step];
                const std::uint32_t bl = field[(y + step) * pitch + x], br = field[(y + step) * pitch + x + step];
                // The centre is the rounded mean of the four corners and gets no random offset:
                // 10, 20, 30 and 41 give 103 / 4 = 25.
                field[(y + half) * pitch + x + half] = static_cast<std::uint8_t>((tl + tr + bl + br + 2) / 4);
                auto edge = [&](std::uint32_t ex, std::uint32_t ey, std::uint32_t sum) {
                    std::uint8_t& pixel = field[ey * pitch + ex];
                    // A value other than 0 was set by the border lines or by the square next to
                    // this one. Overwriting it would break the edges shared with neighbouring
                    // tiles. No random number is drawn for a skipped pixel.
                    if (pixel != 0) return;
                    const std::uint32_t middle = sum / 2;
                    pixel = static_cast<std::uint8_t>(amplitude > 0 ? Displace(static_cast<std::int32_t>(middle), amplitude, random) : middle);
                };
                // The order of these four calls decides which random number each midpoint gets, so
                // changing it changes the terrain.
                edge(x + step, y + half, tr + br);
                edge(x, y + half, tl + bl);
                edge(x + half, y, tl + tr);
                edge(x + half, y + step, bl + br);
            }
    }
}

}  // namespace

void CElevationRamp::Build(const std::vector<CFrame*>& textures, float blending, std::uint32_t bitsPerPixel)
{
    // Clearing first means that an empty texture list leaves entries without a primary, for which
    // nothing is painted.
    for (SEntry& entry : m_Entries) entry = SEntry{};
    m_nBitsPerPixel = bitsPerPixel;
    const auto count = static_cast<std::uint32_t>(textures.size());
    if (count == 0) return;
    // Painting uses one row length for all textures, so it is taken from the first and base()
    // turns down those that differ.
    m_nPitch = textures[0] ? textures[0]->GetPitch() * (bitsPerPixel / 8) : 0;
    auto base = [&](std::uint32_t i) -> const std::uint8_t* {
        const CFrame* texture = textures[i];
        return IsUsableTexture(texture, bitsPerPixel) && texture->GetPitch() * (bitsPerPixel / 8) == m_nPitch ? texture->GetPixels() : nullptr;
    };
    // A NaN or infinite fraction falls back to 0.25, as clamp would let NaN through.
    const float b = std::isfinite(blending) ? std::clamp(blending, 0.0f, 1.0f) : 0.25f;
    for (std::uint32_t e = 0; e < 256; ++e) {
        // The whole part of t picks the band and the rest is the place within it. With three
        // textures and blending 0.25, elevation 80 gives t = 0.9375, so texture 0 at f = 0.9375
        // and w = (0.9375 - 0.75) / 0.25 = 0.75.
        const double t = static_cast<double>(e) * count / 256.0;
        const auto i = static_cast<std::uint32_t>(t);
        double f = t - i;
        std::uint32_t next = i + 1;
        if (next >= count) {
            f = 0.0;
            next = i;
        }
        // Testing b first avoids a division by zero when blending is off.
        const double w = b > 0.0f && f > 1.0 - b ? (f - (1.0 - b)) / b : 0.0;
        SEntry& entry = m_Entries[e];
        if (bitsPerPixel != 8) {
            entry.weight = static_cast<std::uint32_t>(w * 255.0);
            entry.primary = base(i);
            // The frame is recorded even when base() finds its pixels unusable, so a lookup by
            // elevation can still name the texture.
            entry.primaryFrame = textures[i];
            entry.secondary = entry.weight > 0 ? base(next) : nullptr;
            continue;
        }
        // Two mix tables serve four steps because the textures trade places at 0.6. The w of 0.75
        // above makes the next texture the primary and mixes in the current one through
        // Blend40Table; from 0.8 on, Blend20Table takes over.
        const bool swap = w >= 0.6;
        entry.primary = base(swap ? next : i);
        entry.primaryFrame = textures[swap ? next : i];
        if (w >= 0.2) {
            entry.secondary = base(swap ? i : next);
            const CPalette& table = (w < 0.4 || w >= 0.8) ? Blend20Table : Blend40Table;
            entry.blendTable = table.GetData();
            // Without table data the blend is dropped, so PaintTile copies the primary instead of
            // reading through a null table.
            if (!entry.blendTable) entry.secondary = nullptr;
        }
    }
}

void CElevationRamp::GrowPlasmaField(std::uint8_t* field, const std::uint8_t corners[4])
{
    constexpr std::uint32_t pitch = kFieldSize;
    // Zero marks a pixel as not yet grown, which SubdivideSquares relies on. The corners must
    // follow this fill, the border lines need the corners, and the squares need the borders.
    std::fill(field, field + kFieldSize * kFieldSize, std::uint8_t{0});
    field[0] = corners[0];
    field[kSpan] = corners[1];
    field[kSpan * pitch] = corners[2];
    field[kSpan * pitch + kSpan] = corners[3];
    CR250Random random;
    SubdivideLine(field, 1, random);                     // top row
    SubdivideLine(field, pitch, random);                 // left column
    SubdivideLine(field + kSpan, pitch, random);         // right column
    SubdivideLine(field + kSpan * pitch, 1, random);     // bottom row
    SubdivideSquares(field, random);
}

bool CElevationRamp::PaintSingleTexture(const std::uint8_t corners[4], std::uint32_t column, std::uint32_t row,
                                        std::uint8_t* pixels, std::uint32_t pitch) const
{
    if (m_nBitsPerPixel != 8) return false;
    const SEntry& first = m_Entries[corners[0]];
    for (std::uint32_t i = 0; i < 4; ++i) {
        const SEntry& entry = m_Entries[corners[i]];
        // Corners in the same band hold the same pixel pointer, so comparing pointers is enough to
        // tell that one texture covers them all.
        if (!entry.primary || entry.secondary || entry.primary != first.primary) return false;
    }
    // A tile's 64 texels never cross the 128-texel wrap.
    const std::uint32_t u = (column * kSpan) & kTextureMask;
    for (std::uint32_t j = 0; j < kSpan; ++j)
        std::memcpy(pixels + std::size_t{j} * pitch, first.primary + std::size_t{(row * kSpan + j) & kTextureMask} * m_nPitch + u, kSpan);
    return true;
}

void CElevationRamp::PaintTile(const std::uint8_t* field, std::uint32_t column, std::uint32_t row,
                               std::uint8_t* pixels, std::uint32_t pitch) const
{
    const std::uint32_t bytes = m_nBitsPerPixel / 8;
    if (m_nBitsPerPixel != 8 && m_nBitsPerPixel != 16 && m_nBitsPerPixel != 24) return;
    for (std::uint32_t j = 0; j < kSpan; ++j) {
        const std::uint32_t v = (row * kSpan + j) & kTextureMask;
        std::uint8_t* out = pixels + std::size_t{j} * pitch;
        for (std::uint32_t i = 0; i < kSpan; ++i, out += bytes) {
            // Only the first 64 rows and columns are painted; the 65th belong to the next tile.
            const SEntry& entry = m_Entries[field[j * kFieldSize + i]];
            if (!entry.primary) continue;
            const std::size_t texel = std::size_t{v} * m_nPitch + ((column * kSpan + i) & kTextureMask) * bytes;
            const std::uint8_t* p = entry.primary + texel;
            if (!entry.secondary) {
                std::copy(p, p + bytes, out);
                continue;
            }
            // The same offset serves both textures, which is why they must share a row length. At
            // 8 bits the primary texel is the low part of the table index and the secondary the
            // high part: 5 and 2 read entry 517.
            const std::uint8_t* s = entry.secondary + texel;
            if (m_nBitsPerPixel == 16) {
                StorePixel16(out, BlendPixel565(LoadPixel16(p), LoadPixel16(s), entry.weight));
            } else if (m_nBitsPerPixel == 24) {
                // The difference is signed, so a darker secondary lowers the channel: 100 towards
                // 50 at weight 128 gives 100 - 6400 / 256 = 75.
                for (std::uint32_t c = 0; c < 3; ++c)
                    out[c] = static_cast<std::uint8_t>(p[c] + ((s[c] - p[c]) * static_cast<std::int32_t>(entry.weight)) / 256);
            } else {
                *out = entry.blendTable[*p + 256u * *s];
            }
        }
    }
}
