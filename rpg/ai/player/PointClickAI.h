#pragma once
// CPointClickAI
//
// The skeleton AI of a player character moved by the player's mouse. Each frame it takes the
// mouse point on the map and the input word (bit 0 primary button, bit 1 secondary button, bit
// 2 hold position) that the player's machine reported (StoreMouseData), finds what lies under
// the cursor (PointClickHover.cpp: the hit test, the open standing point searched within
// "Cursor Search Radius" and the throttled path test behind the "Walk Here" / "Cant Walk Here"
// cursors), reads the buttons into a CInteraction (PointClickClicks.cpp), gates weapon, ammunition
// and spell use (PointClickAttack.cpp), and drives the skeleton state machine it inherits: it
// walks the character to the clicked point or object with a clone of its pursue AI, attacks
// through its attack AI, and triggers the object's interaction on arrival
// (PointClickArrival.cpp). Only clicks set targets: sight never acquires one.
//
// Ownership: owns its dummy target (the entity that stands at a clicked point), its pursue AI
// template and the interaction in progress; the interaction holds its objects weakly. A press
// that began over a window, before the first frame on a map or across a map change does nothing
// until both buttons are up again over the map view.
//
// Contract: main thread only; mouse data of a frame is stored before the next Update.

#include "rpg/ai/player/AnimatedCursorStub.h"
#include "rpg/ai/player/InteractionArrival.h"
#include "rpg/ai/skeleton/SkeletonAI.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <cstdint>

class CAICharacterProfile;
class CAIInteractionSpecifier;
class CEntityBase;
class CInteraction;
class CLayer;

class CPointClickAI : public CQURNSkeletonAI, public CInteractionArrivalController {
    DECLARE_CLASS_INFO(CPointClickAI)

public:
    // The bits of the input word.
    enum EInput : std::uint32_t { kPrimaryButton = 1, kSecondaryButton = 2, kHoldPosition = 4 };
    static constexpr std::uint32_t kNoCursor = 0xFFFFFFFFu;

    ~CPointClickAI() override;
    void ResetToDefaults() override;

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    void OnMapChanged(CLayerPart* part, CLayer* map) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    // The skeleton's sight and target rules, replaced so that only clicks set targets.
    // ConsiderTarget refuses every candidate: the skeleton's search would otherwise take another
    // player's hero (of the category "Player" that its target type looks for) or a shooter.
    bool ConsiderTarget(CLayerPart* part, CLayerPart* candidate) override;
    void LoseTarget(CLayerPart* part, float timeStep) override;
    void StartAttack(CLayerPart* part) override;
    bool CanSeeInVisionCone(CLayerPart* part, CLayerPart* target) override;
    void NotifyTargetOfTracking(CLayerPart* part) override;
    bool HasLineOfSight(CLayerPart* part, CLayerPart* target) override;

    // ---- mouse data (what the player's machine reported for the next Update) ----
    // `overMap`: the cursor is over the map view and not over a window. A report off the map
    // view blocks clicks until both buttons are released over it.
    void StoreMouseData(std::int32_t x, std::int32_t y, std::uint32_t input, bool overMap);

    // ---- the interaction ----
    // Takes the interaction (or none) in place of the one in progress.
    void          SetInteraction(CInteraction* interaction) override;
    // Forgets what the player clicked: the character stands, and a button still held does
    // nothing until it is released.
    void          Reset();
    void          ClearInteraction() { SetInteraction(nullptr); }
    CInteraction* GetInteraction() const { return m_pInteraction; }
    void          StartPursuit();
    void          ResumePursuit();
    bool          IsWithinInteractionRadius();
    bool          DoFootprintsOverlap() const;
    CAICharacterProfile* GetCharacterProfile() const;

    // ---- arrival (PointClickArrival.cpp) ----
    // The character has reached the object of the interaction: the arrival rule decides.
    void          ArriveAtTarget();
    CInteraction* GetInteractionInProgress() const override { return m_pInteraction; }
    void          BlockInputUntilButtonsReleased() override { m_bDoNothingUntilReleased = 1; }
    void          RememberArrivalPositions(const SFloatPoint& character, const SFloatPoint& object) override;
    bool          IsDummyTarget(const CLayerPart* part) const override;
    CSkeletonAI&  GetSkeleton() override { return *this; }

    // ---- attacks, ammunition and spells (PointClickAttack.cpp) ----
    void StartInteraction();
    bool CheckPrimaryWeapon(CLayerPart* object);
    bool CanCastSelectedSpell();
    void OnAttackFinished(CLayerPart* part);

    // ---- hover, cursor and clicks (PointClickHover.cpp, PointClickClicks.cpp) ----
    bool          UpdateHover(CInteraction& interaction);
    void          PickObjectsAt(CInteraction& interaction);
    void          AssignPickedPart(CLayerPart* part, CInteraction& interaction);
    bool          HandleClick(CInteraction& interaction);
    bool          TryPrimaryClick(CInteraction& interaction);
    bool          TrySecondaryClick(CInteraction& interaction);
    float         ComputeInteractionRadius(const CInteraction& interaction) const;
    bool          SnapCursorToObject(const CInteraction& interaction);
    void          ChooseHoverCursor(const CInteraction& interaction);
    std::uint32_t GetScrollCursor(std::uint32_t directions) const;
    void          UpdateSmartCursor();
    void          CheckSmartCursorPath(const SFloatPoint& point);
    void          RestoreTemporaryExclusion(const CInteraction& interaction);
    void          ShowOutOfRangeCursor();

