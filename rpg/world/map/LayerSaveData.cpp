/*
 * Holds what a map consists of (size, part tree, terrain, teams, sounds, actions, settings), reads
 * and writes it as text or binary, and steps it each update. Registered properties cover the plain
 * fields, while the tree and terrain are written and read by the custom hooks beside them. Grid
 * and terrain are built from the width and height, so the size has to be known before parts are
 * read in. OnLoaded fills in whatever the file did not supply. Once loaded, Update activates the
 * parts a single time, then gathers the parts near monitors and active areas, updates them and
 * runs the action queue.
 */
#include "rpg/world/map/LayerSaveData.h"

#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/sound/music/MusicMixerData.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/script/Action.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerCustomSaveData.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/map/TeamInfo.h"
#include "rpg/world/map/sounds/AmbientSound.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/sorting/SortList2D.h"
#include "rpg/world/travel/PointOfInterest.h"
#include "rpg/world/travel/PointOfInterest.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS_INFO(CLayerSaveData, CObject, 7.0f)

namespace {

// Declared ahead because RegisterProperties hands out their addresses, while the bodies follow
// further down.
void SetWidth(CObject& object, std::int32_t value);
void SetHeight(CObject& object, std::int32_t value);

void SetSuggestedPlayers(CObject& object, std::int32_t value);
void SetMaxPlayers(CObject& object, std::int32_t value);

// Automap clipping: 0 (unclipped) or 1 .. 99999.
std::int32_t ClampClip(std::int32_t value) { return value == 0 ? 0 : std::clamp(value, 1, 99999); }

// A setter receives only the object and the value, so each side of the clipping needs its own
// instance to know which element to write. A negative value such as -5 ends up as 1, not as the
// unclipped 0.
template <int Index>
void SetClip(CObject& object, std::int32_t value)
{
    static_cast<CLayerSaveData&>(object).m_AutoMapClip[Index] = ClampClip(value);
}

}  // namespace

