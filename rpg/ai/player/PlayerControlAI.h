#pragma once
// CPlayerControlAI (least form)
//
// The AI that turns a player's input into the movement of the player's character. Code that
// places or turns the character from outside (a spawn point, for instance) sets the direction
// the character faces when no input turns it; the input handling comes with the player's own
// AI stage.

#include "rpg/ai/base/LayerPartAI.h"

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

private:
    float m_fFacingX = 1.0f;
    float m_fFacingY = 0.0f;
};
