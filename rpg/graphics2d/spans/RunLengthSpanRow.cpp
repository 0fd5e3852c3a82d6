#include "rpg/graphics2d/spans/RunLengthSpanRow.h"

#include "rpg/graphics2d/spans/BlendLanes565.h"
#include "rpg/graphics2d/spans/CopyRunBytes.h"
#include "rpg/graphics2d/spans/MaskedCopyRows16.h"
#include "rpg/graphics2d/spans/MmxBlendSpans.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#define RPG_WIDE_ROW_LOOPS 1
#else
#define RPG_WIDE_ROW_LOOPS 0
#endif

namespace {

using spans::LoadLanes;
using spans::StoreLanes;

std::uint32_t LoadValue(const std::uint8_t* p, std::uint32_t bytes)
{
    std::uint32_t value = 0;
    std::memcpy(&value, p, std::min<std::uint32_t>(bytes, 4));  // little-endian pixels
    return value;
}

// The fields of a row that its run step reads, and the step's hold on them: a copy (Copied), kept
// in registers by a small step (through a reference, every pixel store, of bytes that may alias
// anything, has them read again from memory), or a pointer, for a large step (the faded strips)
// that needs those registers more.
struct VisibleRow {
    std::uint8_t* m_dest;  // borrowed: the target's
    std::uint32_t m_left;
    std::uint32_t m_right;
    std::uint32_t m_width;
};
template <bool Copied>
struct VisibleRowHold {
    const VisibleRow& operator*() const { return m_row; }
    VisibleRow        m_row;
};
template <>
struct VisibleRowHold<false> {
    const VisibleRow& operator*() const { return *m_row; }
    const VisibleRow* m_row;  // borrowed: the walk's
};

// Calls draw(m, destination, literal, valueOffset, hidden, values, room) for the visible part of
// each run of the row: m visible pixels, the first `hidden` pixels of the run cut off on the left,
// `values` the number of values of the row before the run (its alpha bytes' index), `room` the
// pixels from the destination to the end of the row's visible columns. Clipped false
// says the row is visible from column 0 to its width, so no run needs cutting. Bytes, when not 0,
// is the row's value and destination pixel size known in advance (the row's fields say the same).
// FullRunsApart is the walk's (WalkRunLengthRow); its steps are small and hold a copy of the row's
// fields.
template <bool Clipped = true, std::uint32_t Bytes = 0, bool FullRunsApart = false, class Draw>
[[gnu::always_inline]] inline void WalkVisibleRuns(const RunLengthStream& colours, const RunLengthSpanRow& row,
                                                   Draw draw)
{
    assert(row.m_left <= row.m_right && row.m_right <= row.m_width);
    assert(Clipped || (row.m_left == 0 && row.m_right == row.m_width));
    assert(Bytes == 0 || (row.m_valueBytes == Bytes && row.m_destBytes == Bytes));
    const std::uint32_t valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::size_t   destBytes  = Bytes != 0 ? Bytes : row.m_destBytes;
    const VisibleRow    visible{row.m_dest, row.m_left, std::min(row.m_right, row.m_width), row.m_width};
    const auto          hold = [&visible] {
        if constexpr (FullRunsApart)
            return VisibleRowHold<true>{visible};
        else
            return VisibleRowHold<false>{&visible};
    }();
    std::uint32_t values = 0;
    WalkRunLengthRow<FullRunsApart>(colours.m_pBlock, colours.m_pRows, visible.m_width, row.m_y, valueBytes,
                     [&, hold](std::uint32_t pos, std::uint32_t count, bool literal, std::uint32_t offset) {
                         const auto [dest, left, right, width] = *hold;
                         // The walk starts every run inside the row (pos < width); a run of a
                         // damaged frame may still reach past it, and is cut below.
                         if constexpr (!Clipped) {
                             // A run past the width (a corrupt row) is cut to it. The width is the
                             // walk's own, so where the walk found a full run inside the row, the
                             // compiler knows the cut leaves it whole.
                             const std::uint32_t m = std::min(count, width - pos);
                             draw(m, dest + pos * destBytes, literal, offset, 0u, values, width - pos);
                             values += literal ? count : 1;
                             return true;
                         }
                         const std::uint32_t start = std::max(pos, left);
                         const std::uint32_t end   = std::min(pos + count, right);
                         if (start < end)
                             draw(end - start, dest + (start - left) * destBytes, literal, offset,
                                  start - pos, values, right - start);
                         values += literal ? count : 1;
                         return pos + count < right;
                     });
}

// True when every row of the rectangle is visible across its whole width.
bool IsUnclipped(const RunLengthSpanRow& row) { return row.m_left == 0 && row.m_right >= row.m_width; }

// How the runs of a row are drawn: a policy draws a literal or repeat run of m visible pixels
// exactly as entry m of its span table does (every entry of a table draws the same pixels for
// the same m). The policies of the tables that loaded sprites and glyphs are drawn with on a
// 16-bit screen are inlined into the row loops, so those rows make no call per run: they run the
// tables' own span templates, or the same per-pixel rules eight pixels at a time
// (BlendLanes565.h); every other pair goes through its table.
struct PlainTableRuns {
    static constexpr std::uint32_t Bytes = 0;  // as the row says
    const PlainSpanPair& m_spans;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m) const { m_spans.m_repeat[m](dest, value, m); }
};
// Policies that take the room around a run (UsesRoom) get, with each run, the pixels from the
// destination to the end of the row's visible columns and the bytes of the stream from the
// source to the end of its block. Where a vector's pixels of room and bytes of source remain, a
// short run or the last few pixels of a run go as one whole vector that writes the destination's
// own pixels back past the run: no branch on the length. The vectors are eight pixels wide, or
// sixteen in the row loops built for processors with AVX2.
template <class U>
inline constexpr std::uint32_t LanesIn = sizeof(U) / sizeof(std::uint16_t);

