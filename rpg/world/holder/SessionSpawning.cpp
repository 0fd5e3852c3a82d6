// Placing characters and other parts at the spawn points of a map.
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/script/parts/SpawnPointAI.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/TeamInfo.h"
#include "rpg/world/parts/InternalRelocateCompanionHolder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Reserved spawn name for the map's zero position. MovePartToSpawnPoint compares the whole string,
// so a name such as "$5,5" is looked up like any other.
constexpr char kMapOrigin[] = "$0,0";
// Draws of spawn points per candidate before the search gives up on finding a free one.
constexpr std::size_t kDrawsPerCandidate = 64;

// Whether a part of the map (a walking character first) keeps the part from standing where it
// is now.
bool IsSpawnBlocked(CLayer& map, CLayerPart& part)
{
    // Walking characters let each other through when they move, but one standing on a spawn
    // point occupies it.
    CLineCollisionQuery query;
    query.SetSolidCharacters();
    return map.FindBlockingPartAtMapPosition(part, query, CEntityWalking::GetStaticClassInfo(),
                                             LayerPartFlags::kActive | LayerPartFlags::kCollideable,
                                             LayerPartFlags::kTemporarilyExcluded) != nullptr;
}

// The spawn name of a character from its team entry.
CStr TeamSpawnName(const CLayer& map, std::int32_t owningPlayer, bool placedBefore, bool randomly)
{
    const CLayerSaveData& data = map.GetSaveData();
    const std::uint32_t count = data.GetTeamCount();
    // Without teams the name is empty, which MovePartToSpawnPoint answers with a warning, leaving
    // the part where it is.
    if (count == 0) return CStr();
    std::uint32_t index = owningPlayer < 0 ? 0u : static_cast<std::uint32_t>(owningPlayer);
    if (randomly) index = g_SecondRandom.Random(count);
    // Players beyond the last team share its entry: with 4 teams, player 6 gets index 3. A
    // negative owner has already become 0.
    if (index >= count) index = count - 1;
    const CTeamInfo& team = *data.GetTeam(index);
    // The respawn point counts only from the second placement on, and a team without one uses its
    // ordinary spawn point again.
    if (placedBefore && !team.m_RespawnPointName.IsEmpty()) return team.m_RespawnPointName;
    return team.m_SpawnPointName;
}

// A null spawn point stands for the map's origin, and a null offset for no shift. A point at (100,
// 50) with offset (10, -5) gives (110, 45).
SFloatPoint SpawnPosition(const CLayerPart* spawnPoint, const SFloatPair* offset)
{
    SFloatPoint position{0.0f, 0.0f};
    if (spawnPoint) spawnPoint->GetMapPosition(position);
    if (offset) {
        position.x += offset->first;
        position.y += offset->second;
    }
    return position;
}

}  // namespace

void CLayerHolder::PlaceCharacterAtSpawnPoint(CLayerPart* character, CLayer* map, const char* spawnName,
                                              const SFloatPair* offset)
{
    if (!character || !map) return;
    // The position in m_Characters doubles as the player index. A character outside the list gets
    // a negative index, has no record and so counts as never placed before.
    const std::int32_t player = m_Characters.IndexOf(character);
    bool placedBefore = false;
    if (CNetPlayerInfo* record = player >= 0 ? GetPlayer(static_cast<std::uint32_t>(player)) : nullptr) {
        // Read the old value before setting the flag, or the first placement would already pick
        // the respawn point.
        placedBefore = record->m_bPlacedBefore;
        record->m_bPlacedBefore = true;
    }
    CStr name(spawnName ? spawnName : "");
    // A name given by the caller wins; the team entry is consulted only when it is null or empty.
    if (name.IsEmpty())
        name = TeamSpawnName(*map, character->GetOwningPlayer(), placedBefore, UsesRandomSpawnPoints());
    MovePartToSpawnPoint(character, map, name.GetCString(), offset);
    if (auto* holder = static_cast<CInternalRelocateCompanionHolder*>(
            character->FindAI(CInternalRelocateCompanionHolder::GetStaticClassInfo(), false))) {
        // Each companion is taken off the holder as it is handled, so the loop ends when the
        // holder is empty. They use the same spawn name and offset as the character, but each
        // makes its own search for a free point.
        while (CLayerPart* companion = holder->TakeLastCompanion()) {
            if (!AsAnimatedEntity(companion)) continue;
            map->AddLayerPart(companion);
            MovePartToSpawnPoint(companion, map, name.GetCString(), offset);
            // Must follow the move, so that the remembered home is the new place and not the one
            // it had before.
            if (CEntityCharacter* follower = AsCharacter(companion)) follower->RememberHomePosition();
            companion->OnEnteredMap(map);
            // Activated last, once the companion has its position and has been told of its map.
            companion->AddFlags(LayerPartFlags::kActive);
        }
        holder->SetRelocated(true);
    }
    SFloatPoint position;
    // Read back from the character, not computed from the spawn point, because the choice is made
    // inside MovePartToSpawnPoint. If that gave up with a warning, the view goes to where the
    // character already stood.
    character->GetMapPosition(position);
    MoveViewTo(position.x, position.y, 0, player);
}

