#pragma once
// The script actions that reach into the game session: saving and loading, ending the game, a
// debugging print, an enemy-proximity test, the multiplayer test, and two old actions kept so that
// old map files still read (they keep their data and do nothing).
//
// CAutoSaveAction and CDisplayLoadSavedGameWindowAction do their work at the start of the next
// game update (the game's deferred calls, first in first out), never inside the map update that
// runs them: a save or a window there would act on maps being updated. Their deferred calls hold
// nothing of the action, which its owner may delete meanwhile.
//
// Contract: the actions keep no state between runs. Main thread only.

#include "rpg/core/text/LocalizedText.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"
#include "rpg/script/effects/EffectActions.h"

// Saves the game to SaveGames/Autosave.sav at the next update. "Display Name for Save Game" is
// carried for the data's sake; the save does not use it. Answers true.
class CAutoSaveAction : public CAction {
    DECLARE_CLASS_INFO(CAutoSaveAction)

public:
    static constexpr const char* kSavePath = "SaveGames/Autosave.sav";

    ~CAutoSaveAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CLocalizedText m_DisplayName;  // "Display Name for Save Game"
};

// Opens the load window of the role-playing session at the next update. Answers true.
class CDisplayLoadSavedGameWindowAction : public CAction {
    DECLARE_CLASS_INFO(CDisplayLoadSavedGameWindowAction)

public:
    ~CDisplayLoadSavedGameWindowAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

// Old data: looks "New Compass Target" up (reporting a name that finds nothing) and does nothing
// else. Answers true.
class CSetCompassTargetAction : public CAction {
    DECLARE_CLASS_INFO(CSetCompassTargetAction)

public:
    ~CSetCompassTargetAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_NewCompassTarget;  // "New Compass Target"
};

// True when an enemy (the "Enemy" category, or category bit 20) stands within 320 pixels, on
// either axis, of the first player character's map position; false without that character.
class CIsEnemyNearbyAction : public CAction {
    DECLARE_CLASS_INFO(CIsEnemyNearbyAction)

public:
    static constexpr std::int32_t  kReach = 320;
    static constexpr std::uint32_t kExtraCategoryBit = 0x100000;

    ~CIsEnemyNearbyAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

// Hands "Text" to the game's diagnostic texts (which the role-playing game does not show).
// Answers true.
class CPrintAction : public CAction {
    DECLARE_CLASS_INFO(CPrintAction)

public:
    ~CPrintAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

private:
    CStr m_Text;  // "Text"
};

// Old data: its base's properties and "Use Primary"; runs as its base (nothing, true).
class CDischargeWeaponThisFrameAction : public CDischargeWeaponThisFrameBaseAction {
    DECLARE_CLASS_INFO(CDischargeWeaponThisFrameAction)

public:
    ~CDischargeWeaponThisFrameAction() override { DestroyOwnFields(); }

private:
    std::uint8_t m_bUsePrimary = 1;  // "Use Primary"
};

// Asks the role-playing session to end the game at its next update. Answers true.
class CEndGameAction : public CAction {
    DECLARE_CLASS_INFO(CEndGameAction)

public:
    ~CEndGameAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};

// True while the game's network session is active.
class CIsMultiplayerGameAction : public CAction {
    DECLARE_CLASS_INFO(CIsMultiplayerGameAction)

public:
    ~CIsMultiplayerGameAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
};