// The numbers and texts given here are the registered defaults, and the names are what a map's
// text is matched against; renaming one cuts off the maps that use the old name.
void CLayerSaveData::RegisterProperties(CClassInfo& info)
{
    using C = CLayerSaveData;
    info.SetReportUnknownProperties(true);
    // These names have no field here any more; listing them keeps maps that still carry them from
    // being reported for unknown properties.
    for (const char* obsolete : {"Environment Type", "Rolloff", "Environment Size"}) info.AddIgnoredPropertyName(obsolete);
    // Of the pointers registered through this helper only "Music Mix" names a default class. The
    // others pass null, so code that uses them has to expect an empty field, or go through a
    // getter that makes the object on demand.
    auto owned = [&](const char* name, std::uint32_t offset, std::uint32_t key, CClassInfo* required,
                     CClassInfo* defaultClass) {
        auto* property = new CObjectPointerProperty(name, offset, sizeof(CObject*), key, required, defaultClass, nullptr);
        property->SetBlockForm(true);
        info.AddProperty(property);
    };
    owned("Custom Map Properties", MemberOffset(&C::m_pCustom), 1, CLayerCustomSaveData::GetStaticClassInfo(), nullptr);
    owned("Music Mix", MemberOffset(&C::m_pMusicMix), 1, CMusicMixerData::GetStaticClassInfo(),
          CMusicMixerData::GetStaticClassInfo());
    info.AddProperty(new CIntProperty("Width", MemberOffset(&C::m_nWidth), 4, 1, kDefaultSize, &SetWidth, 0, 0));
    info.AddProperty(new CIntProperty("Height", MemberOffset(&C::m_nHeight), 4, 1, kDefaultSize, &SetHeight, 0, 0));
    info.AddProperty(new CEmbeddedObjectProperty("Action Queue", MemberOffset(&C::m_ActionQueue), sizeof(CActionQueue), 0,
                                                 CActionQueue::GetStaticClassInfo()));
    info.AddProperty(new CIntProperty("Game Type/Suggested Num Players", MemberOffset(&C::m_nSuggestedPlayers), 4, 1,
                                      5, &SetSuggestedPlayers, 0, 0));
    info.AddProperty(
        new CIntProperty("Game Type/Max Players", MemberOffset(&C::m_nMaxPlayers), 4, 1, 0, &SetMaxPlayers, 0, 0));
    auto* defaultGame = new CVirtualArrayItemProperty("Game Type/Default Game Type", MemberOffset(&C::m_nDefaultGameType),
                                                      4, 1, &GetGameTypeTable(), "QuestMode", nullptr);
    defaultGame->SetTolerant(true);
    info.AddProperty(defaultGame);
    info.AddProperty(new CFlagsProperty("Game Type/Allowable Games", MemberOffset(&C::m_nAllowableGames), 4, 1,
                                        &GetGameTypeTable(), "$All", nullptr));
    // The flag belongs to the map's own data: when it is loaded as true, Update does not run Begin
    // again, and parts that were activated before the save are not activated twice.
    info.AddProperty(new CBoolProperty("Has Begin Been Called", MemberOffset(&C::m_bHasBegun), 1, 0, false, nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Map Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    owned("First Fire Action", MemberOffset(&C::m_pFirstFireAction), 1, CAction::GetStaticClassInfo(), nullptr);
    owned("First Load Action", MemberOffset(&C::m_pFirstLoadAction), 1, CAction::GetStaticClassInfo(), nullptr);
    info.AddProperty(new CFloatPointProperty("View Position", MemberOffset(&C::m_ViewPosition), 8, 0, nullptr, nullptr));
    info.AddProperty(new CIntPairProperty("Int View Position", MemberOffset(&C::m_IntViewPosition), 8, 0, nullptr,
                                          nullptr));
    info.AddProperty(new CStringProperty("Partial File Name", MemberOffset(&C::m_PartialFileName), sizeof(CStr), 1, "",
                                         nullptr));
    // This property and AppendPooled work on the same count, capacity and pointer. A change to how
    // either one stores the array has to be matched in the other; the same goes for the ambient
    // sounds below.
    auto* teams = new CArrayProperty(
        "Team/Team Info", MemberOffset(&C::m_nTeams), 16, MemberOffset(&C::m_nTeamCapacity), MemberOffset(&C::m_ppTeams),
        MemberOffset(&C::m_ppTeams), true,
        new CObjectPointerProperty("Team Info", 0, sizeof(CObject*), 1, CTeamInfo::GetStaticClassInfo(), nullptr,
                                   nullptr),
        1, nullptr);
    teams->SetSecondaryName("m_TeamInfoList");
    info.AddProperty(teams);
    auto* sounds = new CArrayProperty(
        "Ambient Sounds", MemberOffset(&C::m_nAmbientSounds), 16, MemberOffset(&C::m_nAmbientSoundCapacity),
        MemberOffset(&C::m_ppAmbientSounds), MemberOffset(&C::m_ppAmbientSounds), true,
        new CObjectPointerProperty("Ambient Sound", 0, sizeof(CObject*), 0, CAmbientSound::GetStaticClassInfo(),
                                   nullptr, nullptr),
        0, nullptr);
    sounds->SetSecondaryName("m_AmbientSoundList");
    info.AddProperty(sounds);
    info.AddProperty(new CFloatProperty("Shake Time", MemberOffset(&C::m_fShakeTime), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CFloatProperty("Max Shake Time", MemberOffset(&C::m_fMaxShakeTime), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CAliasProperty("Pixels To Shake", MemberOffset(&C::m_PixelsToShake), sizeof(CLengthEnvelope),
                                        1, CLengthEnvelope::GetStaticClassInfo(), "Start Value"));
    info.AddProperty(
        new CFloatPointProperty("Last Shake Delta", MemberOffset(&C::m_LastShakeDelta), 8, 1, nullptr, nullptr));
    owned("Active Paths", MemberOffset(&C::m_pActivePaths), 0, CPathPointListListCache::GetStaticClassInfo(), nullptr);
    owned("Path Data", MemberOffset(&C::m_pPathData), 0, CWayPointMap::GetStaticClassInfo(), nullptr);
    info.AddProperty(new CEmbeddedObjectProperty("Monitor", MemberOffset(&C::m_Monitors), sizeof(CUpdateMonitorList), 1,
                                                 CUpdateMonitorList::GetStaticClassInfo()));
    info.AddProperty(
        new CBoolProperty("AutoMap/Disable AutoMap", MemberOffset(&C::m_bDisableAutoMap), 1, 1, false, nullptr));
    // The four sides are consecutive 4-byte elements, so each byte offset must agree with its
    // setter's index: clip + 8 is element 2, the right side, and goes with SetClip<2>.
    const std::uint32_t clip = MemberOffset(&C::m_AutoMapClip);
    info.AddProperty(new CIntProperty("AutoMap/Left AutoMap Clipping", "pixels", clip, 4, 1, 0, &SetClip<0>, 0, 0));
    info.AddProperty(new CIntProperty("AutoMap/Top AutoMap Clipping", "pixels", clip + 4, 4, 1, 0, &SetClip<1>, 0, 0));
    info.AddProperty(new CIntProperty("AutoMap/Right AutoMap Clipping", "pixels", clip + 8, 4, 1, 0, &SetClip<2>, 0, 0));
    info.AddProperty(
        new CIntProperty("AutoMap/Bottom AutoMap Clipping", "pixels", clip + 12, 4, 1, 0, &SetClip<3>, 0, 0));
    // Begin sets these four back to zero, so values loaded with a map that has not begun last only
    // until its first update.
    info.AddProperty(new CFloatProperty("Debug/AutoMap X Offset", MemberOffset(&C::m_fAutoMapXOffset), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap X Scale", MemberOffset(&C::m_fAutoMapXScale), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap Y Offset", MemberOffset(&C::m_fAutoMapYOffset), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Debug/AutoMap Y Scale", MemberOffset(&C::m_fAutoMapYScale), 4, 1, 0.0f,
                                        nullptr, 0.0f, 0.0f));
    // The limit and the current count are both registered, so the number of roamers already
    // admitted is part of the map's data along with the limit.
    info.AddProperty(new CIntProperty("SkeletonAI/Max Allowed To Roam Anywhere", "num of LayerParts",
                                      MemberOffset(&C::m_nMaxRoamers), 4, 1, 1, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("SkeletonAI/Allowed To Roam Anywhere", "num of LayerParts",
                                      MemberOffset(&C::m_nRoamers), 4, 1, 0, nullptr, 0, 0));
    AddPointOfInterestAffiliationProperty(info);
}

namespace {

// Only the numbers change here. Width and height arrive one at a time, and rebuilding the grid for
// each would make one of a half-set size; ReadCustomProperties or OnLoaded builds it once both are
// in.
void SetWidth(CObject& object, std::int32_t value)
{
    auto& data = static_cast<CLayerSaveData&>(object);
    data.SetSize(CLayerSaveData::RoundMapSize(value), data.GetHeight());
}

void SetHeight(CObject& object, std::int32_t value)
{
    auto& data = static_cast<CLayerSaveData&>(object);
    data.SetSize(data.GetWidth(), CLayerSaveData::RoundMapSize(value));
}

void SetSuggestedPlayers(CObject& object, std::int32_t value)
{
    static_cast<CLayerSaveData&>(object).m_nSuggestedPlayers = std::clamp(value, 2, 4);
}

// 0 is kept as a value of its own; anything else is forced into 2 .. 4, so 1 becomes 2 and 9
// becomes 4.
void SetMaxPlayers(CObject& object, std::int32_t value)
{
    static_cast<CLayerSaveData&>(object).m_nMaxPlayers = value == 0 ? 0 : std::clamp(value, 2, 4);
}

}  // namespace

// Rounds up to the next multiple of 64: 1 and 64 both give 64, 65 gives 128, as far as kMaxSize
// allows, and negative values give 0. The sum is done in 64 bits because adding 63 to a value near
// the top of the 32-bit range would overflow.
std::int32_t CLayerSaveData::RoundMapSize(std::int32_t value)
{
    const std::int64_t rounded = (static_cast<std::int64_t>(value) + 63) / 64 * 64;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, 0, kMaxSize));
}

// The tree and the terrain are made once and then rebuilt in place by every load, reset and resize
// here, so the objects themselves stay the same until the destructor.
CLayerSaveData::CLayerSaveData() : m_pTree(new CSortList2D), m_pTerrain(new CPlasmaTileMap)
{
    RemakeGrid();
    SizeTerrain();
}

// The queue goes first: its items let go of the parts they wait for.
CLayerSaveData::~CLayerSaveData()
{
    m_ActionQueue.ResetToDefaults();
    // The parts go first: their AIs give back what they hold of the map (the walkers' paths in
    // "Active Paths", update requests) while it is still there.
    delete m_pTree;
    // Whatever runs while the remaining fields are destroyed finds a null tree instead of a
    // pointer to freed memory.
    m_pTree = nullptr;
    DestroyOwnFields();
    // The frame and the terrain, like the tree, are not registered properties, so they are deleted
    // by hand.
    delete m_pAutoMapFrame;
    delete m_pTerrain;
}

// Needed before the first Update: a monitored part is skipped unless its map equals m_pOwner. The
// tree, the terrain and the queue each keep their own link to the map, so all of them have to be
// told together.
void CLayerSaveData::SetOwner(CLayer* map)
{
    m_pOwner = map;
    m_pTree->SetMap(map);
    m_pTerrain->SetMap(map);
    m_ActionQueue.SetMap(map);
}

// Makes the object on first use and keeps it in the field, so the caller gets a pointer it must
// not delete. ResetToDefaults follows the constructor to give the new object its registered
// defaults.
CWayPointMap* CLayerSaveData::GetPathData()
{
    if (!m_pPathData) {
        m_pPathData = new CWayPointMap;
        m_pPathData->ResetToDefaults();
    }
    return m_pPathData;
}

CPathPointListListCache* CLayerSaveData::GetActivePaths()
{
    if (!m_pActivePaths) {
        m_pActivePaths = new CPathPointListListCache;
        m_pActivePaths->ResetToDefaults();
    }
    return m_pActivePaths;
}

// Ownership passes to the caller. The field is emptied, so a second call returns null and the
// destructor no longer has the action to free.
CAction* CLayerSaveData::TakeFirstLoadAction()
{
    CAction* action = m_pFirstLoadAction;
    m_pFirstLoadAction = nullptr;
    return action;
}

// Records the size without touching grid or terrain; until RemakeGrid and SizeTerrain run, those
// still have the old one.
void CLayerSaveData::SetSize(std::int32_t width, std::int32_t height)
{
    m_nWidth = width;
    m_nHeight = height;
}

// A size out of range is refused before anything changes. An accepted one is used as given,
// without the rounding to 64 that the property setters apply, and RemakeGrid clears the tree, so
// the parts in it are not carried over.
bool CLayerSaveData::Resize(std::int32_t width, std::int32_t height)
{
    if (width < 0 || height < 0 || width > CSortList2D::kMaxMapSize || height > CSortList2D::kMaxMapSize) return false;
    SetSize(width, height);
    RemakeGrid();
    SizeTerrain();
    return true;
}

void CLayerSaveData::RemakeGrid()
{
    // Sizes set by code (the default 4097 among them) stay as they are when they fit the grid.
    m_nWidth = std::clamp(m_nWidth, 0, CSortList2D::kMaxMapSize);
    m_nHeight = std::clamp(m_nHeight, 0, CSortList2D::kMaxMapSize);
    // The tree is emptied before it gets its new size, which is why this must run before parts are
    // read and never after.
    m_pTree->Clear();
    m_pTree->Init(m_nWidth, m_nHeight);
}

// The clamp is repeated because this also runs without RemakeGrid before it, and the casts below
// need values that are not negative: -1 would turn into a width of 4294967295.
void CLayerSaveData::SizeTerrain()
{
    m_nWidth = std::clamp(m_nWidth, 0, CSortList2D::kMaxMapSize);
    m_nHeight = std::clamp(m_nHeight, 0, CSortList2D::kMaxMapSize);
    m_pTerrain->SetSize(static_cast<std::uint32_t>(m_nWidth), static_cast<std::uint32_t>(m_nHeight));
}

// Order matters. Monitors and queued actions refer to parts, so they are emptied while the tree
// still holds them. The base class then restores the registered defaults, width and height among
// them, and only after that can the grid and the terrain be built to the right size.
void CLayerSaveData::ResetToDefaults()
{
    m_Monitors.RemoveAll();
    m_ActionQueue.ResetToDefaults();
    m_pTree->Clear();
    CObject::ResetToDefaults();
    // Cleared so that OnLoaded builds a grid if the next load brings no tree.
    m_bTreeLoaded = false;
    m_pTerrain->ResetToDefaults();
    RemakeGrid();
    SizeTerrain();
}

// Used as the mask of required flags by both Begin and Update. On a network client it asks for a
// second flag, so active parts lacking kUpdatesOnClient are neither activated nor updated there.
std::uint32_t CLayerSaveData::GetUpdateMask() const
{
    return CLayerHolder::IsNetworkClient() ? LayerPartFlags::kActive | LayerPartFlags::kUpdatesOnClient
                                           : LayerPartFlags::kActive;
}

void CLayerSaveData::Begin()
{
    CObjectList* parts = AcquireTempObjectList();
    // No rectangle is passed, so the flag mask is the only thing that narrows this query.
    m_pTree->AreaQuery(*parts, nullptr, RectKind::kSorting, GetUpdateMask(), 0, 0);
    for (std::uint32_t i = 0; i < parts->GetCount(); ++i) static_cast<CLayerPart*>((*parts)[i])->Activate();
    parts->Clear();
    ReleaseTempObjectList(parts);
    m_fAutoMapXOffset = m_fAutoMapXScale = m_fAutoMapYOffset = m_fAutoMapYScale = 0.0f;
}

// Adds to the given list the parts due for an update: those around each monitor first, then those
// in the active areas. They are gathered in a temporary list and copied over without repeats, so a
// part covered by two monitors and an active area is still updated once.
void CLayerSaveData::CollectPartsToUpdate(CObjectList& parts, const std::vector<RECT>& activeRects,
                                          std::uint32_t mask)
{
    // Each area query skips the parts the list holds already; parts added alone may come twice.
    CObjectList* found = AcquireTempObjectList();
    found->Clear();  // a list handed back may still hold its last parts
    for (std::uint32_t i = 0; i < m_Monitors.GetCount(); ++i) {
        const CUpdateMonitorInfo* entry = m_Monitors.GetAt(i);
        CLayerPart* part = entry ? entry->m_pPart : nullptr;
        // An entry whose part went to another map without this map hearing of it updates nothing here.
        if (!part || part->GetMap() != m_pOwner || !PassesFlagMasks(part->GetFlags(), mask, 0, 0, false)) continue;
        // A monitor with either half size 0 has no area and stands for its own part only.
        if (entry->m_nHalfWidth == 0 || entry->m_nHalfHeight == 0) {
            found->Append(part);
            continue;
        }
        const std::int32_t x = part->GetXInt(), y = part->GetYInt();
        // The + 1 makes room for the centre pixel, the right and bottom edges lying outside the
        // rectangle: a part at x 100 with half width 10 covers 90 up to but not including 111,
        // which is 21 pixels.
        const RECT around{x - entry->m_nHalfWidth, y - entry->m_nHalfHeight, x + 1 + entry->m_nHalfWidth,
                          y + 1 + entry->m_nHalfHeight};
        m_pTree->CollectInArea(*found, &around, RectKind::kSorting, mask, 0, 0, false);
    }
    for (const RECT& rect : activeRects) m_pTree->CollectInArea(*found, &rect, RectKind::kSorting, mask, 0, 0, false);
    // A stamp newer than every query's keeps the first of each part, in order.
    CSortList2D::NewWalkStamp(&parts);
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) parts.AddOnce((*found)[i]);
    found->Clear();
    ReleaseTempObjectList(found);
}

void CLayerSaveData::Update(const std::vector<RECT>& activeRects, float seconds)
{
    if (!m_bHasBegun) {
        Begin();
        m_bHasBegun = true;
    }
    CObjectList* parts = AcquireTempObjectList();
    parts->Clear();  // a list handed back may still hold its last parts
    // The list is complete before any part is updated, so parts that add or drop monitors during
    // their update do not disturb the loop over the monitors.
    CollectPartsToUpdate(*parts, activeRects, GetUpdateMask());
    m_pTree->UpdateParts(*parts, seconds);
    parts->Clear();
    ReleaseTempObjectList(parts);
    // The queue runs after the parts, so its actions see the parts as this step has left them.
    m_ActionQueue.Update(seconds);
}

// A part that is monitored already keeps its first half sizes; the new ones are not applied.
std::uint32_t CLayerSaveData::AddMonitor(CLayerPart* part, std::int32_t halfWidth, std::int32_t halfHeight)
{
    const std::int32_t index = m_Monitors.IndexOf(part);
    if (index >= 0) return static_cast<std::uint32_t>(index);
    m_Monitors.Add(part, halfWidth, halfHeight);
    return m_Monitors.GetCount();
}

namespace {

// Appends to an array in pooled storage, growing it by a fifth (at least one slot) when full.
template <class T>
void AppendPooled(T**& items, std::uint32_t& count, std::uint32_t& capacity, T* item)
{
    if (count == capacity) {
        // The fifth only counts from a capacity of 10 on, where 10 grows to 12; below that integer
        // division adds one slot at most, and the + 1 is what gets an empty array from 0 to 1.
        const std::uint32_t grown = std::max(capacity + 1, capacity * 6 / 5);
        auto* larger = static_cast<T**>(PooledAlloc(grown * sizeof(T*)));
        if (count) std::memcpy(larger, items, count * sizeof(T*));
        if (items) {
            // The reference table is told before the block goes back to the pool, while the
            // address still belongs to this array.
            CReferenceTable::ForgetBlock(items, capacity * sizeof(T*));
            PooledFree(items, capacity * sizeof(T*));
        }
        items = larger;
        capacity = grown;
    }
    items[count++] = item;
}

}  // namespace

void CLayerSaveData::AddTeam(CTeamInfo* team) { AppendPooled(m_ppTeams, m_nTeams, m_nTeamCapacity, team); }

// The returned index stays good for as long as the sound is in the array, because entries never
// move to another index. With sounds at 0, 1 and 2, taking 1 leaves a gap; the next sound added
// gets 1 and the one after it gets 3.
std::uint32_t CLayerSaveData::AddAmbientSound(CAmbientSound* sound)
{
    for (std::uint32_t i = 0; i < m_nAmbientSounds; ++i)
        if (!m_ppAmbientSounds[i]) {
            m_ppAmbientSounds[i] = sound;
            return i;
        }
    AppendPooled(m_ppAmbientSounds, m_nAmbientSounds, m_nAmbientSoundCapacity, sound);
    return m_nAmbientSounds - 1;
}

// Hands the sound to the caller and leaves a null slot, so the count does not shrink and loops
// over the array must expect null. An index out of range gives null, just like an empty slot.
CAmbientSound* CLayerSaveData::TakeAmbientSound(std::uint32_t index)
{
    if (index >= m_nAmbientSounds) return nullptr;
    CAmbientSound* sound = m_ppAmbientSounds[index];
    m_ppAmbientSounds[index] = nullptr;
    return sound;
}

// Admits a roamer while the count is below the limit: with the default limit of 1 the first call
// succeeds and the next fails until the count goes down. TakeRoamPermit draws on the same count.
bool CLayerSaveData::TryAddRoamer()
{
    if (m_nRoamers >= m_nMaxRoamers) return false;
    ++m_nRoamers;
    return true;
}

void CLayerSaveData::RemoveRoamer() { --m_nRoamers; }

void CLayerSaveData::ResolveReferences()
{
    CObject::ResolveReferences();
    // The terrain and the tree are no registered properties, so they are resolved by explicit
    // calls. The tree has to be done before foreign paths are dropped, since that step looks at
    // what its walkers refer to.
    m_pTerrain->ResolveReferences();
    m_pTree->ResolveReferences();
    // A walker's path read from a save may name another map's point list, which that map frees:
    // only this map's own lists are kept.
    DropForeignPaths(*m_pTree, m_pActivePaths);
}

// These names must stay equal to the ones ReadCustomProperties compares with.
void CLayerSaveData::WriteCustomProperties(CFileStream& stream) const
{
    stream.WriteText("Tree List=");
    m_pTree->WriteText(stream, true);
    stream.WriteText("Plasma Ground=");
    m_pTerrain->WriteText(stream, true);
}

void CLayerSaveData::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Default Spawn Point") == 0) {  // the old form of a team entry
        auto* team = new CTeamInfo;
        team->ResetToDefaults();
        team->m_SpawnPointName = value;
        AddTeam(team);
        return;
    }
    const bool isTree = std::strcmp(name, "Tree List") == 0;
    const bool isGround = std::strcmp(name, "Plasma Ground") == 0;
    if (isTree || isGround) {
        CObject& target = isTree ? static_cast<CObject&>(*m_pTree) : static_cast<CObject&>(*m_pTerrain);
        // Without a stream there is no block to read the object from.
        if (!stream) return;
        // The value names the class of the object that was written. When it differs, the block is
        // skipped as a whole so that reading goes on at the next property; a tree skipped this way
        // leaves m_bTreeLoaded false, and OnLoaded then makes the grid.
        if (std::strcmp(value, target.GetClassInfo()->GetName()) != 0) {
            SkipObjectBlock(*stream);
            return;
        }
        if (isTree) {
            // Set so that OnLoaded does not remake the grid, which would clear the parts read
            // below. The grid is made here, before the read, from the width and height known by
            // now.
            m_bTreeLoaded = true;
            RemakeGrid();
        }
        SizeTerrain();
        target.ReadText(*stream, false);
        return;
    }
    // The session gets the first chance at a name not known here; the base class sees it only if
    // there is no owner or session, or the session declines.
    if (m_pOwner && CLayerHolder::GetSession() &&
        CLayerHolder::GetSession()->HandleUnknownMapProperty(m_pOwner, name, value, stream))
        return;
    CObject::ReadCustomProperties(name, value, stream);
}

