#pragma once
// vlFeVehicle3d: the front end's turntable, the kit's vehicle view with the player's turn on top
// of its slow spin (Page Up / Page Down, or the third analog axis of the game pads) and its
// display type lit in the colour table's vehicle colours. It answers to its base's class name.
// Main thread only.

#include "racing/uikit/icons/Vehicle3d.h"

// v folded into lo..hi: below lo it comes in from hi, above hi from lo; hi < lo leaves v and
// an empty range gives lo.
float Wrap(float v, float lo, float hi);

class vlFeVehicle3d : public vlUiVehicle3d {
public:
    static constexpr float kTurnKeyShare = 0.8f;
    static constexpr float kPadDeadZone = 0.4f;

    vlFeVehicle3d(const char* name, int priority, uiMaster* parent = nullptr);

    void  Update() override;
    float StepYaw(float yaw) override;

    // The turn of this frame from the keys or the pads, radians.
    float TurnInput();

    float turnSpeed = 3.1415927f;   // radians per second at full deflection
    bool  stickSeen = false;        // a pad moved once; from then on opposite pads cancel out
};
