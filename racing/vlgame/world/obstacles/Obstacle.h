#pragma once
// aiObstacle: what the AI steers around: a thing with a matrix (row c its backward axis, row d
// its position), a velocity, extents and a kind, and its place in the obstacle grid. The sweep
// test and the passing corners answer where a car moving along a line meets it.
//
// An obstacle is linked into at most one grid cell (intrusive, so the grid allocates nothing);
// its destructor and LeaveGrid take it out, so a grid never holds a destroyed obstacle. Not
// copyable. Main thread only.

#include <cstdint>

#include "racing/zel/src/math/Matrix34.h"

class aiObstacleGrid;

class aiObstacle {
public:
    static constexpr std::uint16_t kNoCell = 0xFFFF;
    enum Kind : std::int32_t { kPlayer = 0, kOpponent = 1, kAmbient = 2, kBanger = 3, kPedestrian = 4, kTrain = 5,
                               kGoalPoint = 6, kAuxiliaryFace = 7 };

    aiObstacle() = default;
    aiObstacle(const aiObstacle&) = delete;
    aiObstacle& operator=(const aiObstacle&) = delete;
    virtual ~aiObstacle();
    virtual const Matrix34& GetMatrix() const = 0;
    virtual Vector3         GetVelocity() const = 0;
    // Half the width and length; the radius as the result.
    virtual float           GetExtents(float& halfWidth, float& halfLength) const = 0;
    virtual aiObstacle*     GetLinkedObject() const { return nullptr; }
    virtual int             GetObstacleKind() const = 0;
    // An articulated ambient vehicle's trailer: its matrix and the centre of its box in the
    // trailer's own frame. Everything else has none.
    virtual bool            GetTrailer(Matrix34& /*trailer*/, Vector3& /*boxCentre*/) const { return false; }

    // Whether a car at origin moving along unit direction (ground plane) for length, with
    // velocity and radius, meets this obstacle; the meeting time (0..1) goes to hitTime.
    bool TestSweep(const Vector3& origin, const Vector3& direction, float length, const Vector3& velocity, float radius,
                   float* hitTime = nullptr) const;
    // The four corners a car passing along direction at time must clear, margin added across.
    void PassingCorners(float time, const Vector3& direction, float margin, Vector3& a, Vector3& b, Vector3& c,
                        Vector3& d) const;

    void              LeaveGrid();
    const aiObstacle* NextInCell() const { return m_nextInCell; }

    std::uint16_t gridCell = kNoCell;   // read-only outside the grid

private:
    friend class aiObstacleGrid;
    // Extents along and across direction.
    void SweptExtents(const Vector3& direction, float& along, float& across) const;

    aiObstacleGrid* m_grid = nullptr;
    aiObstacle*     m_previousInCell = nullptr;
    aiObstacle*     m_nextInCell = nullptr;
};
