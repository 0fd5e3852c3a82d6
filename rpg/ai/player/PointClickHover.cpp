// CPointClickAI: what lies under the cursor, where the character could stand there, whether it
// can walk there, and the cursor that says so.

#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/ai/paths/WayPointPath.h"
#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/PointClickHitTest.h"
#include "rpg/ai/player/PointClickInteractionRules.h"
#include "rpg/ai/player/PointClickItems.h"
#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/interaction/LockPicking.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/graphics2d/screen/ScrollScreen.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/PathPointListListCache.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <cmath>

namespace {

using namespace LayerPartFlags;

// The forced path test after a new object is hovered or the view scrolls.
constexpr float kForceNextPathCheck = 99.0f;

// Open-place searches use the same third flag as the second path test in CheckSmartCursorPath.
CLineCollisionQuery WalkerQuery()
{
    CLineCollisionQuery query;
    query.SetThirdFlag();  // the path walker's rules
    return query;
}

// Compares rounded coordinates, so tiny shifts of the cursor do not count as a new point: 9.6 and
// 10.4 both round to 10, while 10.6 rounds to 11.
bool SameWholePoint(const SFloatPoint& a, const SFloatPair& b)
{
    return std::lround(a.x) == std::lround(b.first) && std::lround(a.y) == std::lround(b.second);
}

// Saturating float-to-int for map coordinates.
std::int32_t ToPixel(float value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands on the
    // lower limit and never reaches lround.
    if (!(value > -1.0e9f)) return -1000000000;
    if (value > 1.0e9f) return 1000000000;
    return static_cast<std::int32_t>(std::lround(value));
}

// Nothing is picked off the ground, nor where the fog of war hides the whole tile.
bool IsHiddenFromCursor(const CPlasmaTileMap& terrain, std::int32_t x, std::int32_t y)
{
    // This test comes first because the tile lookup below casts to unsigned, where a negative
    // coordinate would turn into a huge tile index.
    if (!terrain.IsInside(x, y)) return true;
    return terrain.IsFogOfWarEnabled() &&
           terrain.IsTileFullyFogged(static_cast<std::uint32_t>(x) / CPlasmaTileMap::kTileSize,
                                     static_cast<std::uint32_t>(y) / CPlasmaTileMap::kTileSize);
}

// An item accepts the specifier's filter: a plug-in matches it, or the filter is empty and no
// plug-in has a filter of its own.
bool AcceptsFilter(CContainerForPlugInBehaviors* item, const CAIInteractionSpecifier& specifier)
{
    // Without an item only a specifier with an empty filter accepts, so bare hands still work on
    // objects that ask for nothing special.
    if (!item) return specifier.GetInteractionFilter().IsEmpty();
    SPlugInFilter filter;
    filter.text = specifier.GetInteractionFilter();
    if (item->MatchesInteractionFilter(filter)) return true;
    // filter.found is read only after the matching call above has had its chance to set it.
    return specifier.GetInteractionFilter().IsEmpty() && !filter.found;
}

}  // namespace