// The lanes' own indices, 0, 1, 2, ...
template <class U>
[[gnu::always_inline]] inline typename spans::SignedLanes<U>::Type LaneIndices()
{
    typename spans::SignedLanes<U>::Type lanes{};
    for (std::uint32_t i = 0; i < LanesIn<U>; ++i)
        lanes[i] = static_cast<std::int16_t>(i);
    return lanes;
}

// The destination's pixels: lanes below `count` from `from`, the others kept.
template <class U>
[[gnu::always_inline]] inline U KeepPast(U from, U dest, std::uint32_t count)
{
    const U take = (U)(LaneIndices<U>() < static_cast<std::int16_t>(count));
    return (from & take) | (dest & ~take);
}

// The 16-bit copy: literal runs moved with a few fixed-size moves (CopyRunBytes), runs of up to
// eight pixels as one eight-pixel vector (a wider one would more often read back pixels the
// previous run has just written, a load that waits). U of sixteen lanes chooses the row loops
// built for AVX2, where CopyRunBytes' 32-byte moves are single moves.
template <class U = spans::U16x8>
struct Copy16Runs {
    static constexpr std::uint32_t Bytes = 2;
    static constexpr bool          UsesRoom = true;
    static constexpr bool          FullRunsApart = true;  // a copy is small enough to inline twice
    static constexpr std::uint32_t Lanes = LanesIn<U>;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m, std::uint32_t room,
                 std::uint32_t sourceBytes) const
    {
        using spans::U16x8;
        if (m <= LanesIn<U16x8> && room >= LanesIn<U16x8> && sourceBytes >= sizeof(U16x8))
            StoreLanes(dest, KeepPast(LoadLanes<U16x8>(source), LoadLanes<U16x8>(dest), m));
        else
            CopyRunBytes(dest, source, std::size_t{m} * 2);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m, std::uint32_t) const
    {
        spans::PlainRepeatSpan<spans::Copy16, spans::Unweighted, spans::RunCountArgument>(dest, value, m);
    }
};

#if RPG_WIDE_ROW_LOOPS
// The widest row loops the processor runs.
RunLengthRowLoops ProcessorRowLoops()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") == 0)
        return RunLengthRowLoops::Lanes8;
    if (__builtin_cpu_supports("avx512bw") != 0 && __builtin_cpu_supports("avx512vl") != 0)
        return RunLengthRowLoops::Lanes16MaskedStores;
    return RunLengthRowLoops::Lanes16;
}

// Chosen once at start-up; tests change it through UseRunLengthRowLoops.
RunLengthRowLoops s_rowLoops = ProcessorRowLoops();

// GCC refuses to name k1 and vector register 16 as clobbered in code built without AVX-512, and a
// function built without it never holds a value in them (nor expects one kept across a call: they
// are call-clobbered), so there the clobbers are left out. Where the compiler accepts the names,
// they are given.
#if defined(__clang__) || defined(__AVX512F__)
#define RPG_MASKED_MOVE_CLOBBERS "k1", "xmm16"
#else
#define RPG_MASKED_MOVE_CLOBBERS
#endif

