#pragma once
// CEntityAnimated (least form)
//
// The entity that plays its model's sequences belongs to the world's entity stage. Models,
// animation triggers and previews need its class descriptor, its frame position with the
// hold-frame flag, its movement angle, switching sequences by name, and its creator; switches
// need its behaviour stack, which its AI update advances. This least form offers that as plain
// state (no map, no movement, no drawing). The entity stage completes the class.

#include "rpg/world/EntityBase.h"
#include "rpg/world/EntityBehaviorStack.h"

#include <cstdint>

class CEntityAnimated : public CEntityBase {
    DECLARE_CLASS_INFO(CEntityAnimated)

public:
    ~CEntityAnimated() override { DestroyOwnFields(); }

    // Also starts the model's "Seq./Default Sequence" by name.
    void  SetModel(std::uint32_t modelIndex) override;
    void  SetCreator(CLayerPart* creator) override { m_pCreatedBy = creator; }
    float GetFacingAngle() const override { return m_fMovementAngle; }
    void  GetPosition(SFloatPoint& out) const override { out = {m_fX, m_fY}; }
    void  SetPosition(float x, float y) override { m_fX = x, m_fY = y; }
    float GetX() const override { return m_fX; }
    float GetY() const override { return m_fY; }

    // False when the model has no sequence of that name; no change when it is current; else
    // the sequence restarts at frame 0.
    bool        SetSequence(const char* name);
    void        SetCurFrame(float position) { m_fCurFrame = position; }
    float       GetCurFrame() const { return m_fCurFrame; }
    void        SetHoldFrame(bool hold) { m_bHoldFrame = hold ? 1 : 0; }
    bool        IsFrameHeld() const { return m_bHoldFrame != 0; }
    void        SetMovementAngle(float angle) { m_fMovementAngle = angle; }
    float       GetMovementAngle() const { return m_fMovementAngle; }
    CLayerPart* GetCreatedBy() const { return m_pCreatedBy; }

    CEntityBehaviorStack& GetBehaviorStack() { return m_Behaviors; }
    void                  UpdateAIs(float timeStep) override;

private:
    float        m_fX             = 0.0f;
    float        m_fY             = 0.0f;
    float        m_fMovementAngle = 0.0f;     // "Position/Movement Angle"
    float        m_fCurFrame      = 0.0f;     // "Debug/Current Frame"
    std::uint8_t m_bHoldFrame     = 0;
    CLayerPart*  m_pCreatedBy     = nullptr;  // "Debug/Created By"
    CEntityBehaviorStack m_Behaviors;
};

// The part as an animated entity; null for any other part or none.
inline CEntityAnimated* AsAnimatedEntity(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityAnimated::GetStaticClassInfo()) ? static_cast<CEntityAnimated*>(part)
                                                                          : nullptr;
}