// Runs one hover pass: pick the objects, read the click, find an open place to stand, choose the
// cursor. The result tells whether a click started an interaction; the cursor and the smart cursor
// location are left in members. Between the exclusion of the hovered object and its restoration at
// the end there must be no early return, or the object would keep the flag.
bool CPointClickAI::UpdateHover(CInteraction& interaction)
{
    CLayerPart* character = Character();
    CLayer*     map = character ? character->GetMap() : nullptr;
    if (!map) return false;
    CLineCollisionQuery search = WalkerQuery();
    SFloatPoint         location{static_cast<float>(m_nMouseX), static_cast<float>(m_nMouseY)};
    SetLocation(location);
    PickObjectsAt(interaction);
    const auto picked = [&interaction] {
        return interaction.GetPrimaryObject() ? interaction.GetPrimaryObject() : interaction.GetSecondaryObject();
    };
    if (!picked()) {
        // Nothing lies under the mouse itself, so the cursor moves to an open place near it and
        // picks again from there.
        m_bLocationOpen = map->FindOpenPositionNear(*character, search, location, m_fCursorSearchRadius, false);
        SetLocation(location);
        PickObjectsAt(interaction);
    }
    CLayerPart* object = picked();
    // Leaves before any click is read and before the exclusion flag is added, so there is nothing
    // to restore.
    if (object && IsNpcInDialog(object)) return false;
    ChooseHoverCursor(interaction);

    const CAIInteractionSpecifier* inProgress = GetInteractionSpecifier();
    const bool newPress = IsNewlyPressed(kPrimaryButton) || IsNewlyPressed(kSecondaryButton);
    // While an interaction whose type holds focus is under way, a button that is merely held is
    // not read at all; a new press goes through. The short circuit matters, since HandleClick
    // changes the interaction's objects.
    const bool result = !(m_pInteraction && !newPress && GetInteractionRules(inProgress).holdFocusUntilDownclick) &&
                        HandleClick(interaction);

    // The hovered object is no obstacle at its own place while the open place is searched.
    object = picked();
    // The object is read again because HandleClick may have cleared one of the pair or put in the
    // dummy target. The old state of the flag is kept so that an exclusion set elsewhere survives
    // this pass.
    m_bHoveredWasExcluded = object && (object->GetFlags() & kTemporarilyExcluded);
    if (object && object != m_pDummyTarget) object->AddFlags(kTemporarilyExcluded);
    const CAIInteractionSpecifier* hovered =
        interaction.GetPrimarySpecifier() ? interaction.GetPrimarySpecifier() : interaction.GetSecondarySpecifier();
    const SInteractionRules rules = GetInteractionRules(hovered);
    // Kept in members for CheckSmartCursorPath, which hands them to its path probes.
    m_fHoveredXRadius = rules.xRadius;
    m_fHoveredYXRatio = rules.yxRatio;

    location = GetSmartCursorLocation();
    m_bLocationOpen = map->FindOpenPositionNear(*character, search, location, m_fCursorSearchRadius, false);
    SetLocation(location);
    // When the place found is too far from the object, the cursor jumps to the object's position
    // and the search for an open place starts over from there.
    if (SnapCursorToObject(interaction)) {
        location = GetSmartCursorLocation();
        CLineCollisionQuery snapped = WalkerQuery();
        m_bLocationOpen = map->FindOpenPositionNear(*character, snapped, location, m_fCursorSearchRadius, true);
        SetLocation(location);
        // A place reported open after the snap is checked once more for a blocking part, and a hit
        // closes it again.
        if (m_bLocationOpen &&
            map->FindBlockingPart(*character, snapped, location, nullptr, kCollideable | kActive, kTemporarilyExcluded))
            m_bLocationOpen = 0;
    }
    // Chosen a second time because the click may have changed which object, and so which
    // specifier, the interaction holds.
    ChooseHoverCursor(interaction);

    std::uint32_t directions = 0;
    if (CLayerHolder* session = CLayerHolder::GetSession())
        if (const CNetPlayerInfo* player = session->GetPlayer(static_cast<std::uint32_t>(character->GetOwningPlayer())))
            directions = player->m_Scroll.receivedBits;
    const std::uint32_t scroll = GetScrollCursor(directions);
    if (scroll != kNoCursor) {
        m_nWantedCursor = scroll;
        // A scrolling view shows its own cursor and skips the path test. Pushing the timer past
        // its limit makes the first pass after the scroll eligible for a test at once.
        m_fSinceLastPathCheck = m_fPathCheckFrequency + kForceNextPathCheck;
    } else {
        UpdateSmartCursor();
    }
    // Uses the interaction's current object, so its objects must not change between the exclusion
    // and this call.
    RestoreTemporaryExclusion(interaction);
    return result;
}

void CPointClickAI::PickObjectsAt(CInteraction& interaction)
{
    CLayerPart* character = Character();
    CLayer*     map = character ? character->GetMap() : nullptr;
    if (!map) return;
    const SFloatPoint  at = GetSmartCursorLocation();
    const std::int32_t x = ToPixel(at.x), y = ToPixel(at.y);
    // Returning here leaves both objects as they were, which UpdateHover treats as nothing picked
    // when they are empty.
    if (IsHiddenFromCursor(*map->GetSaveData().GetTerrain(), x, y)) return;
    // Parts come frontmost first and a filled slot is not overwritten, so each slot gets the
    // frontmost part that suits it. The two may differ: a door can take the weapon slot while a
    // creature behind it takes the spell slot.
    ForEachPartUnderPoint(*map, x, y, character, [&](CLayerPart* part) {
        AssignPickedPart(part, interaction);
        return interaction.GetPrimaryObject() && interaction.GetSecondaryObject();
    });
}