// The 16-bit copy of the row loops built for processors with AVX-512 BW and VL, for the main runs
// of frames with translucent colours (the others take CopyRunLengthRowsMasked16): a literal run of
// up to eight pixels is read and written through an eight-pixel vector, one of up to 32 through a
// 32-pixel vector, each through a mask of the run's lanes, so no destination pixel is read back
// (the previous run's store, partly overlapping that load, would make it wait) and no bytes past
// the run or its source are touched. Longer runs take CopyRunBytes' four 32-byte moves (measured
// faster here than a 32-pixel move and a masked one). Repeat runs are filled through one or two
// 32-pixel masked stores. Written as assembly: the intrinsics would need the AVX-512 target on
// every function between the row loop and here, the row walk's lambdas included.
struct MaskedCopy16Runs : Copy16Runs<spans::U16x16> {
    using Pixels32 = std::uint16_t __attribute__((vector_size(64)));
    void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m, std::uint32_t, std::uint32_t) const
    {
        assert(m >= 1 && m <= RunLengthMaxRun);
        if (m <= LanesIn<spans::U16x8>) {
            spans::U16x8 pixels;
            asm("kmovd %[mask], %%k1\n\t"
                "vmovdqu16 %[source], %[pixels]%{%%k1%}%{z%}\n\t"
                "vmovdqu16 %[pixels], %[dest]%{%%k1%}"
                : [dest] "+m"(*reinterpret_cast<spans::U16x8*>(dest)), [pixels] "=&x"(pixels)
                : [source] "m"(*reinterpret_cast<const spans::U16x8*>(source)), [mask] "r"((1u << m) - 1)
                : RPG_MASKED_MOVE_CLOBBERS);
            return;
        }
        if (m > 32)
            return CopyRunBytes(dest, source, std::size_t{m} * 2);
        asm("kmovd %[mask], %%k1\n\t"
            "vmovdqu16 %[source], %%zmm16%{%%k1%}%{z%}\n\t"
            "vmovdqu16 %%zmm16, %[dest]%{%%k1%}"
            : [dest] "+m"(*reinterpret_cast<Pixels32*>(dest))
            : [source] "m"(*reinterpret_cast<const Pixels32*>(source)), [mask] "r"(~0u >> (32 - m))
            : RPG_MASKED_MOVE_CLOBBERS);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m, std::uint32_t) const
    {
        assert(m >= 1 && m <= RunLengthMaxRun);
        if (m <= 32) {
            asm("kmovd %[mask], %%k1\n\t"
                "vpbroadcastw %[value], %%zmm16\n\t"
                "vmovdqu16 %%zmm16, %[dest]%{%%k1%}"
                : [dest] "+m"(*reinterpret_cast<Pixels32*>(dest))
                : [value] "r"(value), [mask] "r"(~0u >> (32 - m))
                : RPG_MASKED_MOVE_CLOBBERS);
            return;
        }
        asm("kmovd %[mask], %%k1\n\t"
            "vpbroadcastw %[value], %%zmm16\n\t"
            "vmovdqu16 %%zmm16, %[dest]\n\t"
            "vmovdqu16 %%zmm16, %[destRest]%{%%k1%}"
            : [dest] "=m"(*reinterpret_cast<Pixels32*>(dest)), [destRest] "+m"(*reinterpret_cast<Pixels32*>(dest + 64))
            : [value] "r"(value), [mask] "r"(~0u >> (64 - m))
            : RPG_MASKED_MOVE_CLOBBERS);
    }
};
#endif

// The 16-bit blends by the opacity byte: every pixel by the single-pixel rule, or (Groups, the
// four-pixel tables) a run's first 4 x (m div 4) pixels by the group rule. Short runs are not
// blended one by one: most runs of sprites are a few pixels long with gaps as short, and a vector
// per run would branch on each run's length and read back the pixels the previous run's vector
// has just written (a load that waits for that store). A run's whole vectors are blended where
// they lie; its last pixels (fewer than a vector) go into the row's Strip, which blends them a
// whole vector after the next.
template <bool Groups, class U = spans::U16x8>
struct OpacityLanes16 {
    static constexpr std::uint32_t Lanes = LanesIn<U>;
    std::uint16_t                  m_alpha = static_cast<std::uint16_t>(CurrentBlendRow[255] & 0xFF);

    class Strip;
    // The strip's pixels and marks: the row loop's own, not initialised (a strip draws only the
    // pixels its runs marked, and its marks up to the next run are written with each run).
    struct StripLanes;
    Strip StartRow(const RunLengthSpanRow& row, StripLanes& lanes) const
    {
        return Strip(m_alpha, row.m_dest, std::min(row.m_right, row.m_width) - row.m_left, lanes);
    }
};

template <bool Groups, class U>
struct OpacityLanes16<Groups, U>::StripLanes {
    // Pixels, a whole row of an 800-pixel screen: blending a strip just after its runs were
    // stored waits on those stores, so a row is best drawn with few strips.
    static constexpr std::uint32_t Capacity = 1024;
    alignas(32) std::uint16_t m_source[Capacity + Lanes];
    alignas(32) std::uint16_t m_marks[Capacity + Lanes];
};

// The runs' last pixels of one row gathered for blending: the source pixels of runs that start
// within Capacity columns of the strip's first run, and per column a mark, 0 (not drawn),
// SingleMark or GroupMark (the rule). A run's vector of marks covers the lanes past its end with 0,
// so the gap up to the next run is marked undrawn without clearing the strip; a run that starts
// past those lanes, or further out, blends the strip and starts a new one.
template <bool Groups, class U>
class OpacityLanes16<Groups, U>::Strip {
public:
    static constexpr std::uint32_t Bytes    = 2;
    static constexpr bool          UsesRoom = true;

    Strip(std::uint16_t alpha, std::uint8_t* row, std::uint32_t columns, StripLanes& lanes)
        : m_alpha(alpha), m_row(row), m_columns(columns), m_lanes(lanes)
    {
    }

