/*
 * Turns the mouse state stored by StoreMouseData into walking, attacking and interacting. Update
 * serves a cut scene, a dialogue or ordinary play; in ordinary play ProcessInput builds an
 * interaction from the mouse, aims the character's target at its object and reports arrival.
 * Outside cut scenes the base state machine then runs, and the wanted cursor goes to the player's
 * client last. SetInteraction owns and deletes the interaction, so a pointer to the old one must
 * not be kept across calls that may reach it.
 */
#include "rpg/ai/player/PointClickAI.h"

#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/chase/ChasePursueAIForPointClickAI.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/player/Interaction.h"
#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/ai/player/NormalAttackAIForPointClickAI.h"
#include "rpg/ai/player/PointClickInteractionRules.h"
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/ai/skeleton/SkeletonRoles.h"
#include "rpg/ai/skeleton/SkeletonTransition.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/InventoryMessages.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/travel/AboutToLeaveMapMessage.h"
#include "rpg/world/travel/MapChangedMessage.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CPointClickAI, CQURNSkeletonAI, 2.0f)

using namespace SkeletonState;

namespace {

// The member holds a 4-byte index into the animated cursor list, while the default is given by
// cursor name.
CVirtualArrayItemProperty* CursorProperty(const char* name, std::uint32_t offset, const char* cursor)
{
    auto* property = new CVirtualArrayItemProperty(name, offset, 4, 1, &GetAnimatedCursorList(), cursor, nullptr);
    property->SetTolerant(true);  // a game without that cursor shows none
    return property;
}

// Changes the default of a property that is already registered, found by name; a name that is not
// found is skipped. A null class means no sub-AI by default.
void SetDefaultSubAI(CClassInfo& info, const char* name, CClassInfo* defaultClass)
{
    if (auto* property = static_cast<CObjectPointerProperty*>(info.FindProperty(name)))
        property->SetDefaultClass(defaultClass);
}

SFloatPoint MapPositionOf(const CLayerPart& part)
{
    SFloatPoint point;
    part.GetMapPosition(point);
    return point;
}

// Compares whole pixels, so tiny drifts do not count as movement: 9.6 and 10.4 both round to 10
// and match, though 10.4 and 10.6 do not.
bool SamePoint(const SFloatPoint& a, const SFloatPoint& b)
{
    return std::lround(a.x) == std::lround(b.x) && std::lround(a.y) == std::lround(b.y);
}

}  // namespace

