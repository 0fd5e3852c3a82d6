#pragma once
// TestStraightMove: whether a part of the mover's map stops the mover's own shape moved in a
// straight line from map point a to map point b. The test runs in the mover's own coordinates
// (its position's offset from its map position taken off both points) and keeps the mover out
// of its own way for its duration. A mover without a shape (or with an empty one) is tested as a point. The query's
// nearest-hit fraction is left as the test leaves it: callers read it to tell a free line from
// one that is only passable.

#include <cstdint>

class CLayerPart;
class CLineCollisionQuery;
struct SCollisionHit;
struct SIntPair;

bool TestStraightMove(const SIntPair& a, const SIntPair& b, CLayerPart& mover, CLineCollisionQuery& query,
                      SCollisionHit* hit);

// Runs the test with the mover flagged "Debug/Is Temporarily Excluded", its earlier state of
// that flag restored afterwards.
class CTemporaryExclusion {
public:
    explicit CTemporaryExclusion(CLayerPart* part);
    ~CTemporaryExclusion();
    CTemporaryExclusion(const CTemporaryExclusion&) = delete;
    CTemporaryExclusion& operator=(const CTemporaryExclusion&) = delete;

private:
    CLayerPart* m_pPart;
    bool        m_bWasExcluded;
};
