// Rendering ahead: in a game frame after one that rendered no character frame, one not yet
// rendered frame of a character on screen is rendered, walking and running player characters
// first.

#include "rpg/models/granny/render/RotationSequenceGranny.h"

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/plugins/ModelPluginHooks.h"
#include "rpg/world/sorting/SortList2D.h"

#include <cmath>

namespace {

// The word is searched for in the animation's short name without regard to case; the flag says
// whether the row applies to player characters or to the others.
struct SCandidateRow {
    const char* word;
    bool        player;
};

// Row order is the priority. The search tries a row on all parts before moving to the next, so a
// running player comes before a walking non-player, wherever they stand in the part list.
constexpr SCandidateRow kRows[] = {
    {"walk", true},  {"run", true},        {"walk", false},  {"run", false},       {"attack", true}, {"spellcast", true},
    {"bow", true},   {"attack", false},    {"spellcast", false}, {"bow", false},   {"hit", false},   {"bite", false},
};
constexpr float kStep = 0.2f;

// The class check has to come before the cast. Characters without hit points or without a model
// are passed over.
bool Qualifies(CLayerPart* part, bool player)
{
    if (!part->IsKindOf(CEntityDestructable::GetStaticClassInfo())) return false;
    auto* entity = static_cast<CEntityDestructable*>(part);
    if (entity->GetHitPoints() <= 0.0f || entity->GetModel() == nullptr) return false;
    return ((part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0) == player;
}

}  // namespace

void RenderAheadGrannyFrame()
{
    SGrannyCacheCounters& counters = GetGrannyCacheCounters();
    // Last frame's count is saved before the counters are zeroed, and both happen ahead of the
    // early return, so the counters start afresh even when there is no map.
    counters.renderedLastFrame = counters.rendered;
    counters.rendered = counters.misses = counters.hits = counters.substitutions = 0;
    CLayerHolder* holder = CLayerHolder::GetSession();
    CLayer* map = holder != nullptr ? holder->GetCurrentActiveLayer() : nullptr;
    if (counters.renderedLastFrame != 0 || map == nullptr) return;
    // The local player's view on the map; parts are found by their positions, since a character
    // whose frames were never rendered has no drawn bounds yet.
    RECT view;
    holder->GetViewRect(view);
    holder->GetPlayerViewRect(0, view);
    CObjectList* parts = AcquireTempObjectList();
    map->GetSortList().AreaQuery(*parts, &view, RectKind::kPosition, 0, 0, 0);
    const bool others = GetGrannyCacheSettings().renderAheadForOthers;
    const float now = GetGrannyCacheClock();
    bool done = false;
    for (const SCandidateRow& row : kRows) {
        if (done) break;
        if (!row.player && !others) continue;
        for (std::uint32_t p = 0; p < parts->GetCount() && !done; ++p) {
            auto* part = static_cast<CLayerPart*>((*parts)[p]);
            if (!Qualifies(part, row.player)) continue;
            auto* entity = static_cast<CEntityBase*>(part);
            CModel* model = entity->GetModel();
            for (std::uint32_t s = 0; s < model->GetSequenceCount() && !done; ++s) {
                CRotationSequence* sequence = model->GetSequence(s);
                if (sequence == nullptr || !sequence->IsKindOf(CRotationSequenceGranny::GetStaticClassInfo())) continue;
                auto* granny = static_cast<CRotationSequenceGranny*>(sequence);
                if (granny->GetGrannyAnimation() == nullptr ||
                    granny->GetGrannyAnimation()->GetShortName().FindNoCase(row.word) < 0)
                    continue;
                // FindOrMakeCache and FetchFrame are given no entity, so the entity's plug-in has
                // to be selected before they run.
                SelectEntityModelPlugin(entity);
                CGrannyFrameCache* cache = granny->FindOrMakeCache();
                if (cache == nullptr) continue;
                // A new cache has no entries, and a changed frame count makes the old ones
                // useless; Reset drops any frames they held.
                if (cache->GetEntryCount() != granny->GetFrameCount()) cache->Reset(granny->GetFrameCount());
                // At 30 frames per second this is ceil(6.1) = 7, so frames 0, 7, 14 and so on are
                // tried. The added 0.1 keeps the step at 1 for a rate of 0, without which the loop
                // would not advance.
                const auto step = static_cast<std::uint32_t>(std::ceil(granny->GetFramesPerSecond() * kStep + 0.1f));
                for (std::uint32_t f = 0; f < cache->GetEntryCount(); f += step) {
                    CGrannyFrameCacheEntry* entry = cache->GetEntry(f);
                    ++counters.touchedAhead;
                    if (entry->GetFrame() != nullptr) {
                        // Touching frames that already exist keeps them away from the old end of
                        // the use list, where purging starts.
                        entry->Touch(now);
                        continue;
                    }
                    if (granny->FetchFrame(f, true) != nullptr) ++counters.renderedAhead;
                    entry->Touch(now);
                    // Set even if FetchFrame returned null, which limits the work to one attempt
                    // per game frame.
                    done = true;
                    break;
                }
            }
        }
    }
    parts->Clear();
    ReleaseTempObjectList(parts);
}
