#pragma once
// aiRoadSteerSource: the chase state's steer source. It plans its own way through the road
// network towards a point (usually a car being chased) or a road element reached through an
// entry intersection: the router gives the next roads, the race's shortcuts may cut the way
// short, and the segments go to the steer source, which lays the spheres.
//
// Plans are short: at most five roads, cut before the first freeway (AI paths never use them).
// A destination without a road, an unroutable start on an intersection or a missing first road
// leaves the source empty and UpdateRoadPath false; the chase state then steers directly. The
// network, router and shortcut list are borrowed and must outlive the source. Main thread only.

#include "racing/vlai/routes/RouteSearch.h"
#include "racing/vlai/routes/SteerSource.h"

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <vector>

class aiRouter;

class aiRoadSteerSource : public aiSteerSource {
public:
    static constexpr int kRoadList = 5;
    static constexpr int kShortcutsFrom = 5;

    // The road-path debug switch: display lines for every plan.
    static bool s_debugRoadPath;

    aiRoadSteerSource(aiRailNetwork& network, const aiRouter& router, const std::vector<vlRaceShortcut>* shortcuts);

    // The base Reset, then a new plan.
    void Reset() override;

    void SetDestinationPoint(const Vector3& start, const Vector3& heading, const Vector3& destination);
    void SetDestinationRoad(const Vector3& start, const Vector3& heading, std::uint16_t destination, std::uint16_t entry);
    void ClearShortcuts() { m_currentShortcut = m_pendingShortcut = -1; }
    void SetIgnoreHeading(bool ignore) { m_ignoreHeading = ignore ? 1 : 0; }
    void SetUseShortcuts(bool use) { m_useShortcuts = use ? 1 : 0; }

    // Plans the path; true when the source holds segments afterwards.
    bool UpdateRoadPath();

    // The last of element's neighbours that is neither next nor a freeway (kNone when none).
    std::uint16_t FindBoundingRoad(std::uint16_t element, std::uint16_t next) const;
    // True when the shortcut from a to b brings point nearer by more than half its length; a
    // shortcut without length is never worth it.
    bool IsWorthShortcut(const Vector3& point, std::uint16_t a, std::uint16_t b, float length) const;
    void AppendDestination();

    int CurrentShortcut() const { return m_currentShortcut; }
    int PendingShortcut() const { return m_pendingShortcut; }

private:
    struct Plan;

    const vlRaceShortcut* Shortcut(int index) const;
    Vector3               RoadPoint(std::uint16_t road) const;
    bool                  FollowShortcut(Plan& plan);
    bool                  ListRoads(Plan& plan);
    void                  CutAtEntry(Plan& plan);
    void                  ChooseShortcut(Plan& plan);
    void                  AddSegments(const Plan& plan);

    const aiRouter&                    m_router;
    const std::vector<vlRaceShortcut>* m_raceShortcuts;
    std::uint8_t                       m_replan = 0;
    Vector3                            m_start{0.0f, 0.0f, 0.0f};
    Vector3                            m_destination{0.0f, 0.0f, 0.0f};
    Vector3                            m_heading{0.0f, 0.0f, 0.0f};
    std::uint16_t                      m_destinationElement = aiSteerSegment::kNone;
    std::uint16_t                      m_entryElement = aiSteerSegment::kNone;
    std::uint8_t                       m_ignoreHeading = 1;
    std::uint8_t                       m_useShortcuts = 0;
    int                                m_currentShortcut = -1;
    int                                m_pendingShortcut = -1;
    // The entry search's work area.
    aiSteerSegment                     m_entryRoute[kSegments];
    aiSteerSegment                     m_entryBest[kSegments];
    aiSteerSegment                     m_entryReverse[kSegments];
    aiRouteSearch                      m_entrySearch;
};
