/*
 * Turns a target text into a list of map parts. The text is split at commas, and each piece is
 * tried as a subject, a "$target(" text, a number range and finally a plain name. Nested texts and
 * generated names come back through the same methods, so one resolver object carries the nesting
 * depth and the name budget through the whole recursion. Parts gather in a set that keeps their
 * order and are copied to the caller's list at the end.
 */
#include "rpg/script/targets/TargetText.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <unordered_set>
#include <vector>

namespace {

// The parts found so far, each once, in the order found.
class CPartSet {
public:
    // Null is dropped here, so callers can pass a missing trigger, target or creator without a
    // test. The hash set detects repeats while the vector keeps the order of first appearance.
    void Add(CLayerPart* part)
    {
        if (part && m_Seen.insert(part).second) m_Parts.push_back(part);
    }
    const std::vector<CLayerPart*>& Parts() const { return m_Parts; }

private:
    std::vector<CLayerPart*>        m_Parts;
    std::unordered_set<CLayerPart*> m_Seen;
};

// True when the piece is the special name or a leading part of it, ignoring case.
bool NamesSpecial(std::string_view piece, const char* name)
{
    // The length test comes before the comparison because a piece is a view into a longer text
    // without its own terminator. "$trig" matches "$trigger", while "$triggerX" is longer than the
    // name and does not.
    return !piece.empty() && piece.size() <= std::strlen(name) && strncasecmp(piece.data(), name, piece.size()) == 0;
}

// A decimal number of a range: an optional sign and the digits that follow, saturated to 32 bits.
std::int64_t ParseRangeNumber(std::string_view text)
{
    // Reading stops at the first character that is not a digit, and a text without digits gives 0.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Holding the value at 2147483648, one past INT32_MAX, leaves room for the negative limit:
        // with a minus it is exactly INT32_MIN, without one it is cut to INT32_MAX below.
        if (value > INT32_MAX) value = std::int64_t(INT32_MAX) + 1;  // stays out of range, never overflows
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return value;
}

class CTargetResolver {
public:
    CTargetResolver(CLayer* map, std::uint32_t maxRangeNames) : m_pMap(map), m_nMaxRangeNames(maxRangeNames) {}

    void ResolveText(std::string_view text, CLayerPart* trigger, CLayerPart* instigator, CPartSet& into, bool topLevel)
    {
        std::size_t start = 0;
        // After a trailing comma start equals the size. The loop runs once more, finds an empty
        // piece and ends.
        while (start <= text.size()) {
            const std::size_t comma = text.find(',', start);
            const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
            // Only pieces of the outermost text get a fresh budget. Texts inside "$target(" spend
            // what is left of the enclosing piece, so nesting cannot multiply the cap.
            if (topLevel) {
                m_nNamesLeft = m_nMaxRangeNames;
                m_bCapReported = m_bDepthReported = false;
            }
            if (end > start) ResolvePiece(text.substr(start, end - start), trigger, instigator, into);
            if (comma == std::string_view::npos) break;
            start = comma + 1;
            while (start < text.size() && text[start] == ' ') ++start;
        }
    }

private:
    void ResolvePiece(std::string_view piece, CLayerPart* trigger, CLayerPart* instigator, CPartSet& into)
    {
        // Every nesting ("$target(" or a range in a range) passes here once per level.
        if (m_nDepth == kMaxTargetTextDepth) {
            if (!m_bDepthReported) Report("The target name is nested too deeply", piece.substr(0, 64));
            m_bDepthReported = true;
            return;
        }
        // The depth must come back to its old value after each piece, or later neighbours would be
        // refused as too deep.
        ++m_nDepth;
        ResolveNamedPiece(piece, trigger, instigator, into);
        --m_nDepth;
    }

    void ResolveNamedPiece(std::string_view piece, CLayerPart* trigger, CLayerPart* instigator, CPartSet& into)
    {
        // The order decides what a shortened subject means: "$t" is "$touching" rather than
        // "$trigger", and "$i" is "$instigator" rather than "$instigatorcaster". The longer caster
        // names match from "$instigatorc" and "$triggerc" on.
        if (NamesSpecial(piece, "$touching"))
            AddTouching(trigger, into);
        else if (NamesSpecial(piece, "$trigger"))
            into.Add(trigger);
        else if (NamesSpecial(piece, "$instigator"))
            into.Add(instigator);
        else if (piece.size() >= 9 && strncasecmp(piece.data(), "$target(", 8) == 0 && piece.back() == ')') {
            CPartSet inner;
            // Nine characters go: the eight of "$target(" and the closing bracket.
            // "$target($trigger)" has 17, so 8 remain, "$trigger".
            ResolveText(piece.substr(8, piece.size() - 9), trigger, instigator, inner, false);
            for (CLayerPart* part : inner.Parts()) into.Add(part->GetTarget());
        } else if (piece.find('#') != std::string_view::npos)
            ResolveRange(piece, into);
        else if (NamesSpecial(piece, "$caster")) {
            if (instigator) into.Add(instigator->GetSecondaryTarget() ? instigator->GetSecondaryTarget() : instigator);
        } else if (NamesSpecial(piece, "$instigatorcaster"))
            into.Add(FindCasterWithProfile(instigator));
        else if (NamesSpecial(piece, "$triggercaster"))
            into.Add(FindCasterWithProfile(trigger));
        else
            AddByName(piece, into);
    }

