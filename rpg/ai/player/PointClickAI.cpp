#include "rpg/ai/player/PointClickAI.h"

IMPLEMENT_CLASS_INFO(CPointClickAI, CSkeletonAI, 1.0f)

void CPointClickAI::RegisterProperties(CClassInfo&) {}

void CPointClickAI::StoreMouseData(std::int32_t x, std::int32_t y, std::uint32_t input, bool overMap)
{
    m_nMouseX = x;
    m_nMouseY = y;
    m_nInput = input & (kPrimaryButton | kSecondaryButton | kHoldPosition);
    m_bSmartCursorActive = overMap ? 1 : 0;
    if (!overMap) {
        m_bForceCursorResend = true;
        m_bDoNothingUntilReleased = 1;
    }
}