    // A run's whole vectors are blended where they lie, the rest (fewer than Lanes pixels) goes
    // into the strip: whole vectors are all of one rule, and read back no pixel another run's
    // vector has written.
    [[gnu::always_inline]] void Literal(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t m,
                                        std::uint32_t, std::uint32_t sourceBytes)
    {
        const std::uint32_t whole = m - m % Lanes;
        if (whole != 0) {
            BlendWhole(dest, whole, [source](std::uint32_t i) { return LoadLanes<U>(source + 2 * i); });
            if (whole == m)
                return;
            dest += 2 * whole;
            source += 2 * whole;
            sourceBytes -= 2 * whole;
            m -= whole;
        }
        const std::uint32_t at = Place(dest);
        if (sourceBytes >= sizeof(U))
            StoreLanes(SourceAt(at), LoadLanes<U>(source));
        else
            std::memcpy(SourceAt(at), source, 2 * std::size_t{m});
        Mark(at, m);
    }
    [[gnu::always_inline]] void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t m, std::uint32_t)
    {
        const U             colour = U{} + static_cast<std::uint16_t>(value);
        const std::uint32_t whole  = m - m % Lanes;
        if (whole != 0) {
            BlendWhole(dest, whole, [colour](std::uint32_t) { return colour; });
            if (whole == m)
                return;
            dest += 2 * whole;
            m -= whole;
        }
        const std::uint32_t at = Place(dest);
        StoreLanes(SourceAt(at), colour);
        Mark(at, m);
    }

    // Blends the strip onto the row: a strip of one vector (a long run's last pixels) inline,
    // longer ones out of line, as their loops' vectors and constants inlined would take registers
    // from the row loop.
    [[gnu::always_inline]] void Finish()
    {
        // The marks past the last run's pixels up to m_marked are 0.
        const std::uint32_t room = m_columns - m_first;
        const std::uint32_t n    = std::min(m_marked - m_first, room);
        std::uint8_t*       dest = m_row + 2 * std::size_t{m_first};
        if (n <= Lanes && room >= Lanes)
            return BlendLanes<U, false>(m_lanes, dest, 0, n, m_alpha);
#if RPG_WIDE_ROW_LOOPS
        if constexpr (Lanes > LanesIn<spans::U16x8>) {
            if (s_rowLoops == RunLengthRowLoops::Lanes16MaskedStores)
                BlendWidest(m_lanes, dest, n, room, m_alpha);
            else
                BlendWide(m_lanes, dest, n, room, m_alpha);
            return;
        }
#endif
        BlendOutOfLine(m_lanes, dest, n, room, m_alpha);
    }

private:
    static constexpr std::uint32_t Capacity   = StripLanes::Capacity;
    static constexpr std::uint16_t SingleMark = 1;
    static constexpr std::uint16_t GroupMark  = 0xFFFF;  // the sign bit tells the rule

    // The marks of the first p lanes drawn, p from 0 to Lanes - 1, the rest 0.
    struct MarkTable {
        alignas(sizeof(U)) std::uint16_t m_lanes[Lanes][Lanes];
        constexpr MarkTable() : m_lanes{}
        {
            for (std::uint32_t p = 0; p < Lanes; ++p)
                for (std::uint32_t j = 0; j < p; ++j)
                    m_lanes[p][j] = Groups && j < p - p % spans::GroupPixels ? GroupMark : SingleMark;
        }
    };
    static constexpr MarkTable Marks{};

    std::uint8_t* SourceAt(std::uint32_t i) { return reinterpret_cast<std::uint8_t*>(m_lanes.m_source + i); }

    // The strip index of the run drawn at dest, the strip blended first where needed.
    [[gnu::always_inline]] std::uint32_t Place(std::uint8_t* dest)
    {
        const auto column = static_cast<std::uint32_t>(static_cast<std::size_t>(dest - m_row) / 2);
        if (column > m_marked || column - m_first > Capacity) {
            Finish();
            m_first = column;
        }
        m_marked = column + Lanes;
        return column - m_first;
    }
    // The marks of lanes from i: drawn for the run's last p pixels (fewer than Lanes), which
    // start a group of four.
    [[gnu::always_inline]] void Mark(std::uint32_t i, std::uint32_t p)
    {
        StoreLanes(m_lanes.m_marks + i, LoadLanes<U>(Marks.m_lanes[p]));
    }
    // Blends the first `whole` pixels of a run (a multiple of Lanes, all in groups of four) at
    // dest, sourceLanes(i) giving the source pixels from i.
    template <class SourceLanes>
    [[gnu::always_inline]] void BlendWhole(std::uint8_t* dest, std::uint32_t whole, SourceLanes sourceLanes)
    {
        for (std::uint32_t i = 0; i < whole; i += Lanes) {
            const U d = LoadLanes<U>(dest + 2 * i), s = sourceLanes(i), alpha = U{} + m_alpha;
            if constexpr (Groups)
                StoreLanes(dest + 2 * i, spans::BlendEitherLanes565(d, s, alpha, ~U{}));
            else
                StoreLanes(dest + 2 * i, spans::BlendLanes565(d, s, alpha));
        }
    }
    // The strip's first n pixels blended onto dest, the strip's first column, room the row's
    // visible columns from there, by the rules at half alpha where alpha is one (IsHalfAlpha).
    template <class Widest = U>
    [[gnu::always_inline]] static void BlendAtAlpha(const StripLanes& lanes, std::uint8_t* dest, std::uint32_t n,
                                                    std::uint32_t room, std::uint16_t alpha)
    {
        if (spans::IsHalfAlpha(alpha))
            Blend<true, Widest>(lanes, dest, n, room, alpha);
        else
            Blend<false, Widest>(lanes, dest, n, room, alpha);
    }
    // The same: whole vectors (of Widest, where wider, first), then (sixteen lanes) an eight-pixel
    // one where the room leaves none for a whole one, then pixel by pixel. Half: alpha is one
    // IsHalfAlpha accepts.
    template <bool Half, class Widest = U>
    [[gnu::always_inline]] static void Blend(const StripLanes& lanes, std::uint8_t* dest, std::uint32_t n,
                                             std::uint32_t room, std::uint16_t alpha)
    {
        std::uint32_t i = 0;
        if constexpr (LanesIn<Widest> > Lanes) {
            for (; i + LanesIn<Widest> <= n; i += LanesIn<Widest>)
                BlendLanes<Widest, Half>(lanes, dest, i, LanesIn<Widest>, alpha);
        }
        for (; i + Lanes <= n; i += Lanes)
            BlendLanes<U, Half>(lanes, dest, i, Lanes, alpha);
        if (i < n && room - i >= Lanes)
            return BlendLanes<U, Half>(lanes, dest, i, n - i, alpha);
        using Narrow = spans::U16x8;
        if constexpr (Lanes > LanesIn<Narrow>) {
            for (; i < n && room - i >= LanesIn<Narrow>; i += LanesIn<Narrow>)
                BlendLanes<Narrow, Half>(lanes, dest, i, std::min(n - i, LanesIn<Narrow>), alpha);
        }
        for (; i < n; ++i) {
            const std::uint16_t mark = lanes.m_marks[i];
            if (mark == 0)
                continue;
            std::uint8_t*       pixel = dest + 2 * std::size_t{i};
            const std::uint16_t d = spans::LoadPixel16(pixel), s = lanes.m_source[i];
            const std::uint16_t out =
                mark == GroupMark ? spans::MmxBlendPixel565(d, s, alpha) : BlendPixel565(d, s, alpha);
            std::memcpy(pixel, &out, 2);
        }
    }
    // BlendAtAlpha, kept out of the row loops.
    [[gnu::noinline]] static void BlendOutOfLine(const StripLanes& lanes, std::uint8_t* dest, std::uint32_t n,
                                                 std::uint32_t room, std::uint16_t alpha)
    {
        BlendAtAlpha(lanes, dest, n, room, alpha);
    }