void CPointClickAI::RegisterProperties(CClassInfo& info)
{
    using C = CPointClickAI;
    // The controller walks and attacks only where the player clicks: no patrol, no investigate
    // walk, its own pursue and attack AIs.
    SetDefaultSubAI(info, "Patrol/Patrol AI", nullptr);
    SetDefaultSubAI(info, "Investigate/Investigate AI", nullptr);
    SetDefaultSubAI(info, "Pursue/Pursue AI", CChasePursueAIForPointClickAI::GetStaticClassInfo());
    SetDefaultSubAI(info, "Attack/Attack AI", CNormalAttackAIForCPointClickAI::GetStaticClassInfo());

    // A template: SetInteraction clones it for each interaction that may move, so settings made
    // here carry over to every such pursuit.
    info.AddProperty(new CObjectPointerProperty("Pursue AI To Clone", MemberOffset(&C::m_pPursueAIToClone),
                                                sizeof(CObject*), 1, CLayerPartAI::GetStaticClassInfo(),
                                                CChasePursueAIForPointClickAI::GetStaticClassInfo(), nullptr));
    info.AddProperty(CursorProperty("Cursors/CanMoveHere", MemberOffset(&C::m_nCanMoveHere), "Walk Here"));
    info.AddProperty(CursorProperty("Cursors/CanNotMoveHere", MemberOffset(&C::m_nCanNotMoveHere), "Cant Walk Here"));
    info.AddProperty(CursorProperty("Cursors/OutOfSecondaryFireRange", MemberOffset(&C::m_nOutOfSecondaryFireRange),
                                    "Cant Walk Here"));
    // The row order is the order of the elements in m_nScrollCursors, so rows must not be moved
    // alone. Row 5, for example, lands 20 bytes into the array and is the up-right cursor.
    static const char* const kScroll[8][2] = {
        {"Cursors/ScrollUp", "Up Screen Scroll"},           {"Cursors/ScrollDown", "Down Screen Scroll"},
        {"Cursors/ScrollLeft", "Left Screen Scroll"},       {"Cursors/ScrollRight", "Right Screen Scroll"},
        {"Cursors/ScrollUpLeft", "Up Left Screen Scroll"},  {"Cursors/ScrollUpRight", "Up Right Screen Scroll"},
        {"Cursors/ScrollDownLeft", "Down Left Screen Scroll"}, {"Cursors/ScrollDownRight", "Down Right Screen Scroll"}};
    for (std::uint32_t i = 0; i < 8; ++i)
        info.AddProperty(CursorProperty(kScroll[i][0],
                                        MemberOffset(&C::m_nScrollCursors) + i * sizeof(std::uint32_t), kScroll[i][1]));
    info.AddProperty(new CBoolProperty("Smart Cursor Active", MemberOffset(&C::m_bSmartCursorActive), 1, 1, false,
                                       nullptr));
    auto* radius = new CFloatProperty("Cursor Search Radius", "pixels", MemberOffset(&C::m_fCursorSearchRadius), 4, 1,
                                      52.0f, nullptr, 0.0f, 1000.0f);
    radius->SetHelpText("Maximum distance from where the cursor actually is that we search for a good open location on "
                        "the level.");
    info.AddProperty(radius);
    // The value is an interval in spite of its name: 0.25 seconds stands for four checks a second,
    // and a larger value means fewer.
    auto* frequency = new CFloatProperty("Cursor Path Check Frequency", "seconds",
                                         MemberOffset(&C::m_fPathCheckFrequency), 4, 1, 0.25f, nullptr, 0.0f, 60.0f);
    frequency->SetHelpText("How often the smart cursor system will send out test paths to see if the location where "
                           "the cursor is can be reached by the character.");
    info.AddProperty(frequency);
    info.AddProperty(new CBoolProperty("Do Nothing Until Mouse Buttons Released",
                                       MemberOffset(&C::m_bDoNothingUntilReleased), 1, 1, false, nullptr));
    info.AddProperty(new CFloatPairProperty("Debug/Potentially Open Smart Cursor Location", MemberOffset(&C::m_Location),
                                            sizeof(SFloatPair), 3, 0.0f, 0.0f, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Is Potentially Open Location Open", MemberOffset(&C::m_bLocationOpen), 1,
                                       3, false, nullptr));
    info.AddProperty(new CFloatProperty("Debug/Seconds Since Last Smart Cursor Path Check",
                                        MemberOffset(&C::m_fSinceLastPathCheck), 4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    // The default lies far outside any map, so it cannot be taken for a place that was really
    // checked.
    info.AddProperty(new CFloatPairProperty("Debug/Last Path Verified Smart Cursor Location",
                                            MemberOffset(&C::m_LastPathChecked), sizeof(SFloatPair), 3, -9.0e9f, -9.0e9f,
                                            nullptr));
    info.AddProperty(new CBoolProperty("Debug/Last Smart Cursor Pos Path Checked Was Good",
                                       MemberOffset(&C::m_bLastPathCheckGood), 1, 3, false, nullptr));
    // A real part stands for the clicked ground, which lets pursuit and arrival treat a place and
    // an object alike.
    info.AddProperty(new CObjectPointerProperty("General/Dummy Target", MemberOffset(&C::m_pDummyTarget),
                                                sizeof(CObject*), 1, CEntityBase::GetStaticClassInfo(),
                                                CEntityBase::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CObjectPointerProperty("Debug/Interaction In Progress", MemberOffset(&C::m_pInteraction),
                                                sizeof(CObject*), 3, CInteraction::GetStaticClassInfo(), nullptr,
                                                nullptr));
}

CPointClickAI::~CPointClickAI() { DestroyOwnFields(); }

void CPointClickAI::ResetToDefaults()
{
    // The base goes first, or its defaults would overwrite the values set below.
    CQURNSkeletonAI::ResetToDefaults();
    m_bNeverUnacquire = 1;
    m_bTargetShooterIfHit = 0;
    // No leash: the farthest the property reads back, so that a written AI reads back the same;
    // it reaches past any map.
    m_fMaxDistFromHome = 99999.0f;
    // A starting value; Begin and ProcessInput replace it with the radius of the interaction in
    // progress.
    m_fAttackMaxDist = 1.0f;
}

// ---- frame --------------------------------------------------------------------------------------

void CPointClickAI::Begin(CLayerPart* part)
{
    CQURNSkeletonAI::Begin(part);
    m_Character.Set(part);
    // Both the current and the previous input are cleared, so no press or release is seen between
    // states from before and after the start.
    m_nMouseX = m_nMouseY = 0;
    m_nInput = m_nPreviousInput = 0;
    m_CursorStub.RequestRestart();
    m_bDoNothingUntilReleased = 1;
    // An interaction brought back by a saved game goes on where it stopped.
    CInteraction* restored = m_pInteraction;
    // A walk to open ground is not taken up again, nor is an interaction whose object or specifier
    // is missing.
    if (!restored || !GetInteractionObject() || !GetInteractionSpecifier() || GetInteractionObject() == m_pDummyTarget)
        return;
    // Passing the interaction already held deletes nothing and counts as unchanged, so no change
    // to Investigate follows. The call is made for its other effects: the target, the weapon mode
    // and a fresh pursue AI.
    SetInteraction(restored);
    m_fAttackMaxDist = restored->m_fInteractionRadius;
    // Lowered so that the arrival checks in ProcessInput consider this interaction again.
    restored->m_bSpecifierTriggered = 0;
    StartPursuit();
}

void CPointClickAI::ApplyMapToDummyTarget()
{
    CLayerPart* character = Character();
    // Runs at the start of each update, so the dummy is on the character's map before ReadMouse
    // gives it a position there.
    if (m_pDummyTarget && character && m_pDummyTarget->GetMap() != character->GetMap())
        m_pDummyTarget->SetMapRecursive(character->GetMap());
}

void CPointClickAI::Update(CLayerPart* part, float timeStep)
{
    m_Character.Set(part);
    ApplyMapToDummyTarget();
    if (CNonInteractiveSequence::ArePlayerControlsDisabled()) {
        // A cut scene holds the character still: no mouse, no state machine.
        m_nWantedCursor = CursorNamed("NonInteractiveSequence");
        // A button still held when the scene ends starts nothing; ReadMouse lifts the block on
        // release.
        m_bInputBlocked = true;
    } else {
        m_fSinceLastPathCheck += timeStep;
        if (CDialogTreeDisplay::IsInDialog(part)) {
            m_nWantedCursor = CDialogTreeDisplay::GetDialogCursor(part);
            if (IsNewlyPressed(kPrimaryButton) || IsNewlyPressed(kSecondaryButton)) {
                // The click that goes to the dialogue must not also become a walk or an attack
                // once the dialogue closes.
                m_bInputBlocked = true;
                CDialogTreeDisplay::CancelOnClick(part);
            }
            // ProcessInput does this in the other branch. Without it here, one held press would
            // look new in each frame and cancel again and again.
            m_nPreviousInput = m_nInput;
        } else {
            ProcessInput();
        }
        // Runs after the input, so the state machine acts on this frame's interaction.
        CQURNSkeletonAI::Update(part, timeStep);
    }
    CAICharacterProfile* profile = GetCharacterProfile();
    // Placed outside the branches, so the shooting mark also ends during a cut scene or a
    // dialogue.
    if (profile && profile->IsShooting() && !IsAttackShotInProgress()) profile->EndShooting();
    if (part) SendWantedCursor(*part);
}

void CPointClickAI::SendWantedCursor(const CLayerPart& part)
{
    // The controller's mark for no cursor differs from the one sent to the client, where index 0
    // means none.
    m_CursorStub.SetCursor(m_nWantedCursor == kNoCursor ? 0 : m_nWantedCursor);
    const std::int32_t player = part.GetOwningPlayer();
    // For a character without an owning player nothing is sent, and a pending restart request
    // stays in the stub.
    if (player >= 0) m_CursorStub.SendIfChanged(static_cast<std::uint32_t>(player));
}

void CPointClickAI::ProcessInput()
{
    const bool anyHeld = IsHeld(kPrimaryButton) || IsHeld(kSecondaryButton);
    // Lifted when the pointer is over the map and neither mouse button is down; the hold-position
    // input does not count.
    if (m_bDoNothingUntilReleased && m_bSmartCursorActive && !anyHeld) m_bDoNothingUntilReleased = 0;
    CLayerPart* character = Character();
    if (!character) return;
    if (!m_bDoNothingUntilReleased) ReadMouse(anyHeld);
    // Refreshed each frame, also while the mouse is being ignored, because other code here clears
    // the target, such as CanSeeInVisionCone and the failed-target message.
    if (m_pInteraction) {
        m_fAttackMaxDist = m_pInteraction->m_fInteractionRadius;
        character->SetTarget(GetInteractionObject());
    }
    if (!m_pInteraction || !m_pInteraction->m_bSpecifierTriggered) {
        if (IsWithinInteractionRadius()) ArriveAtTarget();
        // The interaction is tested again because the arrival on the line above may have deleted
        // it. Touching footprints count as arrival even when the radius is too small to be
        // reached.
        if (m_pInteraction && !m_pInteraction->m_bSpecifierTriggered && DoFootprintsOverlap()) ArriveAtTarget();
    }
    // Must follow ReadMouse, which finds presses and releases by comparing the current input with
    // the previous one.
    m_nPreviousInput = m_nInput;
    if (IsAttackShotInProgress() && GetInteractionRules(GetInteractionSpecifier()).cancelsSearchingForTraps)
        CAISearchForTrapsAndSecrets::StopSearching(character);
}

void CPointClickAI::ReadMouse(bool anyHeld)
{
    // Set before the early return, so a character without a profile still has a cursor to show.
    m_nWantedCursor = m_nCanMoveHere;
    CLayerPart* character = Character();
    if (!GetCharacterProfile()) return;
    // Letting go of either button ends the forced attack and lifts the block, even while the other
    // button stays down.
    if (IsNewlyReleased(kPrimaryButton) || IsNewlyReleased(kSecondaryButton)) {
        if (character->IsKindOf(CEntityCharacter::GetStaticClassInfo()))
            SetForceAttack(*static_cast<CEntityCharacter*>(character), false);
        m_bInputBlocked = false;
    }
    // Covers a block set while no button was down, as after Reset, where no release would come to
    // lift it.
    if (!anyHeld) m_bInputBlocked = false;
    // Owned by this function until SetInteraction takes it over; when the input is blocked or the
    // hover gives nothing, it is deleted here.
    auto* hovered = new CInteraction;
    hovered->ResetToDefaults();
    if (!m_bInputBlocked && UpdateHover(*hovered)) {
        // The dummy is moved first, so that a ground click measures its distance and its walk from
        // the new place.
        if (m_pDummyTarget) m_pDummyTarget->SetPosition(m_Location.first, m_Location.second);
        SetInteraction(hovered);
        // The interaction is recorded either way, but it is started only at an open location whose
        // last path check succeeded.
        if (m_bLocationOpen && m_bLastPathCheckGood) StartInteraction();
    } else {
        delete hovered;
    }
}

void CPointClickAI::StoreMouseData(std::int32_t x, std::int32_t y, std::uint32_t input, bool overMap)
{
    m_nMouseX = x;
    m_nMouseY = y;
    // Unknown bits from the client are dropped: an input of 9 is stored as 1, the primary button
    // alone.
    m_nInput = input & (kPrimaryButton | kSecondaryButton | kHoldPosition);
    m_bSmartCursorActive = overMap ? 1 : 0;
    // Leaving the map view makes the controller ignore the mouse, so coming back with a button
    // held starts nothing until it is released.
    if (!overMap) {
        m_CursorStub.RequestRestart();
        m_bDoNothingUntilReleased = 1;
    }
}

// ---- the interaction ----------------------------------------------------------------------------

CLayerPart* CPointClickAI::GetInteractionObject() const
{
    if (!m_pInteraction) return nullptr;
    return m_pInteraction->GetPrimaryObject() ? m_pInteraction->GetPrimaryObject() : m_pInteraction->GetSecondaryObject();
}

CAIInteractionSpecifier* CPointClickAI::GetInteractionSpecifier() const
{
    if (!m_pInteraction) return nullptr;
    return m_pInteraction->GetPrimarySpecifier() ? m_pInteraction->GetPrimarySpecifier()
                                                 : m_pInteraction->GetSecondarySpecifier();
}

CAICharacterProfile* CPointClickAI::GetCharacterProfile() const
{
    return CAICharacterProfile::GetFromLayerPart(Character());
}

// Takes ownership of the new interaction and brings the target, the weapon mode and the pursue AI
// into line with it. Null ends the interaction.
void CPointClickAI::SetInteraction(CInteraction* interaction)
{
    CInteraction* old = m_pInteraction;
    // The same object in either slot (two empty slots match) continues the interaction.
    const bool changed = !old || !interaction ||
                         (old->GetPrimaryObject() != interaction->GetPrimaryObject() &&
                          old->GetSecondaryObject() != interaction->GetSecondaryObject());
    // A repeated click keeps a forced attack.
    if (old && interaction && old != interaction && old->GetPrimaryObject() == interaction->GetPrimaryObject() &&
        old->GetSecondaryObject() == interaction->GetSecondaryObject() &&
        old->GetPrimarySpecifier() == interaction->GetPrimarySpecifier() &&
        old->GetSecondarySpecifier() == interaction->GetSecondarySpecifier() && old->m_bForceAttack &&
        !interaction->m_bForceAttack)
        interaction->m_bForceAttack = 1;
    // Deleted after the comparisons above, which still read it, and kept when the caller passes
    // the interaction already held.
    if (old != interaction) delete old;
    m_pInteraction = interaction;
    CLayerPart* character = Character();
    if (!character) return;
    // This path returns before the state change below, so a caller that wants the character to
    // stop, such as StandStill, changes the state itself.
    if (!interaction) {
        character->SetTarget(nullptr);
        return;
    }
    character->SetTarget(GetInteractionObject());
    if (CAICharacterProfile* profile = GetCharacterProfile())
        profile->SetWeaponMode(static_cast<std::int32_t>(interaction->m_nMode));
    // Each call makes a new clone, so StartPursuit has to hand the radius and aspect over again.
    if (interaction->m_bAllowedToMove && m_pPursueAIToClone)
        SetPursueAI(character, static_cast<CLayerPartAI*>(m_pPursueAIToClone->Clone(0, 0)));
    else
        SetPursueAI(character, nullptr);  // the character cannot walk
    // Skipped for a continued interaction, so a held button does not break off the walk or attack
    // under way in each frame.
    if (changed) ChangeState(character, kInvestigate);
}

void CPointClickAI::Reset()
{
    StandStill();
    // Keeps a button that is still down from starting a new interaction right after the stop.
    m_bInputBlocked = true;
}

// Sends the character towards the interaction's object, unless it is already there, in which case
// the arrival checks take over.
void CPointClickAI::StartPursuit()
{
    CLayerPart* object = GetInteractionObject();
    CLayerPart* character = Character();
    if (!object || !character || IsWithinInteractionRadius() || DoFootprintsOverlap()) return;
    // After a trigger the pursuit waits until the character or the object has moved.
    if (object == m_LastCollided.Get() && m_pInteraction->m_bSpecifierTriggered &&
        SamePoint(MapPositionOf(*character), m_CharacterAtTrigger) &&
        SamePoint(MapPositionOf(*object), m_ObjectAtTrigger))
        return;
    // The pursue AI may be missing, when the interaction forbids moving, or be of another class,
    // so its class is checked before the cast.
    if (m_pPursueAI && m_pPursueAI->IsKindOf(CChasePursueAIForPointClickAI::GetStaticClassInfo())) {
        auto* chase = static_cast<CChasePursueAIForPointClickAI*>(m_pPursueAI);
        chase->RestartAiming();
        chase->SetGetWithinRadius(m_fHoveredXRadius);
        chase->SetGetWithinAspect(m_fHoveredYXRatio);
    }
    const SInteractionRules rules = GetInteractionRules(GetInteractionSpecifier());
    // An attack heads for the object's own position and takes it as open, whatever the smart
    // cursor found before.
    if (rules.IsAttack(m_pInteraction->m_bForceAttack != 0)) {
        SetLocation(MapPositionOf(*object));
        m_bLocationOpen = 1;
    }
    // Set before the state change, so the pursuit has its targeting position from the start.
    if (m_bLocationOpen) character->SetTargetingPosition(GetSmartCursorLocation());
    ChangeState(character, kPursue);
}

void CPointClickAI::ResumePursuit()
{
    // A triggered interaction has already arrived, so it is not walked to again from here.
    if (m_pInteraction && m_pInteraction->m_bAllowedToMove && !m_pInteraction->m_bSpecifierTriggered) StartPursuit();
}

bool CPointClickAI::IsWithinInteractionRadius()
{
    if (!m_pInteraction) return false;
    CLayerPart* object = GetInteractionObject();
    CLayerPart* character = Character();
    if (!object) {
        // More than a test: when the object is gone the trigger flag is lowered as well.
        m_pInteraction->m_bSpecifierTriggered = 0;
        return false;
    }
    if (!character) return false;
    const float radius = m_pInteraction->m_fInteractionRadius;
    // Both sides are squared, which spares a square root: with a radius of 50, a squared distance
    // of 2400 is within 2500. The distance is a scaled one, so it need not equal plain map pixels.
    return GetScaledDistanceSquaredToPoint(*character, MapPositionOf(*object)) <= radius * radius;
}

bool CPointClickAI::DoFootprintsOverlap() const
{
    CLayerPart* object = GetInteractionObject();
    CLayerPart* character = Character();
    // Without a specifier touching does not count, and such a target is reached by the radius or a
    // collision.
    if (!object || !character || !GetInteractionSpecifier()) return false;
    const CPoly2D* mine = character->GetBoundsPolygon();
    const CPoly2D* its = object->GetBoundsPolygon();
    if (!mine || !its) return false;
    // The origins are passed along with the polygons, so each outline is tested where its part
    // stands.
    SFloatPoint at, objectAt;
    character->GetPolygonOrigin(at);
    object->GetPolygonOrigin(objectAt);
    return mine->Intersects(Poly2DPoint{at.x, at.y}, its, Poly2DPoint{objectAt.x, objectAt.y});
}

void CPointClickAI::StandStill()
{
    SetInteraction(nullptr);
    if (CLayerPart* character = Character()) {
        character->SetTarget(nullptr);
        // Needed because SetInteraction returns before its own state change when given null.
        ChangeState(character, kInvestigate);
    }
}

// ---- the skeleton's rules, replaced -------------------------------------------------------------

bool CPointClickAI::ConsiderTarget(CLayerPart*, CLayerPart*) { return false; }

void CPointClickAI::LoseTarget(CLayerPart* part, float timeStep)
{
    // Lowered so that a new arrival at the same object can trigger again.
    if (m_pInteraction) m_pInteraction->m_bSpecifierTriggered = 0;
    // A shot under way is played out: the attack AI is updated from here and the state is kept
    // until the shot is over.
    if (IsAttackShotInProgress()) {
        if (m_pAttackAI) m_pAttackAI->Update(part, timeStep);
        return;
    }
    FireTransitions(part, kAny, kTargetLost, nullptr);
    ChangeState(part, kInvestigate);
}

void CPointClickAI::StartAttack(CLayerPart* part)
{
    // A location click never attacks: it ends where the character stands. Attacks start on
    // arrival.
    if (m_pInteraction && GetInteractionObject() == m_pDummyTarget) ChangeState(part, kInvestigate);
}

// Reports nothing as seen and clears the target as a side effect; ProcessInput sets the target
// again while an interaction is in progress.
bool CPointClickAI::CanSeeInVisionCone(CLayerPart* part, CLayerPart*)
{
    if (part) part->SetTarget(nullptr);
    return false;
}

void CPointClickAI::NotifyTargetOfTracking(CLayerPart* part)
{
    CLayerPart*          target = part ? part->GetTarget() : nullptr;
    CAICharacterProfile* profile = GetCharacterProfile();
    // A sneaking character stays unannounced unless its target is already targeting it. Without a
    // profile the base rule applies.
    if ((target && target->GetTarget() == part) || !profile || !profile->IsSneaking())
        CQURNSkeletonAI::NotifyTargetOfTracking(part);
}

// Walls are not tested: a target counts as visible as long as there is one.
bool CPointClickAI::HasLineOfSight(CLayerPart*, CLayerPart* target) { return target != nullptr; }

// ---- messages -----------------------------------------------------------------------------------

bool CPointClickAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    if (!message || !part) return CQURNSkeletonAI::HandleMessage(part, message);
    m_Character.Set(part);
    const std::uint32_t type = message->m_nTypeId;
    if (type == CDoProcessCollision_Message::TypeId()) {
        // Passed on by hand, because this branch returns without reaching the base handler.
        if (CLayerPartAI* active = GetActiveSubAI()) active->HandleMessage(part, message);
        CLayerPart* other = static_cast<CDoProcessCollision_Message*>(message)->m_pOther;
        // Remembered for StartPursuit, which holds back a repeated walk to the part last collided
        // with.
        m_LastCollided.Set(other);
        // The part is not null here, so matching the interaction's object also proves that an
        // interaction exists before its flag is read.
        if (other && other != part && other == GetInteractionObject() && !m_pInteraction->m_bSpecifierTriggered)
            ArriveAtTarget();
        return true;
    }
    if (type == CStopToTalkMessage::TypeId() || message->IsType("PointClickAI Clear Target")) {
        StandStill();
    } else if (type == CFailedTargetMessage::TypeId()) {
        part->SetTarget(nullptr);
    } else if (type == CAreYouTryingToInteractWithLayerPartMessage::TypeId()) {
        auto* question = static_cast<CAreYouTryingToInteractWithLayerPartMessage*>(message);
        // The null test keeps a question about no part from matching a character without a target.
        if (question->m_pAsked && question->m_pAsked == part->GetTarget()) question->m_bYes = 1;
    } else if (type == CMapChangedMessage::TypeId()) {
        for (CLayerPartAI* ai : {m_pPatrolAI, m_pPursueAI, m_pInvestigateAI, m_pAttackAI})
            if (ai) ai->HandleMessage(part, message);
    } else if (message->IsType("Interact With Current Target")) {
        ArriveAtTarget();
    } else if (type == CAboutToLeaveMapMessage::TypeId()) {
        if (m_pInteraction) {
            // Clearing the objects drops their specifiers and subscriptions too. The interaction
            // itself stays, without an object, so pursuit and arrival find nothing to act on.
            m_pInteraction->SetPrimaryObject(nullptr);
            m_pInteraction->SetSecondaryObject(nullptr);
        }
    } else if (type == CPutDownMessage::TypeId()) {
        m_CursorStub.RequestRestart();
    } else {
        HandleWeaponMessage(*message);
    }
    // The branches above, apart from the collision, also end here, so the base sees those messages
    // as well.
    return CQURNSkeletonAI::HandleMessage(part, message);
}

void CPointClickAI::OnMapChanged(CLayerPart* part, CLayer* map)
{
    CQURNSkeletonAI::OnMapChanged(part, map);
    m_CursorStub.RequestRestart();
    // A button held across the map change is ignored until it is released, so it does not start a
    // walk on the new map.
    m_bDoNothingUntilReleased = 1;
}

void CPointClickAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { CQURNSkeletonAI::DrawDebug(part, frame); }

std::uint32_t CPointClickAI::CursorNamed(const char* name) const
{
    // A name the list lacks gives kNoCursor, which SendWantedCursor turns into 0, so the player
    // sees no animated cursor.
    const std::uint32_t index = GetAnimatedCursorList().FindIndexByName(name, 0);
    return index == kNoIndex ? kNoCursor : index;
}
