#pragma once
// CCameraTrakerAI
//
// Keeps a player's view on the part it is attached to: every update of the part the view moves
// toward the part (its feet lifted by its rendering height) at "Camera Speed" pixels per second,
// or jumps there at speed 0 ("Immediately"). In a network game the view moved is that of the
// player whose character the part is (player 0 for any other part). "Camera Tracking Mode" is
// the view movement's mode (0 centres at once, 1 eases, 2 places). A tracker put on the player's
// own character ("Debug/IsOnPlayer") rests while a cut scene plays, which moves the camera
// itself. Scripts that take the camera over remove it by marking it for deletion.
//
// Contract: "Debug/Got Caught Up" is set once the view reaches the part and never cleared here.
// Nothing happens without a session. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CEnumNameTable;

// "Exact", "Gradual", "Stay Within Rect": the modes of the view movement.
CEnumNameTable& GetCameraTrackingModeList();

class CCameraTrakerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CCameraTrakerAI)

public:
    ~CCameraTrakerAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;

    void SetOnPlayer(bool onPlayer) { m_bOnPlayer = onPlayer; }
    void SetActive(bool active) { m_bActive = active; }
    void SetSpeed(float pixelsPerSecond) { m_fSpeed = pixelsPerSecond; }
    bool HasCaughtUp() const { return m_bCaughtUp; }

private:
    bool          m_bActive = true;     // "Active"
    float         m_fSpeed = 0.0f;      // "Camera Speed", pixels per second; 0: at once
    bool          m_bCaughtUp = true;   // "Debug/Got Caught Up"
    std::uint32_t m_nMode = 1;          // "Camera Tracking Mode"
    bool          m_bOnPlayer = false;  // "Debug/IsOnPlayer"
};
