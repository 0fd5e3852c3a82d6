// Resolves arbitrary bytes as a target text on a small map and checks the answer against a
// plain reference model of the grammar (pieces, subjects, "$target(...)", number ranges with
// their cap, the bound on nesting, names). Both find names with the map's loose name comparison.
// Inputs up to 256 bytes: a target text, as the size check below.
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/targets/TargetText.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include "platform/win32/Backend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// The cap on one piece's range names, lowered from the game's so that short texts reach it and
// an input costs a few hundred names at most, not tens of thousands, in both the resolver and
// the model.
constexpr std::uint32_t kFuzzRangeNames = 40;

class CFuzzPart : public CSimpleLayerPart {
    DECLARE_CLASS_INFO(CFuzzPart)
public:
    ~CFuzzPart() override { DestroyOwnFields(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = {0, 0, 4, 4};
        return true;
    }
    bool HitTest(std::int32_t, std::int32_t, int) const override { return false; }
};

IMPLEMENT_CLASS_INFO(CFuzzPart, CSimpleLayerPart, 1.0f)
void CFuzzPart::RegisterProperties(CClassInfo&) {}

// The reference: the grammar written out again, as plainly as possible.
class CModel {
public:
    CModel(const std::vector<CLayerPart*>& parts, CLayerPart* trigger, CLayerPart* instigator)
        : m_parts(parts), m_trigger(trigger), m_instigator(instigator)
    {
    }

    std::vector<CLayerPart*> Resolve(const std::string& text)
    {
        std::vector<CLayerPart*> out;
        Text(text, m_trigger, m_instigator, out, true);
        return out;
    }

private:
    static void Add(std::vector<CLayerPart*>& out, CLayerPart* part)
    {
        if (part && std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
    }

    static bool Special(const std::string& piece, const std::string& name)
    {
        if (piece.empty() || piece.size() > name.size()) return false;
        for (std::size_t i = 0; i < piece.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(piece[i])) != name[i]) return false;
        return true;
    }

    static long long Number(const std::string& text)
    {
        std::size_t i = 0;
        long long sign = 1;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
        long long value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && value <= 3000000000LL)
            value = value * 10 + (text[i++] - '0');
        return std::clamp(sign * value, -2147483648LL, 2147483647LL);
    }

    void Text(const std::string& text, CLayerPart* trigger, CLayerPart* instigator, std::vector<CLayerPart*>& out,
              bool top)
    {
        std::vector<std::string> pieces(1);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != ',') {
                pieces.back() += text[i];
                continue;
            }
            pieces.emplace_back();
            while (i + 1 < text.size() && text[i + 1] == ' ') ++i;
        }
        for (const std::string& piece : pieces) {
            if (top) {
                m_left = kFuzzRangeNames;
                m_capped = false;
            }
            if (!piece.empty()) Piece(piece, trigger, instigator, out);
        }
    }

    void Piece(const std::string& piece, CLayerPart* trigger, CLayerPart* instigator, std::vector<CLayerPart*>& out)
    {
        if (m_depth == kMaxTargetTextDepth) return;  // nested too deeply: names nothing
        ++m_depth;
        NamedPiece(piece, trigger, instigator, out);
        --m_depth;
    }

    void NamedPiece(const std::string& piece, CLayerPart* trigger, CLayerPart* instigator, std::vector<CLayerPart*>& out)
    {
        if (Special(piece, "$touching")) return;  // no part has a polygon
        if (Special(piece, "$trigger")) return Add(out, trigger);
        if (Special(piece, "$instigator")) return Add(out, instigator);
        if (piece.size() >= 9 && strncasecmp(piece.c_str(), "$target(", 8) == 0 && piece.back() == ')') {
            std::vector<CLayerPart*> inner;
            Text(piece.substr(8, piece.size() - 9), trigger, instigator, inner, false);
            for (CLayerPart* part : inner) Add(out, part->GetTarget());
            return;
        }
        const std::size_t hash = piece.find('#');
        if (hash != std::string::npos) return Range(piece, hash, out);
        if (Special(piece, "$caster") || Special(piece, "$instigatorcaster")) return Add(out, instigator);
        if (Special(piece, "$triggercaster")) return Add(out, trigger);
        for (CLayerPart* part : m_parts)
            if (*part->GetName() &&
                StrCompareLoose(part->GetName(), -1, piece.c_str(), static_cast<int>(piece.size())) == 0)
                Add(out, part);
    }

    void Range(const std::string& piece, std::size_t hash, std::vector<CLayerPart*>& out)
    {
        const std::size_t dash = piece.find('-', hash + 1);
        const std::size_t close = dash == std::string::npos ? dash : piece.find('#', dash + 1);
        if (close == std::string::npos) return;
        const long long from = Number(piece.substr(hash + 1, dash - hash - 1));
        const long long to = Number(piece.substr(dash + 1, close - dash - 1));
        if (from == to) return;
        // Names that cannot be special or ranges again are looked up without counting a level.
        const bool plain = piece[0] != '$' && piece.find('#', close + 1) == std::string::npos;
        for (long long n = from;; n += from < to ? 1 : -1) {
            if (m_left == 0) {
                m_capped = true;
                return;
            }
            --m_left;
            const std::string name = piece.substr(0, hash) + std::to_string(n) + piece.substr(close + 1);
            if (plain)
                NamedPiece(name, nullptr, nullptr, out);
            else
                Piece(name, nullptr, nullptr, out);
            if (n == to) return;
        }
    }

    std::vector<CLayerPart*> m_parts;
    CLayerPart*              m_trigger;
    CLayerPart*              m_instigator;
    std::uint32_t            m_left = kFuzzRangeNames;
    std::uint32_t            m_depth = 0;
    bool                     m_capped = false;
};

// The small map the texts are resolved on, made once: resolving reads it and changes nothing,
// so every input meets the same map.
struct SFixture {
    CLayer                   map;
    std::vector<CLayerPart*> parts;
    CLayerPart*              trigger = nullptr;
    CLayerPart*              instigator = nullptr;
};
SFixture* g_pFixture = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    g_pFixture = new SFixture;
    g_pFixture->map.SetSize(64, 64);
    for (const char* name : {"A", "a1", "B 2", "Guard1", "Guard2", "1", "$x", "", "g\t 3 ", " b  4"}) {
        auto* part = new CFuzzPart;
        part->ResetToDefaults();
        part->SetName(name);
        g_pFixture->map.AddLayerPart(part);
        g_pFixture->parts.push_back(part);
    }
    g_pFixture->parts[0]->SetTarget(g_pFixture->parts[3]);
    g_pFixture->trigger = g_pFixture->parts[0];
    g_pFixture->instigator = g_pFixture->parts[2];
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 256) return 0;  // long texts only repeat what short ones find, more slowly
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string terminated = text.substr(0, text.find('\0'));

    SFixture& f = *g_pFixture;
    CObjectList found;
    ResolveTargetText(&f.map, terminated.c_str(), f.trigger, f.instigator, found, kFuzzRangeNames);
    std::vector<CLayerPart*> resolved;
    for (std::uint32_t i = 0; i < found.GetCount(); ++i) resolved.push_back(static_cast<CLayerPart*>(found[i]));
    if (resolved != CModel(f.parts, f.trigger, f.instigator).Resolve(terminated)) std::abort();
    return 0;
}
