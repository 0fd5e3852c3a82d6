#pragma once
// CQURNGrannyAnimationFile, CQURNGrannyAnimationFileAttack
//
// The game's kinds of skeletal animation. A walking kind scales its playback rate by an
// expression evaluated for the character being drawn; an attack kind also carries the points
// after which the attack may be interrupted and from where a quickly repeated attack replays.
// The animation list picks the kind from the name (ChooseAnimationClass) and gives a kind
// without an expression the default from the general objects (ApplyGameKindDefaults).
//
// Contract: the multiplier never changes the stored speed; an expression that fails, or no
// character being drawn, leaves the plain rate. Main thread only.
#include "rpg/models/granny/animation/GrannyAnimationFile.h"

class CExpression;

class CQURNGrannyAnimationFile : public CGrannyAnimationFile {
    DECLARE_CLASS_INFO(CQURNGrannyAnimationFile)

public:
    ~CQURNGrannyAnimationFile() override;

    float GetPlaybackFramesPerSecond(float modelScale) override;

    CExpression*  GetSpeedMultiplier() const { return m_pSpeedMultiplier; }
    bool          IsSpeedMultiplierAutoSet() const { return m_bAutoSetSpeedMultiplier != 0; }

    CExpression*  m_pSpeedMultiplier = nullptr;  // "Playback Speed Multiplier", owned
    std::uint8_t  m_bAutoSetSpeedMultiplier = 0;
};

class CQURNGrannyAnimationFileAttack : public CQURNGrannyAnimationFile {
    DECLARE_CLASS_INFO(CQURNGrannyAnimationFileAttack)

public:
    ~CQURNGrannyAnimationFileAttack() override { DestroyOwnFields(); }

    float GetQuickReplayPercent() const override { return m_fQuickReplayPoint; }
    float GetInterruptPercent() const override { return m_fInterruptPoint; }
    void  SetInterruptPercent(float value) override { m_fInterruptPoint = value; }
    void  SetQuickReplayPercent(float value) override { m_fQuickReplayPoint = value; }

    float m_fInterruptPoint = 60.0f;   // "Can Interrupt After"
    float m_fQuickReplayPoint = 0.0f;  // "Quick RePlay Point"
};

// The class an animation of this name loads as: a game kind for names that begin with "Walk",
// "Run" (walking), "Bow", "CrossBow", "SpellCast" (ranged) or "Attack" (melee); else
// `storedClass`, the class its settings file names.
const char* ChooseAnimationClass(const char* name, const char* storedClass);
// A game kind without an expression gets a copy of the general object of its kind, and an
// attack kind then interrupts after 100 % and replays from 0 %. `name` is the animation's.
void ApplyGameKindDefaults(CGrannyAnimationFile& animation, const char* name);
