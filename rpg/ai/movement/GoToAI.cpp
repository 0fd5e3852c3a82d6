#include "rpg/ai/movement/GoToAI.h"

#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <vector>

namespace {

// The parts moved by a go-to AI and not yet asked about; entries of parts that went are dropped
// whenever the record grows.
std::vector<SCheckedId<CLayerPart>>& UpdatedParts()
{
    static std::vector<SCheckedId<CLayerPart>> parts;
    return parts;
}

bool SameId(const SCheckedId<CLayerPart>& a, const SCheckedId<CLayerPart>& b)
{
    return a.index == b.index && a.generation == b.generation;
}

}  // namespace

void CGoToAI::NoteUpdated(const CLayerPart& part)
{
    auto&      parts = UpdatedParts();
    const auto id = part.GetCheckedId();
    if (std::any_of(parts.begin(), parts.end(), [&](const auto& entry) { return SameId(entry, id); })) return;
    std::erase_if(parts, [](const auto& entry) { return !CCheckedIdTable<CLayerPart>::GetInstance().Resolve(entry); });
    parts.push_back(id);
}

bool CGoToAI::WasAnyUpdated(const CLayerPart& part)
{
    auto&      parts = UpdatedParts();
    const auto id = part.GetCheckedId();
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const auto& entry) { return SameId(entry, id); });
    if (found == parts.end()) return false;
    parts.erase(found);
    return true;
}
