/*
 * Draws a column of formula results at a layer part. DrawOverlay picks the position, the font and
 * the character, then asks GetLine for the text of each entry that is set and moves down one step
 * per line drawn. GetLine evaluates its expression once per call in either form, so looking at an
 * expression changes its state once per draw, not twice.
 */
#include "rpg/script/expressions/ExpressionTesterAI.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Added to the font's line height between lines: a height of 12 gives a step of 15.
constexpr std::int32_t kLineGap = 3;

}  // namespace

IMPLEMENT_CLASS_INFO(CExpressionTesterAI, CLayerPartAI, 0.0f)

void CExpressionTesterAI::RegisterProperties(CClassInfo& info)
{
    using C = CExpressionTesterAI;
    info.SetCategory("AI/Debug");
    // The size covers the pointer plus the two 32-bit counters, so it must follow any change to
    // those three fields. The element property has offset 0 because each element is itself the
    // pointer.
    info.AddProperty(new CArrayProperty("Expressions", MemberOffset(&C::m_nExpressions), sizeof(CExpression**) + 8,
                                        MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_pExpressions),
                                        MemberOffset(&C::m_pExpressions), true, NewOperandProperty("Expression", 0),
                                        1, nullptr));
    info.AddProperty(new CFloatPairProperty("Display/Display Position", MemberOffset(&C::m_DisplayPosition),
                                            sizeof(SFloatPair), 1, 0.0f, 0.0f, nullptr));
}

CExpressionTesterAI::~CExpressionTesterAI() { DestroyOwnFields(); }

CStr CExpressionTesterAI::GetLine(CExpression& expression, CAICharacterProfile* context, bool detailed)
{
    CStr  line;
    float value = 0.0f;
    bool  evaluated = false;
    if (detailed) {
        // Text and value come from the same evaluation, so a random expression shows the number
        // that also follows the equals sign.
        evaluated = expression.EvaluateAndExplain(context, value, line, "Expression", 0);
    } else {
        expression.Explain(line, "Expression", 0);
        evaluated = expression.Evaluate(context, value);
    }
    line.AppendChar('=');
    // Tests the flag and not the value, which is still 0 after a failure and would look like a
    // real result.
    if (evaluated)
        AppendValue(line, value);
    else
        line.Append("???");
    return line;
}

void CExpressionTesterAI::DrawOverlay(CLayerPart* part, CFrameInterface* frame)
{
    CFont* font = CLayerHolder::GetDebugLabelFont();
    if (!part || !font) return;
    const FloatPoint mapPosition = part->GetMapPosition();
    const float      x = mapPosition.x + m_DisplayPosition.first;
    float            y = mapPosition.y + m_DisplayPosition.second;
    CAICharacterProfile* context = CAICharacterProfile::GetFromLayerPart(part);
    if (!context) context = CAICharacterProfile::GetLocalPlayerProfile();
    // Read once, so all lines of one draw have the same form.
    const bool detailed = g_DetailExpressions.GetValue();
    for (std::uint32_t i = 0; i < m_nExpressions; ++i) {
        if (!m_pExpressions[i]) continue;
        const CStr line = GetLine(*m_pExpressions[i], context, detailed);
        // The position stays a float and is truncated only for drawing: 100.5 plus an offset of
        // 10.25 draws at 110.
        font->DrawText(frame, TruncateToInt32(x), TruncateToInt32(y), line, 1, 0);
        y += static_cast<float>(font->GetLineHeight() + kLineGap);
    }
}
