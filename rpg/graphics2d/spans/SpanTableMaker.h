#pragma once
// Builds span tables at compile time from a family of span templates: entry 0 the family's
// empty span, entry n (1 to 16) its member for exactly n pixels, entries 17 to 63 its long-run
// routine, which takes the length from the count argument.

#include "rpg/graphics2d/spans/PlainSpans.h"
#include "rpg/graphics2d/spans/SpanTables.h"

#include <cstddef>
#include <utility>

namespace spans {

inline constexpr std::uint32_t LongestMember = 16;

template <class Family, std::size_t I>
constexpr typename Family::Span TableEntry()
{
    if constexpr (I == 0)
        return Family::Empty;
    else if constexpr (I <= LongestMember)
        return Family::template Member<static_cast<std::uint32_t>(I)>;
    else
        return Family::template Member<RunCountArgument>;
}

template <class Family, std::size_t... I>
constexpr SpanTable<typename Family::Span> MakeTable(std::index_sequence<I...>)
{
    return {{TableEntry<Family, I>()...}};
}

template <class Family>
constexpr SpanTable<typename Family::Span> MakeTable()
{
    return MakeTable<Family>(std::make_index_sequence<SpanTableSize>());
}

// A table whose every entry is one span that draws count pixels, for spans with nothing to gain
// from a routine per length.
template <class Span>
constexpr SpanTable<Span> SameSpanForEveryLength(Span span)
{
    SpanTable<Span> table{};
    table.fill(span);
    return table;
}

template <class Literal, class Repeat>
constexpr SpanTablePair<typename Literal::Span, typename Repeat::Span> MakePair()
{
    return {MakeTable<Literal>(), MakeTable<Repeat>()};
}

// The families of the plain tables.
template <class Op, class Weight>
struct PlainLiteralFamily {
    using Span                  = LiteralSpan;
    static constexpr Span Empty = &EmptySpan<const std::uint8_t*>;
    template <std::uint32_t N>
    static constexpr Span Member = &PlainLiteralSpan<Op, Weight, N>;
};
template <class Op, class Weight>
struct PlainRepeatFamily {
    using Span                  = RepeatSpan;
    static constexpr Span Empty = &EmptySpan<std::uint32_t>;
    template <std::uint32_t N>
    static constexpr Span Member = &PlainRepeatSpan<Op, Weight, N>;
};
template <class Op, class Alpha>
struct PlainAlphaLiteralFamily {
    using Span                  = AlphaLiteralSpan;
    static constexpr Span Empty = &EmptyAlphaSpan<const std::uint8_t*, const std::uint8_t*>;
    template <std::uint32_t N>
    static constexpr Span Member = &PlainAlphaLiteralSpan<Op, Alpha, N>;
};
template <class Op, class Alpha>
struct PlainAlphaRepeatFamily {
    using Span                  = AlphaRepeatSpan;
    static constexpr Span Empty = &EmptyAlphaSpan<std::uint32_t, std::uint32_t>;
    template <std::uint32_t N>
    static constexpr Span Member = &PlainAlphaRepeatSpan<Op, Alpha, N>;
};

template <class Op, class Weight>
constexpr PlainSpanPair MakePlainPair()
{
    return MakePair<PlainLiteralFamily<Op, Weight>, PlainRepeatFamily<Op, Weight>>();
}
template <class Op, class Alpha>
constexpr AlphaSpanPair MakePlainAlphaPair()
{
    return MakePair<PlainAlphaLiteralFamily<Op, Alpha>, PlainAlphaRepeatFamily<Op, Alpha>>();
}

}  // namespace spans
