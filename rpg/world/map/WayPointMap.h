#pragma once
// CWayPointMap (least form)
//
// The way-point graph of a map that path finding walks: points and the links between them,
// with the spacing and connection distance it was calculated with. The graph and its
// calculation belong to the AI subsystem, which completes this class; this least form has the
// real binary form (the two distances, then the point count, the points and each point's link
// list) and a calculation that records the distances and leaves the graph empty.
//
// Reading checks every count against the bytes that remain and every link against the point
// count, so a damaged cache file fails to read (and is then recalculated) instead of being used.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/Object.h"

#include <cstdint>
#include <vector>

class CLayer;
class CLineCollisionQuery;

class CWayPointMap : public CObject {
    DECLARE_CLASS_INFO(CWayPointMap)

public:
    struct SPoint {
        float                      x = 0.0f;
        float                      y = 0.0f;
        std::vector<std::uint32_t> links;  // indexes of linked points
    };

    ~CWayPointMap() override;

    // Calculates the graph of the map with the spacing and connection distance.
    void Calculate(CLayer& map, float spacing, float connectionDistance, CLineCollisionQuery& query);

    float GetSpacing() const { return m_fMinDistBetweenWayPoints; }
    float GetConnectionDistance() const { return m_fMaxDistToConnect; }
    const std::vector<SPoint>& GetPoints() const { return m_Points; }
    void  AddPoint(float x, float y, std::vector<std::uint32_t> links) { m_Points.push_back({x, y, std::move(links)}); }

    void WriteCustomBinary(CFileStream& stream) const override;
    bool ReadCustomBinary(CFileStream& stream) override;
    void ResetToDefaults() override;

private:
    float               m_fMinDistBetweenWayPoints = 20.0f;  // "MinDistBetweenWayPoints"
    float               m_fMaxDistToConnect = 39.8f;         // "MaxDistToConnect"
    std::vector<SPoint> m_Points;
};
