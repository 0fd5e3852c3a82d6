#pragma once
// phBoundForceField (kind 14, file type "FORCESPHERE"): a sphere about a world position that
// pushes what overlaps it instead of colliding. Its radius (the centroid radius) may grow at a
// rate up to a stop radius; while active it adds force impacts (flag 1, impulse = force per
// second acting on the field, the partner receiving the negation, so partners are pushed away)
// to spheres, capsules and polygon bounds, by one of two force laws. Update counts its lifetime
// down and fades its strength; the field switches itself off when either runs out.
//
// The position is in world coordinates whatever the holding instance's matrix. Degenerate
// geometry gives no force instead of NaN: a partner exactly at the centre, a polygon vertex at
// the centre, a zero weight sum or a minimum force radius not above 0 for polygon partners.
//
// Text body, every key optional: forcecoef: f (0), stopradius: f (10), radiusrate: f (1),
// minforceradius: f (1), fadefactor: f (1), direction: v (normalised, weights the forces by the
// direction), forcetype: i (0 or 1). Values must be finite. There is no header type line, so a
// field cannot be saved as a bound file. Main thread only.

#include "racing/zel/src/phbound/Bound.h"

class phBoundForceField : public phBound {
public:
    phBoundForceField();
    ~phBoundForceField() override { m_active = 0; }

    void Reset() override;
    // Sets the radius and its growth and starts growing.
    void Start(float radius, float stopRadius, float radiusRate);
    // Switches the field on at the radius, growing at the stored rate up to the stored stop
    // radius, with a lifetime of stop radius / rate.
    void Activate(float radius);
    // Once per frame: fades, counts down and grows; true on the frame the field expires.
    bool Update();

    bool           IsActive() const { return m_active != 0; }
    const Vector3& GetPosition() const { return m_position; }
    void           SetPosition(const Vector3& position) { m_position = position; }
    float          GetForceCoef() const { return m_forceCoef; }
    void           SetForceCoef(float coef) { m_forceCoef = coef; }
    void           SetMinForceRadius(float radius) { m_minForceRadius = radius; }
    float          GetMinForceRadius() const { return m_minForceRadius; }
    void           SetFadeFactor(float factor) { m_fadeFactor = factor; }
    float          GetFadeFactor() const { return m_fadeFactor; }
    void           SetForceType(int type) { m_forceType = type; }
    float          GetStopRadius() const { return m_stopRadius; }
    float          GetRadiusRate() const { return m_radiusRate; }
    float          GetTimeLeft() const { return m_timeLeft; }
    // The force of the law at squared distance q on a partner of radius s.
    float          ForceAt(float q, float s) const;

    phMaterialBase* GetMaterial(int) const override { return nullptr; }
    phMaterialBase* GetVertEdgeMaterial(int) const override { return nullptr; }
    bool IsForceField() const override { return true; }
    // The hit point relative to the field position is both the position and the normal.
    bool TestProbe(const phProbe& probe, phProbeHit* hit, float largestFraction) const override;
    int  TestCrossing(const phProbe& probe, phProbeHit* first, phProbeHit* second) const override;
    bool FindImpactsToSphere(phImpactList& list) const override;
    bool FindImpactsToHotdog(phImpactList& list) const override;
    bool FindImpactsToBox(phImpactList& list) const override { return FindImpactsToGeometry(list); }
    bool FindImpactsToGeometry(phImpactList& list) const override;
    bool FindImpacts(phImpactList& list) const override;
    bool LoadText(datAsciiTokenizer& tokenizer) override;
    bool SaveText(datAsciiTokenizer& tokenizer) const override;
    bool SaveBinary(datAsciiTokenizer& tokenizer) const override { return SaveText(tokenizer); }
    void CalculateExtents() override;

private:
    // The force vector u * F weighted by the direction when the field has one.
    Vector3 Weighted(const Vector3& force, const Vector3& direction) const;
    // The force impact on a partner point at offset v from it (false when v is zero).
    bool    PushPoint(phImpactList& list, const Vector3& v, float s, int element) const;

    std::uint8_t m_active = 0;
    Vector3      m_position{0.0f, 0.0f, 0.0f};
    float        m_forceCoef = 0.0f;
    float        m_stopRadius = 10.0f;
    float        m_radiusRate = 1.0f;
    float        m_minForceRadius = 1.0f;
    std::uint8_t m_growing = 0;
    float        m_timeLeft;
    float        m_fadeFactor = 1.0f;
    Vector3      m_direction{0.0f, 1.0f, 0.0f};
    std::uint8_t m_useDirection = 0;
    std::int32_t m_forceType = 0;
};
