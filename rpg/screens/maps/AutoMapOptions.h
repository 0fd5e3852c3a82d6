#pragma once
// CAutoMapOptions
//
// The automap's look, the general object "AutoMap Options": where the automap sits in its window
// frame and how large it is, the most map pixels one automap pixel may stand for, the colours of
// the fog of war, of the on-screen rectangle and of points of interest, and the automap's
// opacity. The game object hands the size, the zoom limit and the fog colour to the map code
// (CKivLayerHolder::GetAutoMapSize and its neighbours).
//
// Bad input: the zoom limit read from a file is kept within [kMinZoom, kMaxZoom] (the map code
// divides by it) and the opacity within 0..1.
//
// Contract: the program uses the one listed object; main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/graphics2d/Color.h"

class CAutoMapOptions : public CObject {
    DECLARE_CLASS_INFO(CAutoMapOptions)

public:
    static constexpr float kMinZoom = 0.01f;
    static constexpr float kMaxZoom = 65536.0f;

    ~CAutoMapOptions() override { DestroyOwnFields(); }

    SIntPair m_Origin{13, 17};                         // "AutoMap Origin", in the window frame
    SIntPair m_Size{155, 95};                          // "AutoMap Size", pixels
    float    m_fMaxZoom = 48.0f;                       // "Max Zoom Factor", map pixels per automap pixel
    CColor   m_BackgroundColor{0, 0, 0, 255};          // "Auto-Map Background Color", the fog of war
    CColor   m_ScreenColor{255, 255, 255, 255};        // "AutoMap Screen Color"
    CColor   m_InterestColor{16, 0, 255, 255};         // "AutoMap Intrest Color"
    float    m_fOpacity = 0.8f;                        // "AutoMap Opacity", 0..1
};

// The general object "AutoMap Options" (its index looked up once); a missing entry shows the
// list's "Fatal Not Found Error" box, and the defaults answer.
CAutoMapOptions& GetAutoMapOptions();
