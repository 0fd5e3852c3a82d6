#pragma once
// CAIRippleGround, StartGroundRipple
//
// A ground ripple moves the terrain's elevation toward a target in an ellipse that grows around a
// small client-side entity: every update the radius grows by its rate, and each cell inside it
// moves one elevation step per pixel of growth (cells in a 91-pixel ring beyond move
// proportionally less), never past the target and never outside the do-not-modify band. When the
// radius reaches its end the done action runs (by default it deletes the entity, and the AI with
// it). Each machine runs its own ripple on the terrain of its local player's map.
//
// Bad input: settings from peers are checked by SGroundRipple::IsSound before a ripple starts,
// and a ripple whose settings fail it (a damaged save) ends at once; 0 seconds, and a time
// shorter than the update, grow the whole radius at once; a negative radius read back starts
// from 0. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;

// The settings that the ripple action and the ripple AI share, with their property names.
struct SGroundRipple {
    std::int32_t targetElevation = 127;   // "Target Elevation", 0 to 255
    float        seconds = 1.0f;          // "Num Seconds To Push", 0 to 5
    float        finalRadius = 128.0f;    // "Final X Radius", 64 to 448 pixels
    float        ratio = 0.71276593f;     // "YX Ratio", 0.3 to 2
    std::int32_t modifyAtMost = 255;      // "Do Not Modify If GreaterThan"
    std::int32_t modifyAtLeast = 0;       // "Do Not Modify If Less Than"

    // Whether every value is finite and in its property's range.
    bool IsSound() const;
    // Adds the six properties for a settings field at `offset` in the registering class.
    static void RegisterProperties(CClassInfo& info, std::uint32_t offset);
};

class CAIRippleGround : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIRippleGround)

public:
    ~CAIRippleGround() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;
    // Drops the legacy property "Done".
    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    SGroundRipple m_Ripple;
    CAction*      m_pDoneAction = nullptr;  // "Done Action", owned
    float         m_fRadius = 0.0f;         // "Debug/Current X Radius"
    float         m_fLeftover = 0.0f;       // "Debug/Leftover Error": steps earned, not yet spent
};

// Places a ripple entity (model "Position Marker", else the first model) with a CAIRippleGround
// of the settings at (x, y) on the map; the AI owns `doneAction`. Null map: nothing (the action
// is deleted).
void StartGroundRipple(CLayer* map, float x, float y, const SGroundRipple& ripple, CAction* doneAction);
