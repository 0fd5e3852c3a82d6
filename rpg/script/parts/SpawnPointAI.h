#pragma once
// CSpawnPointAI
//
// The AI of a spawn point: the session calls Spawn for each character it places there. With
// "Set Facing Angle" an animated character (and its attached children) is turned to "Facing
// Angle" at once, and the first player's control AI faces that way too. "Per Party Spawn
// Action" runs for the first character of an arriving party only, "Per Character Spawn Action"
// for every character; both with the spawn part as trigger part and the character as
// instigator. Actions are owned. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;

class CSpawnPointAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CSpawnPointAI)

public:
    ~CSpawnPointAI() override { DestroyOwnFields(); }

    void Spawn(CLayerPart* spawnPart, CLayerPart* character, bool firstOfParty);
    // The facing arrow, when the point sets a facing.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CAction*     m_pPerPartySpawnAction = nullptr;      // "Per Party Spawn Action", owned
    CAction*     m_pPerCharacterSpawnAction = nullptr;  // "Per Character Spawn Action", owned
    std::uint8_t m_bSetFacingAngle = 0;                 // "Set Facing Angle"
    float        m_fFacingAngle = 180.0f;               // "Facing Angle", degrees
};
