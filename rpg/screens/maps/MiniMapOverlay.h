#pragma once
// CMiniMapOverlay: the minimap overlay's data, "MiniMap Overlay Frame Name" (the picture's name),
// "Travel Distance" and "Height Offset" (pixels). Objects of it are read and written with the
// game's data; no code acts on the values.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CMiniMapOverlay : public CObject {
    DECLARE_CLASS_INFO(CMiniMapOverlay)

public:
    ~CMiniMapOverlay() override { DestroyOwnFields(); }

    CStr         m_FrameName;             // "MiniMap Overlay Frame Name"
    std::int32_t m_nTravelDistance = 70;  // "Travel Distance"
    std::int32_t m_nHeightOffset = 0;     // "Height Offset"
};
