#pragma once
// camTrackCS: the chase camera. It places its goal behind and above the car it follows,
// looking at a point on the car, and lets the approach smoothing follow that goal. Around that
// core: it turns round to look backwards while the car reverses (ReverseOn 1: after RevDelay
// seconds of reversing; -1: always; 0: never), pitches with hills, loosens its horizontal lag
// as the car speeds up, snaps closer while the car tumbles, and keeps out of walls (a swept
// sphere or a probe from the look point), floors and ceilings. The goal never lies below the
// look point. Class name (tune file extension) "camTrackCS", folder "tune/camera".
//
// The queries go to the engine's current physics level and skip the car's own instance; with
// no level the camera only follows. MinHardSteer, DriftDelay, FrontRate, RearRate, FlipDelay,
// SteerOn, SteerMin and SteerAmt are read and written for the files' sake and change nothing.
// A speed that is not finite keeps the last one. Main thread only; nothing allocates per frame.

#include <cstdint>

#include "racing/zel/src/camera/ApproachCS.h"

class camTrackCS : public camApproachCS {
public:
    camTrackCS();

    void        AddFields(datParser& parser) override;
    // Checks the values; then CameraNear 0.5 and AppXZPos = MaxAppXZPos whatever the file said.
    void        PostLoad() override;
    const char* GetClassName() const override { return "camTrackCS"; }
    void        Reset() override;
    void        Update() override;

    void UpdateState();
    void UpdateHill();
    void PlaceGoal();
    void UpdateApproachRate();
    void Collide();
    void ClampHeight(float previousHeight);

    // The mean slope under the car: the z part, in the frame's axes, of the contact normals of
    // the wheels on the ground (0 when none is).
    static float GroundSlope(const vehSim& car, const Matrix34& frame);

    std::int32_t  firstFrame = 1;
    Vector3       Offset{0.0f, 1.9f, 7.7f};
    std::int32_t  CollideType = 1;
    float         CollideHeight = 0.5f;
    std::int32_t  MinMaxOn = 0;
    std::int32_t  TrackBreak = 0;
    float         MinAppXZPos = 2.0f;
    float         MaxAppXZPos = 12.0f;
    float         MinSpeed = 5.0f;
    float         MaxSpeed = 35.0f;
    float         AppInc = 5.0f;
    float         AppDec = 10.0f;
    float         MinHardSteer = 0.8f;
    float         DriftDelay = 0.3f;
    float         VertOffset = 0.0f;
    float         FrontRate = 0.55f;
    float         RearRate = 0.5f;
    float         FlipDelay = 0.5f;
    std::int32_t  SteerOn = 0;
    float         SteerMin = 0.5f;
    float         SteerAmt = 3.5f;
    float         HillMin = -0.8f;
    float         HillMax = 1.25f;
    float         HillLerp = 0.1f;
    float         RevDelay = 2.0f;
    float         RevOnApp = 2.0f;
    float         RevOffApp = 4.0f;
    float         orbit[6] = {};            // [2] the reverse yaw; cleared when the camera snaps
    float         airborneTime = 0.0f;
    float         groundedTime = 0.0f;
    std::int32_t  grounded = 1;
    std::int32_t  breakState = 0;
    std::int32_t  brokeThisFrame = 0;
    float         steering = 0.0f;
    float         speed = 0.0f;
    float         hillPitch = 0.0f;
    std::uint8_t  reversing = 0;
    float         reverseTime = 0.0f;
    float         reverseSign = 1.0f;
    std::int32_t  collisionCount = 0;
    float         startDistance2 = 0.0f;
    float         currentDistance2 = 0.0f;
    Vector3       goalPosition{0.0f, 0.0f, 0.0f};
    std::uint32_t collisionFlags = 31;

protected:
    void CheckTune() override;
    // The fields of this class, Offset to JoltAmplitude, in their file order.
    void AddTrackFields(datParser& parser);

private:
    int  Gear() const;
    // Turns the goal about the look point: by -pitch about the axis, then by yaw about world up.
    void TurnGoal(const Vector3& pitchAxis, float pitch, float yaw);
    void LookPointCollision(const Vector3& pitchAxis);

    Vector3 m_side{1.0f, 0.0f, 0.0f};   // the last usable side axis (a car pointing straight up has none)
};
