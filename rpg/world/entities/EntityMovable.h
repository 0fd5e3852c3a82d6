#pragma once
// CEntityMovable (least form)
//
// The moving entity belongs to the world's entity stage. Scripts need to set its velocity and
// acceleration, and behaviours and scripts place it through its pending position (where it
// moves at its next motion step); this least form keeps the three. The entity stage completes
// this class (motion, the came-from record).

#include "rpg/core/properties/VectorProperty.h"
#include "rpg/world/entities/EntityAnimated.h"

class CEntityMovable : public CEntityAnimated {
    DECLARE_CLASS_INFO(CEntityMovable)

public:
    ~CEntityMovable() override { DestroyOwnFields(); }

    void            SetVelocity(const SVector3& velocity) { m_Velocity = velocity; }
    const SVector3& GetVelocity() const { return m_Velocity; }
    void            SetAcceleration(const SVector3& acceleration) { m_Acceleration = acceleration; }
    const SVector3& GetAcceleration() const { return m_Acceleration; }
    void            SetPendingPosition(float x, float y) { m_PendingPosition = {x, y}; }
    SFloatPoint     GetPendingPosition() const { return m_PendingPosition; }

private:
    SVector3 m_Velocity;
    SVector3 m_Acceleration;
    SFloatPoint m_PendingPosition;
};