#if RPG_WIDE_ROW_LOOPS
    // The same built for AVX2, for the sixteen-lane strips of the row loops built for it.
    [[gnu::noinline, gnu::target("avx2")]] static void BlendWide(const StripLanes& lanes, std::uint8_t* dest,
                                                                std::uint32_t n, std::uint32_t room,
                                                                std::uint16_t alpha)
    {
        BlendAtAlpha(lanes, dest, n, room, alpha);
    }
    // The same with 32-pixel vectors first, for the strips of the row loops with masked stores:
    // the processor runs AVX-512 BW. A strip's blend is bound by its vector operations, which
    // these halve.
    [[gnu::noinline, gnu::target("avx512bw,avx512vl")]] static void BlendWidest(const StripLanes& lanes,
                                                                              std::uint8_t* dest, std::uint32_t n,
                                                                              std::uint32_t room, std::uint16_t alpha)
    {
        BlendAtAlpha<spans::U16x32>(lanes, dest, n, room, alpha);
    }
#endif
    // The strip's pixels from i, a vector V whose first `valid` lanes lie in the strip.
    template <class V, bool Half>
    [[gnu::always_inline]] static void BlendLanes(const StripLanes& lanes, std::uint8_t* row, std::uint32_t i,
                                                  std::uint32_t valid, std::uint16_t alpha)
    {
        using I = typename spans::SignedLanes<V>::Type;
        std::uint8_t* dest  = row + 2 * std::size_t{i};
        const V       d     = LoadLanes<V>(dest);
        const V       s     = LoadLanes<V>(lanes.m_source + i);
        const V       marks = KeepPast(LoadLanes<V>(lanes.m_marks + i), V{}, valid);
        V             blended;
        if constexpr (Half)
            blended = spans::BlendEitherHalfLanes565(d, s, Groups ? (V)((I)marks < 0) : V{});
        else if constexpr (Groups)
            blended = spans::BlendEitherLanes565(d, s, V{} + alpha, (V)((I)marks < 0));
        else
            blended = spans::BlendLanes565(d, s, V{} + alpha);
        StoreLanes(dest, marks != 0 ? blended : d);
    }

    std::uint16_t m_alpha;
    std::uint8_t* m_row;  // borrowed: the target's; the row's first visible column
    std::uint32_t m_columns;
    StripLanes&   m_lanes;
    std::uint32_t m_first  = 0;  // the column of the strip's first pixel
    std::uint32_t m_marked = 0;  // the column past the marks written
};