    void ResolveRange(std::string_view piece, CPartSet& into)
    {
        // In "Guard#1-3#" the marks stand at 5, 7 and 9, giving "1" and "3". The first dash after
        // the opening mark separates the numbers, so "#2--3#" counts from 2 down to -3.
        const std::size_t first = piece.find('#');
        const std::size_t dash = piece.find('-', first + 1);
        const std::size_t close = dash == std::string_view::npos ? dash : piece.find('#', dash + 1);
        const bool complete = close != std::string_view::npos;
        const std::int64_t from = complete ? ParseRangeNumber(piece.substr(first + 1, dash - first - 1)) : 0;
        const std::int64_t to = complete ? ParseRangeNumber(piece.substr(dash + 1, close - dash - 1)) : 0;
        if (!complete || from == to) {
            Report("There is a problem with the number range target name", piece);
            return;
        }
        // Names made by a range that cannot be special (no "$" in front, no "#" after) are plain
        // names, looked up by name directly.
        const std::string_view suffix = piece.substr(close + 1);
        // Plain names skip ResolvePiece and so use no nesting level. A second "#" in the suffix
        // means another range, which has to be resolved again.
        const bool plainNames = piece[0] != '$' && suffix.find('#') == std::string_view::npos && m_pMap;
        const std::int64_t step = from < to ? 1 : -1;
        std::string name(piece.substr(0, first));
        const std::size_t prefixLength = name.size();
        // The end test stands at the bottom so that the last number is used too, whichever way the
        // range counts.
        for (std::int64_t n = from;; n += step) {
            // Intermediate names cost budget as well: "G#1-2#_#1-2#" spends two on the outer range
            // and four on the inner ones, six in all.
            if (m_nNamesLeft == 0) {
                if (!m_bCapReported) Report("The number range target name names too many parts", piece);
                m_bCapReported = true;
                return;
            }
            --m_nNamesLeft;
            name.resize(prefixLength);
            name += std::to_string(n);
            name += suffix;
            // Generated names are resolved with a null trigger and instigator, so one that turns
            // out to be a subject such as "$trigger" adds nothing.
            if (plainNames)
                AddByName(name, into);
            else
                ResolvePiece(name, nullptr, nullptr, into);
            if (n == to) break;
        }
    }

    static void Report(const char* message, std::string_view piece)
    {
        ReportScriptMessage(message);
        ReportScriptMessage(std::string(piece).c_str());
    }

    // Several parts may share a name, and each of them is added. The name is copied because the
    // view may not be terminated where it ends, and the borrowed list is emptied before it goes
    // back.
    void AddByName(std::string_view name, CPartSet& into)
    {
        if (!m_pMap) return;
        CObjectList* found = AcquireTempObjectList();
        found->Clear();
        m_pMap->GetSortList().CollectByName(*found, std::string(name).c_str(), static_cast<std::int32_t>(name.size()),
                                            0, 0, 0, false);
        for (std::uint32_t i = 0; i < found->GetCount(); ++i) into.Add(static_cast<CLayerPart*>((*found)[i]));
        found->Clear();
        ReleaseTempObjectList(found);
    }

    // The parts whose bounds polygon, at their position, overlaps the trigger part's, at its
    // polygon origin.
    void AddTouching(CLayerPart* trigger, CPartSet& into)
    {
        if (!trigger || !m_pMap) return;
        const CPoly2D* own = trigger->GetBoundsPolygon();
        RECT area;
        if (!own || !trigger->GetScreenRect(area, RectKind::kBounds, nullptr)) return;
        SFloatPoint origin;
        trigger->GetPolygonOrigin(origin);
        CObjectList* found = AcquireTempObjectList();
        m_pMap->FindPartsInArea(*found, area, RectKind::kBounds);
        // The area search gives candidates by rectangle; the polygon test then decides.
        for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
            auto* part = static_cast<CLayerPart*>((*found)[i]);
            const CPoly2D* polygon = part->GetBoundsPolygon();
            if (part == trigger || !polygon) continue;
            SFloatPoint position;
            part->GetPosition(position);
            if (polygon->Intersects({position.x, position.y}, own, {origin.x, origin.y})) into.Add(part);
        }
        found->Clear();
        ReleaseTempObjectList(found);
    }

    // From the part's creator upwards, the first creator that has character statistics; the
    // part itself when none has. A chain of creators that loops ends where it repeats.
    static CLayerPart* FindCasterWithProfile(CLayerPart* part)
    {
        if (!part) return nullptr;
        // The set holds creators already checked. With creators A, B, A the second A fails to
        // insert, the walk ends, and the part itself is returned.
        std::unordered_set<CLayerPart*> visited;
        for (CLayerPart* creator = part->GetSecondaryTarget(); creator && visited.insert(creator).second;
             creator = creator->GetSecondaryTarget())
            if (CAICharacterProfile::GetFromLayerPart(creator)) return creator;
        return part;
    }

    CLayer*       m_pMap;
    std::uint32_t m_nMaxRangeNames;
    // This initializer reads m_nMaxRangeNames, so that member has to stay declared before this
    // one.
    std::uint32_t m_nNamesLeft = m_nMaxRangeNames;
    std::uint32_t m_nDepth = 0;
    bool          m_bCapReported = false;  // the cap is reported once per piece
    bool          m_bDepthReported = false;
};

}  // namespace

void ResolveTargetText(CLayer* map, const char* text, CLayerPart* triggerPart, CLayerPart* instigator,
                       CObjectList& out, std::uint32_t maxRangeNames)
{
    // The list is emptied before the text is checked, so a null or empty text cannot leave old
    // entries behind.
    out.Clear();
    if (!text || !*text) return;
    CPartSet parts;
    CTargetResolver(map, maxRangeNames).ResolveText(text, triggerPart, instigator, parts, true);
    for (CLayerPart* part : parts.Parts()) out.Append(part);
}
