#pragma once
// CPlayerControlAI
//
// The registered base under which a spawn point looks for the AI that turns a player's input
// into the movement of the player's character; data and the spawn point name it, and no class
// of the program derives from it, so it is never made. It keeps the player it serves ("Player
// Num") and the direction the character faces when no input turns it, which code that places or
// turns the character from outside (a spawn point's "Set Facing Angle") sets.
//
// Contract: main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CPlayerControlAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CPlayerControlAI)

public:
    ~CPlayerControlAI() override { DestroyOwnFields(); }

    // A unit vector in map coordinates.
    void SetFacingDirection(float x, float y)
    {
        m_fFacingX = x;
        m_fFacingY = y;
    }
    float GetFacingX() const { return m_fFacingX; }
    float GetFacingY() const { return m_fFacingY; }

    std::uint32_t GetPlayerNum() const { return m_nPlayerNum; }

private:
    float         m_fFacingX = 1.0f;
    float         m_fFacingY = 0.0f;
    std::uint32_t m_nPlayerNum = 0;  // "Player Num"
};