struct AlphaTableRuns {
    static constexpr std::uint32_t Bytes = 0;
    const AlphaSpanPair& m_spans;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        m_spans.m_literal[m](dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        m_spans.m_repeat[m](dest, value, alpha, m);
    }
};
template <class Op, class Alpha>
struct PlainAlphaInlineRuns {
    static constexpr std::uint32_t Bytes = Op::Bytes;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        spans::PlainAlphaLiteralSpan<Op, Alpha, spans::RunCountArgument>(dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        spans::PlainAlphaRepeatSpan<Op, Alpha, spans::RunCountArgument>(dest, value, alpha, m);
    }
};
template <class LiteralAlpha, class RepeatAlpha>
struct MmxAlphaInlineRuns {
    static constexpr std::uint32_t Bytes = 2;
    void Literal(std::uint8_t* dest, const std::uint8_t* source, const std::uint8_t* alpha, std::uint32_t m) const
    {
        spans::MmxAlphaLiteralSpan<LiteralAlpha, spans::RunCountArgument>(dest, source, alpha, m);
    }
    void Repeat(std::uint8_t* dest, std::uint32_t value, std::uint32_t alpha, std::uint32_t m) const
    {
        spans::MmxAlphaRepeatSpan<RepeatAlpha, spans::RunCountArgument>(dest, value, alpha, m);
    }
};

// Whether a policy walks its rows with full literal runs apart (WalkRunLengthRow).
template <class Runs>
inline constexpr bool FullRunsApartFor = requires { requires Runs::FullRunsApart; };

template <bool Clipped, class Runs>
[[gnu::always_inline]] inline void DrawPlainRuns(const RunLengthStream& colours, const RunLengthSpanRow& row, Runs& runs)
{
    constexpr std::uint32_t Bytes      = Runs::Bytes;
    const std::uint32_t     valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::uint8_t*     block      = colours.m_pBlock;
    const std::uint32_t     size       = RunLengthBlockSize(block);
    WalkVisibleRuns<Clipped, Bytes, FullRunsApartFor<Runs>>(
        colours, row,
        [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset, std::uint32_t skipped,
            std::uint32_t, std::uint32_t room) {
            const std::uint32_t from = offset + skipped * valueBytes;
            if constexpr (requires { Runs::UsesRoom; }) {
                if (literal)
                    runs.Literal(dest, block + from, m, room, size - from);
                else
                    runs.Repeat(dest, LoadValue(block + offset, valueBytes), m, room);
            } else if (literal) {
                runs.Literal(dest, block + from, m);
            } else {
                runs.Repeat(dest, LoadValue(block + offset, valueBytes), m);
            }
        });
}

// A policy with StartRow draws each row through the per-row object it makes (which draws when
// finished); the others draw the runs themselves.
template <bool Clipped, class Runs>
[[gnu::always_inline]] inline void DrawPlainRow(const RunLengthStream& colours, const RunLengthSpanRow& row, Runs runs)
{
    if constexpr (requires { typename Runs::StripLanes; }) {
        typename Runs::StripLanes lanes;
        auto                      rowRuns = runs.StartRow(row, lanes);
        DrawPlainRuns<Clipped>(colours, row, rowRuns);
        rowRuns.Finish();
    } else {
        DrawPlainRuns<Clipped>(colours, row, runs);
    }
}

template <bool Clipped, class Runs>
[[gnu::always_inline]] inline void DrawAlphaRow(const RunLengthStream& colours, const RunLengthStream& alpha,
                                                const RunLengthSpanRow& row, Runs runs)
{
    constexpr std::uint32_t Bytes      = Runs::Bytes;
    const std::uint32_t     valueBytes = Bytes != 0 ? Bytes : row.m_valueBytes;
    const std::uint8_t*     block      = colours.m_pBlock;
    const std::uint32_t     alphaSize  = RunLengthBlockSize(alpha.m_pBlock);
    if (alpha.m_pRows == nullptr)
        return;
    const std::uint32_t rowStart = alpha.m_pRows[row.m_y];
    // A row has at most one value per pixel: when the alpha block holds the width's worth of bytes
    // from the row's start, no run's bytes need checking.
    const bool rowInside = rowStart >= RunLengthBlockHeader && std::uint64_t{rowStart} + row.m_width <= alphaSize;
    WalkVisibleRuns<Clipped, Bytes>(
        colours, row,
        [&](std::uint32_t m, std::uint8_t* dest, bool literal, std::uint32_t offset, std::uint32_t skipped,
            std::uint32_t values, std::uint32_t) {
            // A repeat run has one alpha byte; the bytes must lie inside the alpha block.
            const std::uint64_t first = std::uint64_t{rowStart} + values + (literal ? skipped : 0);
            const std::uint64_t last  = first + (literal ? m : 1);
            if (!rowInside && (first < RunLengthBlockHeader || last > alphaSize))
                return;
            const std::uint8_t* alphaBytes = alpha.m_pBlock + first;
            if (literal)
                runs.Literal(dest, block + offset + skipped * valueBytes, alphaBytes, m);
            else
                runs.Repeat(dest, LoadValue(block + offset, valueBytes), *alphaBytes, m);
        });
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRow& row, const PlainSpanPair& spans)
{
    DrawPlainRow<true>(colours, row, PlainTableRuns{spans});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRow& row,
                        const AlphaSpanPair& spans)
{
    DrawAlphaRow<true>(colours, alpha, row, AlphaTableRuns{spans});
}

