#pragma once
// CStandAloneFrame (least form)
//
// The frame class of the global and user-interface frame lists belongs to the world subsystem: a
// frame that carries the named blit type it is drawn with ("Blit Type", default "Normal"). The
// 2D graphics needs the class, its blit type and the black-bias switch; this least form offers
// that. The world subsystem completes this class (its own adjustment of the load chain).

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>

class CBlitType;

class CStandAloneFrame : public CFrame {
    DECLARE_CLASS_INFO(CStandAloneFrame)

public:
    ~CStandAloneFrame() override { DestroyOwnFields(); }

    // The blit type object at the frame's "Blit Type" index.
    CBlitType* GetBlitType() const;
    // Draws with "Blend Black Bias" when on, else with "Transparent Mask".
    void       SetBlackBias(bool on);
    // Whether the blit type is the "Blend Black Bias" one (recorded whenever the index changes).
    bool       IsBlackBias() const { return m_bBlackBias; }

private:
    static void SetBlitTypeIndex(CObject& object, std::uint32_t index);

    std::uint32_t m_nBlitType  = 0;
    bool          m_bBlackBias = false;
};