void CLayerHolder::PlaceCharactersAtSpawnPoints(const std::vector<CLayerPart*>& characters,
                                                const std::vector<CStr>& spawnNames,
                                                const std::vector<SFloatPair>& offsets,
                                                const std::vector<CLayer*>& maps)
{
    // The lists are parallel, and the shortest one sets the limit: 4 characters with 3 names place
    // the first 3. An empty name still falls back to the team's spawn point.
    const std::size_t count = std::min({characters.size(), spawnNames.size(), offsets.size(), maps.size()});
    for (std::size_t i = 0; i < count; ++i)
        if (AsCharacter(characters[i]))
            PlaceCharacterAtSpawnPoint(characters[i], maps[i], spawnNames[i].GetCString(), &offsets[i]);
}

void CLayerHolder::MovePartToSpawnPoint(CLayerPart* part, CLayer* map, const char* spawnName, const SFloatPair* offset)
{
    if (!part || !map) return;
    if (!spawnName || !*spawnName) {
        ReportWarning("ERROR! Tried to move an entity but did not specify the name of a spawn point.  It could be a "
                      "bad relocate command or a map with no default spawn point");
        return;
    }
    if (std::strcmp(spawnName, kMapOrigin) == 0) {
        PlacePartAtSpawnPoint(part, map, nullptr, offset);
        return;
    }
    CObjectList found;
    map->GetSortList().NameQuery(found, spawnName, 0, 0, 0);
    std::vector<CLayerPart*> candidates;
    // A part that bears the spawn point's name ("Player1") is never its own spawn point.
    for (std::uint32_t i = 0; i < found.GetCount(); ++i)
        if (found[i] != part) candidates.push_back(static_cast<CLayerPart*>(found[i]));
    found.Clear();
    if (candidates.empty()) {
        ReportWarning("Could not find specified spawn point entity");
        ReportWarning(spawnName);
        return;
    }
    // Random draws until a free one comes up; a blocked one may be drawn again. The draws are
    // bounded so that an unlucky generator cannot hold the game.
    std::vector<bool> blocked(candidates.size(), false);
    // Counts different candidates found blocked, not draws, with the flags above keeping a repeat
    // from counting twice. With 3 candidates the search ends once all 3 are marked, or after 64 *
    // 3 = 192 draws.
    std::size_t blockedCount = 0;
    const auto last = static_cast<std::int32_t>(candidates.size() - 1);
    CLayerPart* chosen = nullptr;
    for (std::size_t draws = 0; !chosen && blockedCount < candidates.size() &&
                                draws < kDrawsPerCandidate * candidates.size();
         ++draws) {
        const auto at = static_cast<std::size_t>(g_SecondRandom.RandomRange(0, last));
        const SFloatPoint trial = SpawnPosition(candidates[at], offset);
        // The part is really moved for each trial, since IsSpawnBlocked tests it where it stands.
        // PlacePartAtSpawnPoint sets the final position afterwards.
        part->SetMapPositionXY(trial.x, trial.y);
        if (!IsSpawnBlocked(*map, *part))
            chosen = candidates[at];
        else if (!blocked[at]) {
            blocked[at] = true;
            ++blockedCount;
        }
    }
    // With no free point found, any candidate is taken, so the part is still placed, possibly
    // overlapping another, instead of staying at the last trial position.
    if (!chosen) chosen = candidates[static_cast<std::size_t>(g_SecondRandom.RandomRange(0, last))];
    PlacePartAtSpawnPoint(part, map, chosen, offset);
}

void CLayerHolder::MovePartToSpawnPointOnOwnMap(CLayerPart* part, const char* spawnName, const SFloatPair* offset)
{
    // The test must come first because the part is asked for its map. A part without a map is
    // turned away by MovePartToSpawnPoint.
    if (part) MovePartToSpawnPoint(part, part->GetMap(), spawnName, offset);
}

void CLayerHolder::PlacePartAtSpawnPoint(CLayerPart* part, CLayer*, CLayerPart* spawnPoint, const SFloatPair* offset)
{
    if (!part) return;
    const SFloatPoint position = SpawnPosition(spawnPoint, offset);
    // The position is set before Spawn runs, so the spawn point's AI finds the part already in
    // place. At the map origin there is no spawn point and hence no such call.
    part->SetMapPositionXY(position.x, position.y);
    if (auto* arrival = spawnPoint ? static_cast<CSpawnPointAI*>(
                                         spawnPoint->FindAI(CSpawnPointAI::GetStaticClassInfo(), false))
                                   : nullptr)
        arrival->Spawn(spawnPoint, part, true);
}

// Accepts every position and leaves it unchanged.
bool CLayerHolder::AdjustSpawnPosition(CLayerPart*, SFloatPair&) { return true; }