namespace {

// Every row of the rectangle: its main runs (when there is a main stream), then its translucent
// runs (when there is a translucent stream). A row's pixels are touched by that row alone, so
// this draws what the main stream's rows and then the translucent stream's rows would.
template <bool Clipped, class MainRuns, class TranslucentRuns>
[[gnu::always_inline]] inline void DrawEachRow(const RunLengthStream& main, const RunLengthStream& colours,
                                               const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                                               MainRuns mainRuns, TranslucentRuns translucentRuns)
{
    // Local copies: the rows' stores (bytes, which may alias anything) leave them in registers.
    const RunLengthStream   mainStream = main, colourStream = colours, alphaStream = alpha;
    const RunLengthSpanRect rows = rect;
    // Most frames have no translucent stream: their rows take a loop of the main runs alone. Not
    // for policies with a strip, whose body is too big to have twice in one loop unit.
    if constexpr (!requires { typename MainRuns::StripLanes; }) {
        if (colourStream.m_pBlock == nullptr) {
            if (mainStream.m_pBlock != nullptr)
                ForEachRowOf(rows,
                             [&](const RunLengthSpanRow& row) { DrawPlainRow<Clipped>(mainStream, row, mainRuns); });
            return;
        }
    }
    ForEachRowOf(rows, [&](const RunLengthSpanRow& row) {
        if (mainStream.m_pBlock != nullptr)
            DrawPlainRow<Clipped>(mainStream, row, mainRuns);
        if (colourStream.m_pBlock != nullptr)
            DrawAlphaRow<Clipped>(colourStream, alphaStream, row, translucentRuns);
    });
}

// Kept out of line, so the whole loop is the one flattened unit.
template <bool Clipped, class MainRuns, class TranslucentRuns>
[[gnu::flatten, gnu::noinline]] void DrawRows(const RunLengthStream& main, const RunLengthStream& colours,
                                               const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                                               MainRuns mainRuns, TranslucentRuns translucentRuns)
{
    DrawEachRow<Clipped>(main, colours, alpha, rect, mainRuns, translucentRuns);
}

// Policies that draw with sixteen-pixel vectors, run only by the row loops built for AVX2.
template <class Runs>
concept WideRuns = Runs::Lanes > 8;

#if RPG_WIDE_ROW_LOOPS
template <bool Clipped, class MainRuns, class TranslucentRuns>
[[gnu::flatten, gnu::noinline, gnu::target("avx2")]] void DrawRowsAvx2(
    const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
    const RunLengthSpanRect& rect, MainRuns mainRuns, TranslucentRuns translucentRuns)
{
    DrawEachRow<Clipped>(main, colours, alpha, rect, mainRuns, translucentRuns);
}
#endif

template <class MainRuns, class TranslucentRuns>
void DrawRect(const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
              const RunLengthSpanRect& rect, MainRuns mainRuns, TranslucentRuns translucentRuns)
{
    const bool unclipped = IsUnclipped(rect.m_first);
#if RPG_WIDE_ROW_LOOPS
    // Frames without translucent colours, copied where the processor has masked stores, take the
    // copy's own row loop.
    if constexpr (std::is_same_v<MainRuns, MaskedCopy16Runs>) {
        if (colours.m_pBlock == nullptr) {
            if (main.m_pBlock != nullptr)
                CopyRunLengthRowsMasked16(main, rect);
            return;
        }
    }
    if constexpr (WideRuns<MainRuns>) {
        if (unclipped)
            DrawRowsAvx2<false>(main, colours, alpha, rect, mainRuns, translucentRuns);
        else
            DrawRowsAvx2<true>(main, colours, alpha, rect, mainRuns, translucentRuns);
        return;
    }
#endif
    if constexpr (!WideRuns<MainRuns>) {
        if (unclipped)
            DrawRows<false>(main, colours, alpha, rect, mainRuns, translucentRuns);
        else
            DrawRows<true>(main, colours, alpha, rect, mainRuns, translucentRuns);
    }
}

#if RPG_WIDE_ROW_LOOPS
// The main runs of the row loops with masked stores: the copy's own, the sixteen-lane ones of the
// other policies.
template <template <class> class MainRuns>
struct MaskedStoreRuns {
    template <class U>
    using Runs = MainRuns<U>;
};
template <>
struct MaskedStoreRuns<Copy16Runs> {
    template <class>
    using Runs = MaskedCopy16Runs;
};
#endif

// draw(main runs, translucentRuns) with the main runs of the chosen row loops: of sixteen lanes
// (with masked stores, where chosen) or of eight. One branch per rectangle.
template <template <class> class MainRuns, class TranslucentRuns, class Draw>
void WithMainLanes(TranslucentRuns translucentRuns, Draw draw)
{
#if RPG_WIDE_ROW_LOOPS
    if (s_rowLoops == RunLengthRowLoops::Lanes16MaskedStores)
        return draw(typename MaskedStoreRuns<MainRuns>::template Runs<spans::U16x16>{}, translucentRuns);
    if (s_rowLoops == RunLengthRowLoops::Lanes16)
        return draw(MainRuns<spans::U16x16>{}, translucentRuns);
#endif
    draw(MainRuns<spans::U16x8>{}, translucentRuns);
}

template <class U>
using GroupOpacityLanes16 = OpacityLanes16<true, U>;
template <class U>
using SingleOpacityLanes16 = OpacityLanes16<false, U>;

// The pairs of SelectRunLengthSpans16, main and translucent, drawn inlined; null for others.
template <class Draw>
bool WithInlineRuns16(const PlainSpanPair& main, const AlphaSpanPair& translucent, Draw draw)
{
    using namespace spans;
    const SpanTableSet& t = SpanTables;
    if (&main == &t.m_copy16 && &translucent == &t.m_mmxAlpha16)
        WithMainLanes<Copy16Runs>(MmxAlphaInlineRuns<AlphaBytes, Direct>{}, draw);
    else if (&main == &t.m_copy16 && &translucent == &t.m_alpha16)
        WithMainLanes<Copy16Runs>(PlainAlphaInlineRuns<Blend16, Direct>{}, draw);
    else if (&main == &t.m_mmxOpacity16 && &translucent == &t.m_mmxAlphaOpacity16)
        WithMainLanes<GroupOpacityLanes16>(MmxAlphaInlineRuns<OpacityScaledAlphaBytes, Scaled>{}, draw);
    else if (&main == &t.m_opacity16 && &translucent == &t.m_alphaOpacity16)
        WithMainLanes<SingleOpacityLanes16>(PlainAlphaInlineRuns<Blend16, Scaled>{}, draw);
    else
        return false;
    return true;
}

}  // namespace

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthSpanRect& rect, const PlainSpanPair& spans)
{
    const RunLengthStream none;
    // The 16-bit copy is the pair loaded sprites are drawn with on a 16-bit screen.
    if (&spans == &SpanTables.m_copy16 && rect.m_first.m_valueBytes == 2)
        WithMainLanes<Copy16Runs>(AlphaTableRuns{SpanTables.m_alpha16}, [&](auto mainRuns, auto translucentRuns) {
            DrawRect(colours, none, none, rect, mainRuns, translucentRuns);
        });
    else
        DrawRect(colours, none, none, rect, PlainTableRuns{spans}, AlphaTableRuns{SpanTables.m_alpha16});
}

