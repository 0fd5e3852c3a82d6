/*
 * Reduces a three-dimensional colour histogram to at most a given number of colours by cutting
 * boxes of cells in two, taking the box with the largest squared error first.
 * QuantizeColorHistogram allocates the boxes and a heap of pointers into them, Quantizer::Run does
 * the splitting, and each finished box gives its mean as one colour. Boxes are kept shrunk to
 * their occupied cells, and their statistics are plain sums, so one half of a cut can be had by
 * subtracting the other from the whole.
 */
#include "rpg/graphics2d/palettes/ColorQuantizer.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// Both bounds are inclusive, so a box with equal bounds is one cell. m_key orders the heap.
struct QuantizerBox {
    std::uint32_t  m_key;  // squared error, truncated
    QuantizerStats m_stats;
    std::uint32_t  m_low[3];
    std::uint32_t  m_high[3];
};

// z varies fastest: with a side of 64, cell (1, 2, 3) is at (1 * 64 + 2) * 64 + 3 = 4227.
std::uint32_t CellAt(const std::uint32_t* histogram, std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    return histogram[(x * ColorHistogramSide + y) * ColorHistogramSide + z];
}

QuantizerStats Minus(const QuantizerStats& a, const QuantizerStats& b)
{
    return {a.m_n - b.m_n, a.m_s2 - b.m_s2, a.m_sx - b.m_sx, a.m_sy - b.m_sy, a.m_sz - b.m_sz};
}

void Add(QuantizerStats& a, const QuantizerStats& b)
{
    a.m_n += b.m_n;
    a.m_s2 += b.m_s2;
    a.m_sx += b.m_sx;
    a.m_sy += b.m_sy;
    a.m_sz += b.m_sz;
}

// s2 - (sx^2 + sy^2 + sz^2) / n in double precision, truncated toward zero to 32 bits.
std::uint32_t SquaredError(const QuantizerStats& s)
{
    // Avoids dividing by zero. As an example of the formula, single pixels at x = 10 and x = 14
    // with y = z = 0 give 296 - 24 * 24 / 2 = 8, which is twice the squared distance 2 from their
    // mean.
    if (s.m_n == 0)
        return 0;
    const double sx = s.m_sx, sy = s.m_sy, sz = s.m_sz;
    const double error = std::trunc(s.m_s2 - (sx * sx + sy * sy + sz * sz) / s.m_n);
    // Written as a negation so that NaN gives 0 as well as a negative rounding result.
    if (!(error > 0))
        return 0;
    // The bound is 2^64, from which on the conversion to 64 bits would be undefined. Going through
    // 64 bits keeps the low 32 bits of larger errors.
    return error >= 18446744073709551616.0 ? 0 : static_cast<std::uint32_t>(static_cast<std::uint64_t>(error));
}

// No high bound lies under its low bound, so the extents cannot cancel out and the difference is 0
// only for a single cell.
bool IsSplittable(const QuantizerBox& box)
{
    return (box.m_high[0] + box.m_high[1] + box.m_high[2]) - (box.m_low[0] + box.m_low[1] + box.m_low[2]) != 0;
}

// Works in arrays owned by the caller: maxColors boxes and maxColors + 1 heap slots, as slot 0 is
// unused. The histogram must hold at least one pixel, and an object serves for one Run, since
// m_size is zeroed only at construction.
class Quantizer {
public:
    Quantizer(const std::uint32_t* histogram, QuantizerBox* boxes, QuantizerBox** heap)
        : m_histogram(histogram), m_boxes(boxes), m_heap(heap) {}

    std::uint32_t Run(std::uint32_t maxColors)
    {
        const std::uint32_t cube[2][3] = {{0, 0, 0}, {63, 63, 63}};
        QuantizerBox&       first      = m_boxes[0];
        QuantizerShrinkBox(m_histogram, cube[0], cube[1], first.m_low, first.m_high);
        first.m_stats = QuantizerBoxStats(m_histogram, first.m_low, first.m_high);
        // Any value will do: this box is alone in the heap and Split computes a new key for it.
        first.m_key   = 1;
        m_count       = 1;
        if (IsSplittable(first))
            m_heap[++m_size] = &first;
        // Each Split adds exactly one box. The loop also ends when only single cells are left, so
        // 3 occupied cells give 3 colours even if 16 are allowed.
        while (m_count < maxColors && m_size > 0)
            Split(m_heap[1]);
        return m_count;
    }

private:
    // The cheapest cut of the box on one axis: its position and summed error.
    struct Cut {
        // The last position that stays in the lower half. An axis one cell wide offers no cut and
        // keeps the maximum cost, so it loses to a cheaper axis.
        std::uint32_t m_at   = 0;
        std::uint32_t m_cost = std::numeric_limits<std::uint32_t>::max();
    };

