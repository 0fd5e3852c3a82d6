#pragma once
// aiRaceLine: how an AI car takes the corner it approaches. From the sphere just left, the
// current sphere (the corner) and up to two ahead it builds a corridor, works out candidate
// circular arcs (the ideal circle, an arc onto the exit line, one through the apex, arcs that
// keep the car inside the corridor, drift arcs), picks one by a fixed rule table and turns it into
// a steering target: a point at most 18 m along the chosen circle and the tangent there.
//
// Everything lies on the ground plane (y = 0). A signed radius R names the circle tangent to the
// car's heading F at the car: centre = car + R * (-F.z, 0, F.x); R > 0 turns left of F. Radii are
// compared through curvatures, so a straight (10000 m) needs no special case.
//
// Owned by value by the brain; every think step recomputes all of it (Setup, SetNextTurn,
// BuildCorridor, Solve, CopyTarget). Geometric failures are reported through the error log and
// only clear a candidate; degenerate input (zero vectors, a zero speed or width) never divides by
// zero. No allocation, main thread only.

#include "racing/vlai/brain/SteerTarget.h"
#include "racing/vlai/routes/SteeringSphere.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class aiRaceLine {
public:
    static constexpr float kTargetSpeed = aiSteerTarget::kNoSpeedLimit;
    static constexpr float kTurnAroundRadius = 64.0f / 7.0f;
    static constexpr float kStraightRadius = 10000.0f;

    aiRaceLine() { Reset(); }
    void Reset();

    // turnInTime: the car's HBEarlyTime. carClass 2 turns in wider. A car speed of 0 counts as
    // not yet in the corner.
    void Setup(const Vector3& carPosition, const Vector3& carForward, float carSpeed, float turnInTime,
               const Vector3& backVector, const Vector3& backDirection, float previousAcross, std::uint8_t previousKind,
               const aiSteeringSphere& current, const Vector3& nextVector, const Vector3& nextDirection,
               float nextAcross, std::uint8_t nextKind, bool havePrevious, bool haveNext, float carHeight, int carClass);
    // The sphere after the next: its vector from the next sphere and its direction.
    void SetNextTurn(const Vector3& nextNextVector, const Vector3& nextNextDirection, float nextNextAcross,
                     std::uint8_t nextNextKind);
    void BuildCorridor();
    bool Solve();
    void CopyTarget(aiSteerTarget& out) const;

    // The brain's simple follower's aims.
    void AimThroughGate();
    bool AimAlongRoad();
    bool RecoverIntoCorridor();

    // Signed lateral distance of point from the corridor's side lines (>= 0 inside); 0 when
    // undetermined.
    float DistanceFromSegment(const Vector3& point) const;
    bool  BoundaryNormal(const Vector3& point, Vector3& normal) const;
    void  ClosestPointOnCentreLine(const Vector3& point, Vector3& out) const;

    // The S-bend fit of two overlapping ideal circles of radii r1 (this corner) and r2 (the
    // next) whose centres lie distance apart; circles that do not overlap are left alone.
    static void FitSBend(float& r1, float& r2, float distance);
    // The smallest radius SetArc allows at a speed.
    static float MinimumRadius(float speed);

    bool                 Valid() const { return m_valid != 0; }
    void                 SetValid(bool valid) { m_valid = valid ? 1 : 0; }
    const aiSteerTarget& Target() const { return m_target; }
    float                ChosenRadius() const { return m_chosenRadius; }
    float                IdealRadius() const { return m_idealRadius; }
    float                CornerCosine() const { return m_cornerCosine; }
    const Vector3&       InsidePoint() const { return m_Ci; }
    const Vector3&       OutsidePoint() const { return m_Co; }

private:
    struct Arc {
        bool  exists = false;
        float radius = 0.0f;
        void  Set(float r) { exists = true; radius = r; }
    };

    Vector3 PreviousPoint() const { return m_C + m_back; }
    Vector3 NextPoint() const { return m_C + m_next; }
    Vector3 NextNextPoint() const { return NextPoint() + m_nextNext; }
    Vector3 NextNextPointBeside(const Vector3& point) const;

    bool PursuitArc(const Vector3& point, float& radius, Vector3& centre) const;
    bool CurveToLine(const Vector3& a, const Vector3& b, float& radius) const;
    bool CurveToSegment(const Vector3& a, const Vector3& b, bool side, bool needCrossing, float& radius) const;
    bool IdealTurn(const Vector3& outside, const Vector3& inside, const Vector3& previousOutside,
                   const Vector3& nextOutside, float& radius, Vector3& centre) const;
    void ArcPoint(float radius, Vector3& point, Vector3& tangent) const;
    void SetArc(float radius, bool limit = true);

    bool BeyondLine(const Vector3& point, const Vector3& a, const Vector3& b) const;
    void FitSBendCircles(const Vector3& idealCentre);
    void OutOfCorridor200();
    void Drifts();
    void ExitArcs();
    bool SelectArc();
    bool SelectThreeWay();
    bool SelectExitAndApex();
    void TurnAround();
    void BlendedTurnIn();

    std::uint8_t  m_valid = 0;
    aiSteerTarget m_target;

    Vector3      m_car, m_forward;
    float        m_speed = 0.0f;
    int          m_carClass = 0;
    std::uint8_t m_havePrevious = 0, m_haveNext = 0;

    Vector3          m_back, m_Db;
    float            m_previousAcross = 0.0f;
    std::uint8_t     m_previousKind = 0;
    Vector3          m_C;
    aiSteeringSphere m_current;
    Vector3          m_next, m_Dn;
    float            m_nextAcross = 0.0f;
    std::uint8_t     m_nextKind = 0;

    std::uint8_t m_nextTurnValid = 0, m_nextTurnSameSide = 0;
    float        m_nextTurnCosine = 0.0f;
    Vector3      m_nextNext, m_Dnn;
    float        m_nextNextAcross = 0.0f;
    std::uint8_t m_nextNextKind = 0;

    // Corridor points: inside (i) and outside (o) at the corner, the next, the previous and the
    // next-next sphere, and the previous and next points mirrored through the corner's.
    Vector3 m_Ci, m_Co, m_Ni, m_No, m_Pi, m_Po, m_NNi, m_NNo;
    Vector3 m_PiExt, m_PoExt, m_NiExt, m_NoExt;
    Vector3 m_Nb, m_Nn, m_pNTurn, m_NNn, m_pC;   // unit normals pointing into the turns

    float        m_cornerCosine = 1.0f;
    std::uint8_t m_turnSide = 0;

    Arc m_outsideEdge, m_insideEdge, m_apex, m_exit, m_outwardDrift, m_inwardDrift;
    // Distances from the car to the inside and outside boundary lines (OutOfCorridor200).
    float m_insideDistance = 0.0f, m_outsideDistance = 0.0f;

    float m_idealRadius = 0.0f, m_idealLimit = 0.0f, m_chosenRadius = 0.0f, m_carHeight = 0.0f;
};
