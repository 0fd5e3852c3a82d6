#pragma once
// CAIAttractCamera, CPointOfIntrestAI
//
// Two AIs that map makers place to draw the eye. The attract-camera AI pulls the map view to its
// part every update (outside cut scenes it also removes every player character's camera
// tracking) and, when the view reports arrival, runs "Camera Arrived Action" and, by default,
// deactivates its part. The point-of-interest AI lists its part in the map's "Points Of Intrest
// List" (a dynamic value of the map's saved state, made with the first entry and removed with the
// last) from its begin until it is deactivated; the auto map draws the list. It finds the list
// through its part's map when it is deactivated rather than keeping the map's saved state, which
// may be gone by then. The attract-camera AI keeps its part on the map's update-monitor list.
// Main thread only.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;
class CLayerSaveData;
class CUpdateMonitorList;

class CAIAttractCamera : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIAttractCamera)

public:
    ~CAIAttractCamera() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CAction*     m_pArrivedAction = nullptr;  // "Camera Arrived Action", owned
    std::uint8_t m_bDisableOnArrival = 1;     // "Disable Self When Camera Arrives"
};

class CPointOfIntrestAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CPointOfIntrestAI)

public:
    ~CPointOfIntrestAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    // True for "AI Being Deactivated", which takes the part off the list.
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    // The map's list, or null while no point of interest is listed.
    static CUpdateMonitorList* GetPointsOfInterest(CLayerSaveData& map);

    CLayerPart*  m_pPart = nullptr;  // "Debug/Layer Part", borrowed: compared only
    std::uint8_t m_bAdded = 0;       // "Debug/Already Added"
};
