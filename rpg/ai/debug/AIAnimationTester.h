#pragma once
// CAIAnimationTester
//
// Lets a designer play a model's animations from the keyboard: 1 to 9 play the first sequence
// of the 1st to 9th group of sequences (runs of sequences whose names share the word before the
// first space), with 0 held the 10th to 18th; Left Ctrl loops, Left Shift holds the last frame;
// "=" and "-" turn the entity half a turn a second. Animated entities only. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CModel;

class CAIAnimationTester : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIAnimationTester)

public:
    ~CAIAnimationTester() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;

    // The index of the first sequence of the group of the rank; -1 beyond the last group.
    static std::int32_t FindGroupSequence(const CModel& model, std::uint32_t rank);
    // The group rank the digit keys choose; -1 when no key 1 to 9 is down.
    static std::int32_t ChosenRank();
};
