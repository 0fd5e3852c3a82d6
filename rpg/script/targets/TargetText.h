#pragma once
// Target texts
//
// A target text names layer parts for an action: comma-separated pieces, each a subject
// ("$trigger", "$instigator", "$touching", "$caster", "$instigatorcaster", "$triggercaster", or a
// leading part of one of them, in any case), "$target(<text>)" (the current targets of the
// parts the inner text names), a number range (prefix#first-last#suffix, one name per number,
// counting up or down) or a part name searched on the map. Blanks directly after a comma are
// skipped; other blanks stay in their piece.
//
// Contract: every part named appears once in the result, in the order of the text. Ranges come
// from data: the numbers saturate at the 32-bit range, and one piece (ranges nested in ranges
// and target texts included) produces at most kMaxRangeNames names; past that the piece stops
// and is reported. "$target(" texts and ranges nest at most kMaxTargetTextDepth levels; a deeper
// piece names nothing and is reported. Main thread only.

#include <cstdint>

class CLayer;
class CLayerPart;
class CObjectList;

inline constexpr std::uint32_t kMaxRangeNames = 10000;
inline constexpr std::uint32_t kMaxTargetTextDepth = 32;

// Empties `out` and fills it with the parts the text names; nothing for a null or empty text.
// `maxRangeNames` is the cap on one piece's names; only tests give another, to reach the cap
// with short texts.
void ResolveTargetText(CLayer* map, const char* text, CLayerPart* triggerPart, CLayerPart* instigator,
                       CObjectList& out, std::uint32_t maxRangeNames = kMaxRangeNames);
