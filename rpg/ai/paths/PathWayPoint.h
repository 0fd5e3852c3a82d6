#pragma once
// CPathWayPoint: one way point of a map's way-point graph, at an integer map position, with the
// indices of every segment that touches it. The segment list is not a property: it travels in
// the way point's custom binary form (a count, then the indices), read with the count bounded
// by the bytes left; the graph checks the indices against its segment count.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cstdint>
#include <vector>

class CWayPointMap;

class CPathWayPoint : public CObject {
    DECLARE_CLASS_INFO(CPathWayPoint)

public:
    ~CPathWayPoint() override { DestroyOwnFields(); }

    void     SetPosition(const SIntPair& position)
    {
        m_nX = position.first;
        m_nY = position.second;
    }
    SIntPair GetPosition() const { return {m_nX, m_nY}; }
    std::int32_t GetX() const { return m_nX; }
    std::int32_t GetY() const { return m_nY; }

    const std::vector<std::uint32_t>& GetSegments() const { return m_Segments; }
    void ClearSegments() { m_Segments.clear(); }
    void AddSegment(std::uint32_t segment) { m_Segments.push_back(segment); }

    // Joins way point i (this one) to way point j through an existing segment of j's, else a
    // new one appended to the map; false when a segment of this way point joins them already.
    bool ConnectTo(CWayPointMap& map, std::int32_t i, std::int32_t j);
    // Drops from this way point's list every segment touching the index; the segments stay.
    void RemoveSegmentsTouching(const CWayPointMap& map, std::int32_t index);

    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

private:
    std::uint32_t              m_nFlags = 0;  // "Flags", unused by path finding
    std::int32_t               m_nX = 0;      // "Position X"
    std::int32_t               m_nY = 0;      // "Position Y"
    std::vector<std::uint32_t> m_Segments;    // segment indices, custom binary form
};
