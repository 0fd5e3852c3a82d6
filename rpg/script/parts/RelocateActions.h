#pragma once
// CRelocateAction, CTeleportAction
//
// Move characters between maps, or between points of one map. Running either action moves each
// part "Who To Switch" names ("Player#..." is taken as "Player1", and stays so in the action);
// the mover is that part when it is on the player's side, else the first player character. A
// player character moves only when the party is ready (unless "Ignore Party Ready Rules"): the
// game object and the global message handlers are asked with an "ArePlayersReadyToRelocate-
// Message", and a refusal changes nothing. The mover then records where it came from
// ("Position/Came From ..."), its companions leave the map into the holder of the part each
// follows, and either the game is asked to load "New Map Name" at its next update and place the
// party at "New Location" there, or, when the destination is the current map ("$return" to a
// position on this map), the mover moves at once. "$return" sends a mover back to its recorded
// map and position; "$0,0" is the map origin, or the recorded position when returning.
//
// A missing map file or a playing cut scene refuses the map change (the first with two on-screen
// messages, the second with a script report). Both are checked before anything of the mover
// changes, so a refused change strands no companion and keeps the came-from record.
//
// CTeleportAction does the same, then, whether or not anything moved, hides the instigator while
// a copy of its "Warp Behavior" warps it in a temporary task, and plays "Teleporter.wav" for every
// player.
//
// Ownership: the teleport owns its warp behaviour. Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CEnumNameTable;

// The return-to-map directives: how likely the game comes back to the map it leaves.
enum EMapCachingDirective : std::uint32_t {
    kMapCachingInvalid = 0,
    kMapCachingDefinitelySoon = 1,
    kMapCachingProbablySoon = 2,
    kMapCachingUnlikelySoon = 3,
    kMapCachingNever = 4,
};
CEnumNameTable& GetMapCachingDirectiveNames();

// Whether the game object and then the global message handlers let the party of the mover leave
// ("ArePlayersReadyToRelocateMessage").
bool ArePlayersReadyToRelocate(CLayerPart* mover);

class CRelocateAction : public CAction {
    DECLARE_CLASS_INFO(CRelocateAction)

public:
    CRelocateAction() = default;
    // A relocation to the named map (its index in the map file list, kNoIndex when it is not
    // listed, which requests no map change) at the spawn text plus the offset.
    CRelocateAction(const char* mapName, const char* spawnText, float offsetX, float offsetY,
                    std::uint32_t returnDirective);
    ~CRelocateAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    bool ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CLayerPart* target) override;

    // The destination of the mover: the map of "New Map Name" (empty: stay on this map) and the
    // spawn text, both turned back by "$return".
    void ResolveDestination(CLayerPart* mover, CStr& mapName, CStr& spawnText) const;
    // Records, gathers and requests (or moves at once, for an empty map name); see above.
    bool Relocate(CLayerPart* mover, const CStr& mapName, const CStr& spawnText);
    // Takes the Active companions of the mover's map off it, each into the holder AI of the part
    // it follows. Nothing for a mover that is a character outside the player's side.
    void GatherCompanions(CLayerPart* mover);

    std::uint32_t m_nReturnToMap = kMapCachingInvalid;  // "Return to map"
    std::uint32_t m_nNewMapName = 0;                    // "New Map Name": an index in the map file list
    CStr          m_NewLocation;                        // "New Location"
    CStr          m_WhoToSwitch;                        // "Who To Switch"
    std::uint8_t  m_bRelativePosition = 0;              // "Relative Position"
    std::uint8_t  m_bIgnorePartyReadyRules = 0;         // "Ignore Party Ready Rules"

protected:
    // Runs the action on the parts "Who To Switch" names.
    bool SwitchTargets(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator);

private:
    // Whether the map change can be made: refusals are shown or reported, and set the answer the
    // action then gives (true for a playing cut scene).
    bool CanChangeMap(const CStr& mapName, bool& answer) const;

    float m_fOffsetX = 0.0f;  // the relocation offset, a working value
    float m_fOffsetY = 0.0f;
};

class CTeleportAction : public CRelocateAction {
    DECLARE_CLASS_INFO(CTeleportAction)

public:
    ~CTeleportAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CObject* m_pWarpBehavior = nullptr;  // "Warp Behavior", owned: a CRenderEffectBehavior
};
