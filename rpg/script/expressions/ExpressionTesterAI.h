#pragma once
// CExpressionTesterAI
//
// A debugging aid for designers: attached to a layer part, it shows beside the part one line per
// expression it holds, "text=value", evaluated for the part's character (or, when the part has
// none, for the local player's). With the "Detail Expressions" setting on, the text is the
// explanation with the values of the parts. A value that cannot be computed shows as "???";
// empty entries take no line. The lines are drawn with the font "Small Green" (looked up once
// per run), else the game's default font. Expressions are evaluated at every draw, so those
// with state or side effects act at every draw too.
//
// Contract: owns its expressions. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAICharacterProfile;
class CExpression;

class CExpressionTesterAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CExpressionTesterAI)
public:
    ~CExpressionTesterAI() override;

    void DrawOverlay(CLayerPart* part, CFrameInterface* frame) override;

    // The line shown for one expression.
    static CStr GetLine(CExpression& expression, CAICharacterProfile* context, bool detailed);

private:
    CExpression** m_pExpressions = nullptr;  // owned
    std::uint32_t m_nExpressions = 0;
    std::uint32_t m_nCapacity    = 0;
    SFloatPair    m_DisplayPosition;
};
