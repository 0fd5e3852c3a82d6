/*
 * Answers questions about single pixels and rows of a run-length stream by walking the row's runs
 * from its start with WalkRunLengthRow. The pixel queries go through FindRunLengthPixel and differ
 * in value width and in what they return. Nothing is cached between calls, so a query's cost grows
 * with the runs before the pixel.
 */
#include "rpg/graphics2d/runlength/RunLengthStream.h"

namespace {

std::int32_t IsSet(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width, std::uint32_t x,
                   std::uint32_t y, std::uint32_t valueBytes)
{
    RunLengthHit hit;
    return FindRunLengthPixel(block, rows, width, x, y, valueBytes, &hit) ? -1 : 0;
}

}  // namespace

bool FindRunLengthPixel(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width, std::uint32_t x,
                        std::uint32_t y, std::uint32_t valueBytes, RunLengthHit* hit)
{
    bool          found  = false;
    std::uint32_t values = 0;
    WalkRunLengthRow(block, rows, width, y, valueBytes,
            [&](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
                // Runs arrive in ascending order, so a run starting beyond x means x fell in a
                // skip.
                if (x < pos)
                    return false;  // skipped
                if (x >= pos + count) {
                    values += literal ? count : 1;
                    return true;
                }
                // A repeat run stores one value for all its pixels. After skip 2, literal 3,
                // repeat 4, pixel 4 has value index 2, and pixels 5 to 8 share index 3.
                const std::uint32_t inRun = literal ? x - pos : 0;
                *hit  = {block + offset + inRun * valueBytes, values + inRun};
                found = true;
                return false;
            });
    return found;
}

std::int32_t IsRunLengthPixelSet8(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                  std::uint32_t x, std::uint32_t y)
{
    return IsSet(block, rows, width, x, y, 1);
}

std::int32_t IsRunLengthPixelSet16(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                   std::uint32_t x, std::uint32_t y)
{
    return IsSet(block, rows, width, x, y, 2);
}

std::int32_t IsRunLengthPixelSet24(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                   std::uint32_t x, std::uint32_t y)
{
    return IsSet(block, rows, width, x, y, 3);
}

std::uint32_t GetRunLengthPixel8(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                                 std::uint32_t x, std::uint32_t y)
{
    RunLengthHit hit;
    // A drawn pixel whose value is 0 also gives 0; IsRunLengthPixelSet8 tells the two apart.
    return FindRunLengthPixel(block, rows, width, x, y, 1, &hit) ? *hit.m_pValue : 0;
}

bool GetRunLengthRowExtent(const std::uint8_t* block, const std::uint32_t* rows, std::uint32_t width,
                           std::uint32_t y, std::uint32_t valueBytes, std::uint32_t* left, std::uint32_t* right)
{
    bool drawn = false;
    WalkRunLengthRow(block, rows, width, y, valueBytes, [&](std::uint32_t pos, std::uint32_t count, bool, std::uint32_t) {
        // Only the first run sets left, while each run moves right on. When nothing is drawn,
        // neither output is written.
        if (!drawn)
            *left = pos;
        *right = pos + count < width ? pos + count : width;
        drawn  = true;
        return true;
    });
    return drawn;
}