void DrawRunLengthSpans(const RunLengthStream& colours, const RunLengthStream& alpha, const RunLengthSpanRect& rect,
                        const AlphaSpanPair& spans)
{
    const RunLengthStream none;
    DrawRect(none, colours, alpha, rect, PlainTableRuns{SpanTables.m_copy16}, AlphaTableRuns{spans});
}

void DrawRunLengthAlphaSpans(const RunLengthStream& main, const RunLengthStream& colours, const RunLengthStream& alpha,
                             const RunLengthSpanRect& rect, const PlainSpanPair& mainSpans,
                             const AlphaSpanPair& translucentSpans)
{
    const bool inlined = rect.m_first.m_valueBytes == 2 &&
                         WithInlineRuns16(mainSpans, translucentSpans, [&](auto mainRuns, auto translucentRuns) {
                             DrawRect(main, colours, alpha, rect, mainRuns, translucentRuns);
                         });
    if (!inlined)
        DrawRect(main, colours, alpha, rect, PlainTableRuns{mainSpans}, AlphaTableRuns{translucentSpans});
}

RunLengthRowLoops UseRunLengthRowLoops(RunLengthRowLoops loops)
{
#if RPG_WIDE_ROW_LOOPS
    s_rowLoops = std::min(loops, ProcessorRowLoops());
    return s_rowLoops;
#else
    (void)loops;
    return RunLengthRowLoops::Lanes8;
#endif
}

RunLengthSpans16 SelectRunLengthSpans16(bool useMmx, bool opaque)
{
    if (opaque)
        return {&SpanTables.m_copy16, useMmx ? &SpanTables.m_mmxAlpha16 : &SpanTables.m_alpha16};
    if (useMmx)
        return {&SpanTables.m_mmxOpacity16, &SpanTables.m_mmxAlphaOpacity16};
    return {&SpanTables.m_opacity16, &SpanTables.m_alphaOpacity16};
}

RunLengthSpans24 SelectRunLengthSpans24(bool opaque)
{
    if (opaque)
        return {&SpanTables.m_copy24, &SpanTables.m_alpha24};
    return {&SpanTables.m_opacity24, &SpanTables.m_alphaOpacity24};
}

const PlainSpanPair* SelectBandedSpans8(std::uint32_t layer, std::uint32_t opacityLevel)
{
    const std::uint32_t rung = layer + opacityLevel;
    return rung < SpanTables.m_ladder8.size() ? &SpanTables.m_ladder8[rung] : nullptr;
}