void CPointClickAI::AssignPickedPart(CLayerPart* part, CInteraction& interaction)
{
    CLayerPart* character = Character();
    if (!part || part == character || !part->HasFlags(kVisible | kActive)) return;
    auto* specifier =
        static_cast<CAIInteractionSpecifier*>(part->FindAI(CAIInteractionSpecifier::GetStaticClassInfo(), false));
    if (!specifier) return;
    const std::uint32_t enemy = GetCategoryBit("Enemy");
    // A part that already has a target is passed over unless its type allows it. Enemies are
    // exempt, so one that is busy fighting can still be clicked.
    if (!(enemy && (part->GetFlags() & enemy)) && !GetInteractionRules(specifier).allowInteractIfHasTarget &&
        part->GetTarget())
        return;
    if (!interaction.GetPrimaryObject() && AcceptsFilter(PrimaryInteractionItem(character), *specifier))
        interaction.SetPrimaryObject(part);
    if (!interaction.GetSecondaryObject()) {
        CContainerForPlugInBehaviors* spell = SelectedSpell(character);
        // Without a selected spell the secondary slot stays empty.
        if (spell && AcceptsFilter(spell, *specifier)) interaction.SetSecondaryObject(part);
    }
}

// Returns true only if it moved the cursor location onto the object. It stays put when the
// location is within the object's ellipse, or is open and the character standing there would touch
// the object.
bool CPointClickAI::SnapCursorToObject(const CInteraction& interaction)
{
    CLayerPart* object = interaction.GetPrimaryObject() ? interaction.GetPrimaryObject() : interaction.GetSecondaryObject();
    const CAIInteractionSpecifier* specifier =
        interaction.GetPrimarySpecifier() ? interaction.GetPrimarySpecifier() : interaction.GetSecondarySpecifier();
    if (!object || object == m_pDummyTarget || !specifier) return false;
    const SInteractionRules rules = GetInteractionRules(specifier);
    SFloatPoint             objectAt;
    object->GetMapPosition(objectAt);
    const SFloatPoint location = GetSmartCursorLocation();
    if (rules.xRadius > 0.0f && rules.yxRatio > 0.0f) {
        // Dividing dy by the ratio turns the ellipse into a circle. With radius 40 and ratio 0.5,
        // a point 30 across and 10 down gives 30 and 20, and 900 + 400 = 1300 is within 1600, so
        // no snap. The check above also keeps a zero ratio out of the division.
        const float dx = location.x - objectAt.x, dy = (location.y - objectAt.y) / rules.yxRatio;
        if (dx * dx + dy * dy <= rules.xRadius * rules.xRadius) return false;
    }
    CLayerPart*    character = Character();
    const CPoly2D* mine = character ? character->GetBoundsPolygon() : nullptr;
    const CPoly2D* its = object->GetBoundsPolygon();
    if (mine && its && m_bLocationOpen) {
        SFloatPoint origin;
        object->GetPolygonOrigin(origin);
        // Tests the character's polygon as if it stood at the cursor location, not where it is
        // now.
        if (mine->Intersects(Poly2DPoint{location.x, location.y}, its, Poly2DPoint{origin.x, origin.y})) return false;
    }
    SetLocation(objectAt);
    return true;
}

void CPointClickAI::ChooseHoverCursor(const CInteraction& interaction)
{
    const CAIInteractionSpecifier* specifier =
        interaction.GetPrimarySpecifier() ? interaction.GetPrimarySpecifier() : interaction.GetSecondarySpecifier();
    if (!specifier) return;
    const SInteractionRules rules = GetInteractionRules(specifier);
    const char*             cursor = rules.cursor;
    CLayerPart*             character = Character();
    const CEntityCharacter* player = character && character->IsKindOf(CEntityCharacter::GetStaticClassInfo())
                                         ? static_cast<CEntityCharacter*>(character)
                                         : nullptr;
    // A forced attack outranks the lock cursors, and each special cursor needs a name in the
    // rules; otherwise the type's ordinary cursor remains.
    if (rules.forceAttackCursor && player && IsForceAttack(*player)) {
        cursor = rules.forceAttackCursor;
    } else if (specifier->IsLocked()) {
        // A locked object shows how the character would open it: by picking, or with its key.
        if (rules.lockPickCursor && player && IsTryingToPickLock(*player))
            cursor = rules.lockPickCursor;
        else if (rules.unlockCursor && character && FindKeyFor(*specifier, *character))
            cursor = rules.unlockCursor;
    }
    if (!cursor) return;
    const std::uint32_t index = CursorNamed(cursor);
    // An unknown cursor name leaves the wanted cursor and the path timer untouched.
    if (index == kNoCursor) return;
    m_nWantedCursor = index;
    CLayerPart* object = interaction.GetPrimaryObject() ? interaction.GetPrimaryObject() : interaction.GetSecondaryObject();
    // Hovering something other than the current interaction's object makes the next path test due
    // immediately; over the same object the usual interval applies.
    if (!m_pInteraction || GetInteractionObject() != object)
        m_fSinceLastPathCheck = m_fPathCheckFrequency + kForceNextPathCheck;
}