    Cut BestCut(const QuantizerBox& box, int axis) const
    {
        Cut            best;
        QuantizerStats lower;
        std::uint32_t  low[3]  = {box.m_low[0], box.m_low[1], box.m_low[2]};
        std::uint32_t  high[3] = {box.m_high[0], box.m_high[1], box.m_high[2]};
        // Adds one slab per step instead of rescanning the lower half, and stops before the high
        // bound so the upper half is never empty. Ties keep the first cut: with pixels only at 0
        // and 10, cuts 0 to 9 all cost 0 and 0 is taken.
        for (std::uint32_t c = box.m_low[axis]; c < box.m_high[axis]; ++c) {
            low[axis] = high[axis] = c;
            Add(lower, QuantizerBoxStats(m_histogram, low, high));
            const std::uint32_t cost = SquaredError(lower) + SquaredError(Minus(box.m_stats, lower));
            if (cost < best.m_cost)
                best = {c, cost};
        }
        return best;
    }

    void Split(QuantizerBox* box)
    {
        // The box passed in becomes the lower half and the next array slot the upper one. Run has
        // checked that this slot exists.
        QuantizerBox& upper = m_boxes[m_count++];
        int           axis  = 0;
        Cut           cut   = BestCut(*box, 0);
        for (int other : {1, 2}) {
            const Cut candidate = BestCut(*box, other);
            if (candidate.m_cost < cut.m_cost) {
                cut  = candidate;
                axis = other;
            }
        }
        const QuantizerStats whole = box->m_stats;
        std::uint32_t        lowerHigh[3] = {box->m_high[0], box->m_high[1], box->m_high[2]};
        std::uint32_t        upperLow[3]  = {box->m_low[0], box->m_low[1], box->m_low[2]};
        // A cut at 5 of the range 2 to 9 gives 2 to 5 and 6 to 9.
        lowerHigh[axis] = cut.m_at;
        upperLow[axis]  = cut.m_at + 1;
        // The second shrink writes into *box, so its inputs are read from copies.
        const std::uint32_t boxLow[3]  = {box->m_low[0], box->m_low[1], box->m_low[2]};
        const std::uint32_t boxHigh[3] = {box->m_high[0], box->m_high[1], box->m_high[2]};
        QuantizerShrinkBox(m_histogram, upperLow, boxHigh, upper.m_low, upper.m_high);
        QuantizerShrinkBox(m_histogram, boxLow, lowerHigh, box->m_low, box->m_high);
        box->m_stats   = QuantizerBoxStats(m_histogram, box->m_low, box->m_high);
        // Valid because shrinking drops only empty cells, so the two halves still add up to the
        // whole. It must use the copy taken before box->m_stats was overwritten.
        upper.m_stats  = Minus(whole, box->m_stats);
        box->m_key     = SquaredError(box->m_stats);
        upper.m_key    = SquaredError(upper.m_stats);

        const bool lowerSplits = IsSplittable(*box);
        const bool upperSplits = IsSplittable(upper);
        // The split box is still at the root with an outdated position. If neither half can be cut
        // further, the last heap entry takes its place; if the heap held only this box, it becomes
        // empty.
        if (!lowerSplits && !upperSplits) {
            m_heap[1] = m_heap[m_size--];
            if (m_size > 0)
                SiftDown();
        } else if (!lowerSplits) {
            m_heap[1] = &upper;
            SiftDown();
        } else if (!upperSplits) {
            SiftDown();
        } else {
            // The root must be put right before the upper half is appended, since SiftUp expects
            // the rest to be in heap order.
            SiftDown();
            m_heap[++m_size] = &upper;
            SiftUp(m_size);
        }
    }

    // Moves the root down past larger children, shifting them up and writing the moved pointer
    // once at the end. Needs at least one entry.
    void SiftDown()
    {
        QuantizerBox* moving = m_heap[1];
        std::uint32_t i      = 1;
        for (;;) {
            std::uint32_t child = 2 * i;
            if (child > m_size)
                break;
            if (child + 1 <= m_size && m_heap[child]->m_key < m_heap[child + 1]->m_key)
                ++child;
            if (m_heap[child]->m_key <= moving->m_key)
                break;
            m_heap[i] = m_heap[child];
            i         = child;
        }
        m_heap[i] = moving;
    }

    // The parent of slot i is i / 2, which holds only because slots count from 1.
    void SiftUp(std::uint32_t i)
    {
        QuantizerBox* moving = m_heap[i];
        while (i > 1 && m_heap[i / 2]->m_key < moving->m_key) {
            m_heap[i] = m_heap[i / 2];
            i /= 2;
        }
        m_heap[i] = moving;
    }

