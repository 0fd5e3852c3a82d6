#pragma once
// vlChaseCS: the game's chase camera, the engine's track camera whose field of view widens and
// whose distance limits grow as the car speeds up: the car's speed (0 in reverse gear) is
// filtered by SSFilter per frame, eased on a quarter cosine between SSSpeedMin and SSSpeedMax,
// and gives the field of view from SSFovMin to SSFovMax (plus the nitro's widening) and the
// limits from SSDistMin/SSDistMax to those times SSDistScale. Above 50 mph it passes through the
// objects of collision type 0x20000.
//
// vlSituationChaseCS: the player's cinematic camera, a chase camera with seven situation blocks
// (wheelie, nose wheelie, sideways, burnout, air, turn, reverse) of look point, offset and
// distances; SetSituation copies one in and snaps the camera there.
//
// Both answer the class name "camTrackCS" in "tune/camera". Their tune values are range-checked
// after loading (an empty speed span never divides); a speed that is not finite leaves the
// filtered speed as it was. Main thread only; nothing allocates per frame.

#include "racing/zel/src/camera/TrackCS.h"

class vlChaseCS : public camTrackCS {
public:
    static constexpr std::uint32_t kPassAtSpeed = 0x20000;
    static constexpr float         kPassSpeed = 22.352f;   // 50 mph

    vlChaseCS();

    void AddFields(datParser& parser) override;
    void PostLoad() override;
    void Reset() override;
    void Update() override;

    void SetDistFromOffset();

    float SSSpeedMin = 15.0f;
    float SSSpeedMax = 55.0f;
    float SSFovMin = 40.0f;
    float SSFovMax = 60.0f;
    float SSDistScale = 0.7f;
    float SSDistMin = 5.0f;
    float SSDistMax = 7.0f;
    float SSFilter = 0.1f;
    float filteredSpeed = 0.0f;

protected:
    void CheckTune() override;
    // The car's speed, 0 in reverse gear or without a car.
    float ForwardSpeed() const;
    void  AddChaseFields(datParser& parser);
};

// One situation of the cinematic camera.
struct vlChaseBlock {
    virtual ~vlChaseBlock() = default;
    Vector3 TrackTo{0.0f, 1.0f, 0.5f};
    Vector3 Offset{0.0f, 0.0f, 2.0f};
    float   DistMin = 2.0f;
    float   DistMax = 5.0f;
};

class vlSituationChaseCS : public vlChaseCS {
public:
    enum Situation { kNone = -1, kWheelie, kNosie, kSide, kBurnout, kAir, kTurn, kReverse, kSituationCount };

    vlSituationChaseCS();

    void AddFields(datParser& parser) override;
    // Copies block `index` in (Wheelie and Turn scaled by `scale`), mirrored when the car turns
    // the other way, and snaps; -1 only clears the situation; the current one changes nothing.
    void SetSituation(int index, float scale);
    int  GetSituation() const { return m_situation; }

    vlChaseBlock blocks[kSituationCount];

protected:
    void CheckTune() override;

private:
    int m_situation = kNone;
};