std::uint32_t CPointClickAI::GetScrollCursor(std::uint32_t directions) const
{
    if (!directions) return kNoCursor;
    using S = CScrollScreen;
    // Single directions stand before the diagonals because the first mask that covers all the
    // given bits wins. Up alone stops at entry 0, up with left goes on to entry 4, and up with
    // down fits none. The order must match m_nScrollCursors.
    static constexpr std::uint32_t kMasks[8] = {S::kUp,           S::kDown,         S::kLeft,
                                                S::kRight,        S::kUp | S::kLeft, S::kUp | S::kRight,
                                                S::kDown | S::kLeft, S::kDown | S::kRight};
    for (std::uint32_t i = 0; i < 8; ++i)
        if ((directions & kMasks[i]) == directions) return m_nScrollCursors[i];
    return kNoCursor;
}

void CPointClickAI::UpdateSmartCursor()
{
    if (!m_bLocationOpen) {
        m_nWantedCursor = m_nCanNotMoveHere;
        return;
    }
    const SFloatPoint location = GetSmartCursorLocation();
    // The test may be put off by its timer, leaving the last checked point unchanged. The second
    // comparison then fails, so an old verdict is not applied to a new point.
    if (!SameWholePoint(location, m_LastPathChecked)) CheckSmartCursorPath(location);
    if (SameWholePoint(location, m_LastPathChecked) && !m_bLastPathCheckGood) m_nWantedCursor = m_nCanNotMoveHere;
}

void CPointClickAI::CheckSmartCursorPath(const SFloatPoint& point)
{
    // Despite its name the frequency acts as a minimum interval between path searches.
    if (!(m_fSinceLastPathCheck > m_fPathCheckFrequency)) return;
    CLayerPart* character = Character();
    CLayer*     map = character ? character->GetMap() : nullptr;
    if (!map) return;
    CLayerPart* target = character->GetTarget();
    // The character's target must not block the path towards it. Its earlier flag is remembered so
    // that only an exclusion added here is taken off again.
    const bool  targetWasExcluded = target && (target->GetFlags() & kTemporarilyExcluded);
    if (target) target->AddFlags(kTemporarilyExcluded);

    CWayPointPath path;
    path.ResetToDefaults();
    SFloatPoint from;
    character->GetMapPosition(from);
    path.Init(from, point);
    CWayPointMap&            graph = *map->GetSaveData().GetPathData();
    CPathPointListListCache& cache = *map->GetSaveData().GetActivePaths();
    CLineCollisionQuery      probe;
    probe.SetPathTest();
    probe.SetSecondValue(m_fHoveredXRadius);
    // A ratio of zero or less, as when nothing is hovered, is replaced by 1.
    probe.SetThirdValue(m_fHoveredYXRatio > 0.0f ? m_fHoveredYXRatio : 1.0f);
    CLineCollisionQuery walker = probe;
    walker.SetThirdFlag();
    // Both searches must succeed; the stricter walker search is skipped when the first already
    // fails.
    const bool good = graph.FindPath(path, character, cache, probe) && graph.FindPath(path, character, cache, walker);
    path.Release();

    if (target && !targetWasExcluded) target->RemoveFlags(kTemporarilyExcluded);
    m_bLastPathCheckGood = good ? 1 : 0;
    // Verdict, point and timer are stored together, since UpdateSmartCursor trusts the verdict
    // only for this point.
    m_LastPathChecked = {point.x, point.y};
    m_fSinceLastPathCheck = 0.0f;
}

void CPointClickAI::RestoreTemporaryExclusion(const CInteraction& interaction)
{
    CLayerPart* object = interaction.GetPrimaryObject() ? interaction.GetPrimaryObject() : interaction.GetSecondaryObject();
    // Mirrors the conditions under which UpdateHover added the flag: the dummy target never got
    // it, and an object excluded beforehand keeps it.
    if (object && object != m_pDummyTarget && !m_bHoveredWasExcluded) object->RemoveFlags(kTemporarilyExcluded);
}

void CPointClickAI::ShowOutOfRangeCursor()
{
    // If no such cursor was found, the current one stays and no restart is requested.
    if (m_nOutOfSecondaryFireRange == kNoCursor) return;
    m_CursorStub.RequestRestart();
    m_nWantedCursor = m_nOutOfSecondaryFireRange;
}
