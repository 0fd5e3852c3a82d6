#pragma once
// CPlugInBehaviorOnlyUseIfPathExists: lets its item be used on a target only when the user can
// walk there over the map's way-point graph (arriving within "Close Enough", an ellipse of
// "Close Enough Aspect Ratio"), and runs "Path Good Action" or "Path Bad Action" with the
// answer. The target does not block its own path while the search runs. Callers always give
// a target; without one, or without a user on a map, there is no path.

#include "rpg/ai/plugins/PlugInBehavior.h"

class CPlugInBehaviorOnlyUseIfPathExists : public CPlugInBehavior {
    DECLARE_CLASS_INFO(CPlugInBehaviorOnlyUseIfPathExists)

public:
    ~CPlugInBehaviorOnlyUseIfPathExists() override { DestroyOwnFields(); }

    bool CanUseNow(CPlugInUseContext& context) override;

private:
    bool PathExists(CLayerPart& user, CLayerPart& target) const;

    float    m_fCloseEnough = 0.0f;             // "Close Enough", pixels
    float    m_fCloseEnoughAspectRatio = 0.0f;  // "Close Enough Aspect Ratio"
    CAction* m_pPathGoodAction = nullptr;       // "Path Good Action", owned
    CAction* m_pPathBadAction = nullptr;        // "Path Bad Action", owned
};
