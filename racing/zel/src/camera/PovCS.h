#pragma once
// camPovCS: the point-of-view camera. It rides on the car at Offset in the car's frame (the
// driver's eye, the bumper), turned by Pitch and the yaw, and with reverse mode -1 sits at
// ReverseOffset looking backwards with its pitch mirrored. The approach smoothing follows that
// goal, kept between MinDist and MaxDist of the look point (TrackTo in the car's frame), and a
// sphere test of CollideRadius pushes it out of geometry. Class name "camPovCS" in
// "tune/camera"; a loaded CameraNear is always replaced by 0.1. A target whose matrix is not
// finite is ignored for that frame. Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/zel/src/camera/ApproachCS.h"

class camPovCS : public camApproachCS {
public:
    camPovCS();

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetClassName() const override { return "camPovCS"; }
    void        Reset() override;
    void        Update() override;

    void PlaceGoal();

    Vector3       Offset{0.0f, 1.6f, 0.7f};
    Vector3       ReverseOffset{0.0f, 1.7f, 0.75f};
    float         POVJitterAmp = 0.0f;   // read and written; no effect
    float         yaw = 0.0f;
    float         Pitch = 0.0f;
    float         yawOverride = 0.0f;    // replaces the yaw when not 0
    float         CollideRadius = 1.0f;
    std::uint32_t collisionFlags = 31;

protected:
    void CheckTune() override;

private:
    Vector3 m_lastTargetPosition{0.0f, 0.0f, 0.0f};
};
