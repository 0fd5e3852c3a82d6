#pragma once
// CVerticalCut: one vertical cutting line of a rotation sequence. The strip to its right is
// depth-sorted by its own Y offset.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CVerticalCut : public CObject {
    DECLARE_CLASS_INFO(CVerticalCut)

public:
    ~CVerticalCut() override { DestroyOwnFields(); }

    std::int32_t m_nCutOffset         = 0;  // x of the line, in the frame's own coordinates
    std::int32_t m_nStripSortingYOffset = 0;
};