    // ---- what tests and the session read ----
    // The animated cursor (index in the animated-cursor list) the player should see; kNoCursor
    // for none. The end of each update sends it to the player who owns the character through the
    // cursor stub (as entry 0, "none", when it is kNoCursor).
    std::uint32_t GetWantedCursor() const { return m_nWantedCursor; }
    bool          IsCursorResendForced() const { return m_CursorStub.IsRestartRequested(); }
    CEntityBase*  GetDummyTarget() const { return m_pDummyTarget; }
    SFloatPoint   GetSmartCursorLocation() const { return {m_Location.first, m_Location.second}; }
    void          SetLocation(const SFloatPoint& point) { m_Location = {point.x, point.y}; }
    bool          IsSmartCursorLocationOpen() const { return m_bLocationOpen != 0; }
    bool          IsWaitingForButtonsUp() const { return m_bDoNothingUntilReleased != 0; }

    // ---- properties ----
    CLayerPartAI* m_pPursueAIToClone = nullptr;              // "Pursue AI To Clone", owned
    std::uint32_t m_nCanMoveHere = kNoCursor;                // "Cursors/CanMoveHere"
    std::uint32_t m_nCanNotMoveHere = kNoCursor;             // "Cursors/CanNotMoveHere"
    std::uint32_t m_nOutOfSecondaryFireRange = kNoCursor;    // "Cursors/OutOfSecondaryFireRange"
    std::uint32_t m_nScrollCursors[8] = {kNoCursor, kNoCursor, kNoCursor, kNoCursor,
                                         kNoCursor, kNoCursor, kNoCursor, kNoCursor};  // "Cursors/Scroll..."
    std::uint8_t  m_bSmartCursorActive = 0;                  // "Smart Cursor Active"
    float         m_fCursorSearchRadius = 52.0f;             // "Cursor Search Radius", pixels
    float         m_fPathCheckFrequency = 0.25f;             // "Cursor Path Check Frequency", seconds
    std::uint8_t  m_bDoNothingUntilReleased = 0;             // "Do Nothing Until Mouse Buttons Released"
    SFloatPair    m_Location;                                // "Debug/Potentially Open Smart Cursor Location"
    std::uint8_t  m_bLocationOpen = 0;                       // "Debug/Is Potentially Open Location Open"
    float         m_fSinceLastPathCheck = 0.0f;              // "Debug/Seconds Since Last Smart Cursor Path Check"
    SFloatPair    m_LastPathChecked{-9.0e9f, -9.0e9f};       // "Debug/Last Path Verified Smart Cursor Location"
    std::uint8_t  m_bLastPathCheckGood = 0;                  // "Debug/Last Smart Cursor Pos Path Checked Was Good"
    CEntityBase*  m_pDummyTarget = nullptr;                  // "General/Dummy Target", owned
    CInteraction* m_pInteraction = nullptr;                  // "Debug/Interaction In Progress", owned

private:
    void ProcessInput();
    // Hands the wanted cursor to the stub and sends it to the character's player.
    void SendWantedCursor(const CLayerPart& part);
    // The hover and the clicks of one frame (while clicks are not held back).
    void ReadMouse(bool anyHeld);
    void ApplyMapToDummyTarget();
    bool IsNewlyPressed(std::uint32_t bit) const { return (m_nInput & bit) && !(m_nPreviousInput & bit); }
    bool IsHeld(std::uint32_t bit) const { return (m_nInput & bit) != 0; }
    bool IsNewlyReleased(std::uint32_t bit) const { return !(m_nInput & bit) && (m_nPreviousInput & bit); }
    void StandStill();
    void HandleWeaponMessage(CMessage& message);
    CLayerPart* GetInteractionObject() const;
    CAIInteractionSpecifier* GetInteractionSpecifier() const;
    std::uint32_t CursorNamed(const char* name) const;

    CLayerPart*   Character() const { return m_Character.Get(); }

    CCheckedRef<CLayerPart, CLayerPart> m_Character;     // the part of the last Begin or Update
    std::int32_t  m_nMouseX = 0, m_nMouseY = 0;
    std::uint32_t m_nInput = 0, m_nPreviousInput = 0;
    bool          m_bInputBlocked = false;  // a swallowed click: lifted when both buttons are up
    CCheckedRef<CLayerPart, CLayerPart> m_LastCollided;
    SFloatPoint   m_CharacterAtTrigger, m_ObjectAtTrigger;
    bool          m_bHoveredWasExcluded = false;
    float         m_fHoveredXRadius = 0.0f, m_fHoveredYXRatio = 0.0f;
    std::uint32_t m_nWantedCursor = kNoCursor;
    CMouseAnimatedCursorManagerRemoteStub m_CursorStub;

    friend class CPointClickAITest;
};
