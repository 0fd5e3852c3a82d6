#pragma once
// vlCarFeedback: the vibration feedback of a player's car, the engine's sequencer with the
// game's eleven patterns (ids 0-10) and an update that starts them from the car's state:
// revving at the start, wheel slip, bottoming out, the road surface, a bogging engine, water.
// The damage part starts the impact patterns. A pattern does not overlap itself, and the light
// bump (5) waits while slip or hit patterns play; at most eight patterns play at once.
//
// The car is borrowed and outlives it; the pad device comes from the sequencer. Main thread
// only; nothing allocates (the patterns are static tables).

#include <cstdint>

#include "racing/zel/src/vehicle/driver/Feedback.h"

class vlCar;

struct vlFeedbackPattern {
    int                 length;
    const float*        channel0;
    const float*        channel1;
    const std::int32_t* priorities;
};

class vlCarFeedback : public vehFeedback {
public:
    static constexpr int kPatterns = 11;

    vlCarFeedback();

    int  GetChannelCount() const override { return kChannels; }
    bool PlayPattern(int id) override;
    bool Update() override;
    virtual void TakeGear();

    void SetCar(vlCar* car) { m_car = car; }
    // Null for ids outside 0-10.
    static const vlFeedbackPattern* GetPattern(int id);
    int GetGear() const { return m_gear; }

private:
    vlCar*       m_car = nullptr;   // borrowed
    std::int32_t m_playing[kTracks] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t m_gear = 1;
};
