#pragma once
// CEntityMovable
//
// An animated entity that moves by itself: a velocity and an acceleration (pixels per second,
// z raising the rendering height), a friction (the fraction of the velocity removed at every
// update, whatever its length; text outside 0 to 1 reads as the nearer end) and a pending position that its next update moves it to. The
// motion pass (RunAIPassOne) turns acceleration and velocity into the pending position; the
// update (UpdateAIs) places the entity there, through the map's bouncing slide when it has "Tries
// To Collide". Behaviours and scripts place a moving entity through its pending position.
//
// The bounce values come from the model: an entity without a model bounces with none; a model
// whose "Move/Bounce Factor" lies outside [0, 1] ends the program with a fatal box at the first
// bounce test (a data error the model must fix).
//
// Also answers the clear-line questions of AIs and weapons through the map's sweeps. Main thread
// only.

#include "rpg/core/properties/values/VectorProperty.h"
#include "rpg/world/collision/SweepGeometry.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

class CLineCollisionQuery;

class CEntityMovable : public CEntityAnimated {
    DECLARE_CLASS_INFO(CEntityMovable)

public:
    ~CEntityMovable() override { DestroyOwnFields(); }

    // The motion pass, while "Active" and not "Debug/Stationary"; then the AIs' first pass.
    void RunAIPassOne(float timeStep) override;
    // While "Active": the animated update, then the move to the pending position.
    void UpdateAIs(float timeStep) override;
    // The pending position follows; a current sequence with a movement track keeps the sprite
    // on its whole frame (a place beyond the integers puts it at their nearer limit).
    void SetPosition(float x, float y) override;
    // A collision test in a look-ahead that skips the mover is declined; the rest goes to the
    // destructable entity.
    bool HandleMessage(CMessage* message) override;

    // Fills the segment (position to pending position), the velocity and the model's bounce values.
    virtual void GetCollisionResponse(SSegmentRecord& record, CLineCollisionQuery& query);
    // Takes the velocity the slide left in the contact record.
    virtual void ApplyCollisionResponse(const SCollisionHit& contact);

    void  SetFriction(float friction) { m_fFriction = friction; }
    float GetFriction() const { return m_fFriction; }

    void            SetVelocity3(const SVector3& velocity) { m_Velocity = velocity; }
    void            SetVelocity(const SFloatPoint& velocity) { SetVelocityXY(velocity.x, velocity.y); }
    void            SetVelocityXY(float x, float y) { m_Velocity.x = x, m_Velocity.y = y; }
    // Along "Position/Movement Angle".
    void            SetSpeedAlongMovingAngle(float speed);
    void            AddVelocity3(const SVector3& v) { m_Velocity = {m_Velocity.x + v.x, m_Velocity.y + v.y, m_Velocity.z + v.z}; }
    void            AddVelocity(const SFloatPoint& v) { AddVelocityXY(v.x, v.y); }
    void            AddVelocityXY(float x, float y) { m_Velocity.x += x, m_Velocity.y += y; }
    const SVector3& GetVelocity() const { return m_Velocity; }
    void            GetVelocityPair(SFloatPoint& out) const { GetVelocityXY(out.x, out.y); }
    void            GetVelocityXY(float& x, float& y) const { x = m_Velocity.x, y = m_Velocity.y; }
    // The velocity projected on the moving direction; unchanged when either component is 0.
    void            GetVelocityAlongMovingAngle(SFloatPoint& out) const;

    void            SetAcceleration3(const SVector3& a) { m_Acceleration = a; }
    void            SetAcceleration(const SFloatPoint& a) { SetAccelerationXY(a.x, a.y); }
    void            SetAccelerationXY(float x, float y) { m_Acceleration.x = x, m_Acceleration.y = y; }
    void            AddAcceleration3(const SVector3& a)
    {
        m_Acceleration = {m_Acceleration.x + a.x, m_Acceleration.y + a.y, m_Acceleration.z + a.z};
    }
    void            AddAcceleration(const SFloatPoint& a) { AddAccelerationXY(a.x, a.y); }
    void            AddAccelerationXY(float x, float y) { m_Acceleration.x += x, m_Acceleration.y += y; }
    const SVector3& GetAcceleration() const { return m_Acceleration; }
    void            GetAccelerationPair(SFloatPoint& out) const { GetAccelerationXY(out.x, out.y); }
    void            GetAccelerationXY(float& x, float& y) const { x = m_Acceleration.x, y = m_Acceleration.y; }

    void        SetPendingPosition(float x, float y) { m_PendingPosition = {x, y}; }
    SFloatPoint GetPendingPosition() const { return m_PendingPosition; }

    // A swept test of the bounds polygon from the position to the point; true when nothing
    // blocks (the contact record gets the contact otherwise). False off a map or without a polygon.
    bool CanMoveTo(const SFloatPoint& point, SCollisionHit& contact);
    // A point sweep from the map position (plus the own offset) to the target; the entity is
    // excluded from the test. True when nothing was hit.
    bool HasClearLine(const SFloatPoint& target, SCollisionHit& contact, const SFloatPoint* ownOffset,
                      CLayerPart** hitPart);
    // The same towards the part's map position (plus the target offset), with both excluded; the
    // contact's fraction is 1.0 afterwards.
    bool HasClearLineToPart(CLayerPart& target, SCollisionHit& contact, const SFloatPoint* targetOffset,
                            const SFloatPoint* ownOffset);

private:
    float       m_fFriction = 0.0f;  // "Friction"
    SVector3    m_Velocity;          // "Velocity X", "Velocity Y"
    SVector3    m_Acceleration;      // "Acceleration X", "Acceleration Y"
    SFloatPoint m_PendingPosition;
};

// The part as a movable entity; null for any other part or none.
inline CEntityMovable* AsMovable(CLayerPart* part)
{
    return part && part->IsKindOf(CEntityMovable::GetStaticClassInfo()) ? static_cast<CEntityMovable*>(part) : nullptr;
}