    const std::uint32_t* m_histogram;
    QuantizerBox*        m_boxes;
    QuantizerBox**       m_heap;  // 1-based
    std::uint32_t        m_size  = 0;
    std::uint32_t        m_count = 0;
};

bool HasPixels(const std::uint32_t* histogram)
{
    for (std::uint32_t i = 0; i < ColorHistogramCells; ++i)
        if (histogram[i] != 0)
            return true;
    return false;
}

}  // namespace

// Visits every cell within the inclusive bounds, so the cost grows with the box's volume. A cell
// at (1, 2, 3) with count c adds 14c to the sum of squares.
QuantizerStats QuantizerBoxStats(const std::uint32_t* histogram, const std::uint32_t low[3],
                                 const std::uint32_t high[3])
{
    QuantizerStats s;
    for (std::uint32_t x = low[0]; x <= high[0]; ++x)
        for (std::uint32_t y = low[1]; y <= high[1]; ++y)
            for (std::uint32_t z = low[2]; z <= high[2]; ++z) {
                const std::uint32_t c = CellAt(histogram, x, y, z);
                s.m_n += c;
                s.m_s2 += c * (x * x + y * y + z * z);
                s.m_sx += c * x;
                s.m_sy += c * y;
                s.m_sz += c * z;
            }
    return s;
}

// If no cell in the box is counted, the outputs are left unwritten, so callers must pass a box
// that holds pixels.
void QuantizerShrinkBox(const std::uint32_t* histogram, const std::uint32_t low[3], const std::uint32_t high[3],
                        std::uint32_t outLow[3], std::uint32_t outHigh[3])
{
    // Whether the slab at position v of an axis holds a counted cell.
    auto slabHasPixels = [&](int axis, std::uint32_t v) {
        std::uint32_t from[3] = {low[0], low[1], low[2]};
        std::uint32_t to[3]   = {high[0], high[1], high[2]};
        from[axis] = to[axis] = v;
        for (std::uint32_t x = from[0]; x <= to[0]; ++x)
            for (std::uint32_t y = from[1]; y <= to[1]; ++y)
                for (std::uint32_t z = from[2]; z <= to[2]; ++z)
                    if (CellAt(histogram, x, y, z) != 0)
                        return true;
        return false;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (std::uint32_t v = low[axis]; v <= high[axis]; ++v)
            if (slabHasPixels(axis, v)) {
                outLow[axis] = v;
                break;
            }
    // Testing before decrementing lets the unsigned counter reach a low bound of 0: from high 3 it
    // visits 3, 2, 1, 0 and stops.
    for (int axis = 0; axis < 3; ++axis)
        for (std::uint32_t v = high[axis] + 1; v-- > low[axis];)
            if (slabHasPixels(axis, v)) {
                outHigh[axis] = v;
                break;
            }
}

// Returns 0 on success and 1 if memory runs out, in which case *count is not written. colors needs
// room for 3 * maxColors bytes; only the first 3 * *count are filled. An empty histogram or a
// limit of 0 succeeds with no colours.
int QuantizeColorHistogram(const std::uint32_t* histogram, std::uint32_t maxColors, std::uint8_t* colors,
                           std::uint32_t* count)
{
    auto* heap  = static_cast<QuantizerBox**>(std::calloc(std::size_t{maxColors} + 1, sizeof(QuantizerBox*)));
    // calloc may return null for a size of zero, which would look like a failure, so at least one
    // box is requested.
    auto* boxes = static_cast<QuantizerBox*>(std::calloc(maxColors == 0 ? 1 : maxColors, sizeof(QuantizerBox)));
    if (heap == nullptr || boxes == nullptr) {
        std::free(heap);
        std::free(boxes);
        return 1;
    }
    std::uint32_t made = 0;
    if (maxColors > 0 && HasPixels(histogram))
        made = Quantizer(histogram, boxes, heap).Run(maxColors);
    for (std::uint32_t i = 0; i < made; ++i) {
        const QuantizerStats& s = boxes[i].m_stats;
        // Coordinates 0 to 63 are scaled by 4 to 0 to 252, and adding half of n rounds to nearest:
        // pixels at 10, 11 and 11 give (1 + 4 * 32) / 3 = 43.
        for (const auto& [channel, sum] : {std::pair{0, s.m_sx}, std::pair{1, s.m_sy}, std::pair{2, s.m_sz}})
            colors[3 * i + channel] = s.m_n == 0 ? 0 : static_cast<std::uint8_t>(((s.m_n >> 1) + 4 * sum) / s.m_n);
    }
    *count = made;
    std::free(heap);
    std::free(boxes);
    return 0;
}
