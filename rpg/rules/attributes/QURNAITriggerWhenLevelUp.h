#pragma once
// CQURNAITriggerWhenLevelUp: runs "Action" whenever the level of the character it is attached
// to changes, up or down; several levels gained between two frames run it once. The first
// frame only records the level, so attaching it to a character of any level does not fire it.
// A part without character statistics never fires and records nothing.
//
// Contract: owns its action. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"

#include <cstdint>

class CAction;

class CQURNAITriggerWhenLevelUp : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CQURNAITriggerWhenLevelUp)

public:
    ~CQURNAITriggerWhenLevelUp() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;

private:
    CAction*     m_pAction = nullptr;        // "Action", owned
    std::int32_t m_nLastLevel = 0;           // "Debug/Last Level"
    std::uint8_t m_bLastLevelInitialized = 0;  // "Debug/Last Level Initialized"
};