void CLayerSaveData::OnLoaded(CLoadContext* context)
{
    // A file without "Tree List" or "Plasma Ground" still gets a grid and a terrain of its size.
    if (!m_bTreeLoaded) RemakeGrid();
    // A terrain that already fits is left alone. If a map sets its width to 2048 and has no
    // "Plasma Ground", the terrain still has the size from the last reset, and the mismatch brings
    // it into line.
    if (m_pTerrain->GetWidth() != static_cast<std::uint32_t>(m_nWidth) || m_pTerrain->GetHeight() != static_cast<std::uint32_t>(m_nHeight) ||
        m_pTerrain->GetColumnCount() == 0)
        SizeTerrain();
    CObject::OnLoaded(context);
}

// The binary form has no names to go by, so this order, tree and then terrain, is the format;
// ReadCustomBinary must follow it.
void CLayerSaveData::WriteCustomBinary(CFileStream& stream) const
{
    m_pTree->WriteBinary(stream);
    m_pTerrain->WriteBinary(stream);
}

bool CLayerSaveData::ReadCustomBinary(CFileStream& stream)
{
    // The size stays as written (the default 4097 is no multiple of 64), so that the grid is read
    // back with the cells it was written with; RemakeGrid bounds it.
    m_AutoMapClip[0] = ClampClip(m_AutoMapClip[0]);
    m_AutoMapClip[1] = ClampClip(m_AutoMapClip[1]);
    m_AutoMapClip[2] = ClampClip(m_AutoMapClip[2]);
    m_AutoMapClip[3] = ClampClip(m_AutoMapClip[3]);
    // Grid and terrain are sized before their contents are read, and marking the tree as loaded
    // keeps OnLoaded from clearing it afterwards.
    RemakeGrid();
    SizeTerrain();
    m_bTreeLoaded = true;
    // If the tree fails, the terrain is not tried: its data starts where the tree's ends, and that
    // place is then unknown.
    return m_pTree->ReadBinary(stream) && m_pTerrain->ReadBinary(stream);
}

bool CLayerSaveData::TakeRoamPermit()
{
    if (m_nRoamers >= m_nMaxRoamers) return false;
    ++m_nRoamers;
    return true;
}

// A return while no permit is out changes nothing. Were the count to fall to -1, a limit of 1
// would let two roamers in.
void CLayerSaveData::ReturnRoamPermit()
{
    if (m_nRoamers > 0) --m_nRoamers;
}
