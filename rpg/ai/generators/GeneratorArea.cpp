/*
 * Picks where a generated part lands. PlacePart takes the generator part's map position, asks the
 * derived shape's DrawPoint for an offset on the unsquashed ground, and applies the vertical scale
 * last. The debug outlines use the same centre, sizes and scale, so they show the region the draws
 * come from.
 */
#include "rpg/ai/generators/GeneratorArea.h"

#include "rpg/ai/base/AIBase.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

// The colour of the areas' debug outlines.
const CColor& GeneratorAreaColour()
{
    // Built on first use and kept until the program ends, so its address can be handed to
    // DrawLineFloat.
    static const CColor colour(40, 255, 40, 255);
    return colour;
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CGeneratorArea, CObject, 1.0f)

void CGeneratorArea::RegisterProperties(CClassInfo&) {}

void CGeneratorArea::PlacePart(CLayerPart* generatorPart, CLayerPartAI*, CLayerPart* newPart)
{
    SFloatPoint centre;
    generatorPart->GetMapPosition(centre);
    float x = 0.0f, y = 0.0f;
    DrawPoint(x, y);
    newPart->SetMapPosition({centre.x + x, centre.y + y * kMapVerticalScale});
}

IMPLEMENT_CLASS_INFO(COvalGeneratorArea, CGeneratorArea, 1.0f)

void COvalGeneratorArea::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("Radius", "Pixels", MemberOffset(&COvalGeneratorArea::m_fRadius), 4, 1, 60.0f,
                                        nullptr, 1.0f, 999999.0f));
}

void COvalGeneratorArea::DrawPoint(float& x, float& y)
{
    // With a radius of 60, half the parts land within 30, which is only a quarter of the oval's
    // area. Angle 0 points along +y and a quarter turn along -x.
    const float r = g_FirstRandom.RandomFloat(0.0f, m_fRadius);
    const float a = g_FirstRandom.RandomFloat(0.0f, kTwoPi);
    x = -r * TableSin(a);
    y = r * TableCos(a);
}

void COvalGeneratorArea::DrawDebug(CLayerPart* generatorPart, CFrameInterface* frame)
{
    CAIBase::DrawDebugEllipse(*frame, generatorPart->GetMapPosition(), m_fRadius, kMapVerticalScale,
                              GeneratorAreaColour());
}

IMPLEMENT_CLASS_INFO(CRectangleGeneratorArea, CGeneratorArea, 1.0f)

void CRectangleGeneratorArea::RegisterProperties(CClassInfo& info)
{
    using C = CRectangleGeneratorArea;
    info.AddProperty(
        new CFloatProperty("Width", "Pixels", MemberOffset(&C::m_fWidth), 4, 1, 180.0f, nullptr, 1.0f, 999999.0f));
    info.AddProperty(
        new CFloatProperty("Height", "Pixels", MemberOffset(&C::m_fHeight), 4, 1, 60.0f, nullptr, 1.0f, 999999.0f));
    info.AddProperty(new CFloatProperty("Angle", "Degrees", MemberOffset(&C::m_fAngle), 4, 1, 0.0f, nullptr, -kTwoPi,
                                        kTwoPi, kDegreesPerRadian));
}

void CRectangleGeneratorArea::Turn(float& x, float& y) const
{
    float s = 0.0f, c = 0.0f;
    TableSinCos(m_fAngle, s, c);
    // Held apart because the next line still needs the old x. A quarter turn takes (90, 0) to (0,
    // 90).
    const float turnedX = x * c - y * s;
    y = x * s + y * c;
    x = turnedX;
}

void CRectangleGeneratorArea::DrawPoint(float& x, float& y)
{
    // Centred on the origin first, so that Turn rotates about the middle: a width of 180 gives x
    // from -90 to 90.
    x = g_FirstRandom.RandomFloat(0.0f, m_fWidth) - m_fWidth / 2.0f;
    y = g_FirstRandom.RandomFloat(0.0f, m_fHeight) - m_fHeight / 2.0f;
    Turn(x, y);
}

void CRectangleGeneratorArea::DrawDebug(CLayerPart* generatorPart, CFrameInterface* frame)
{
    SFloatPoint centre;
    generatorPart->GetMapPosition(centre);
    const float w = m_fWidth / 2.0f, h = m_fHeight / 2.0f;
    const float corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    float screen[4][2];
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0], y = corners[i][1];
        // Turned before the scale is applied, as in PlacePart; squashing first would draw an
        // outline that differs from where parts land.
        Turn(x, y);
        screen[i][0] = centre.x + x;
        screen[i][1] = centre.y + y * kMapVerticalScale;
    }
    for (int i = 0; i < 4; ++i) {
        // The corners run round the rectangle, and the modulo joins the last one back to the
        // first.
        const int j = (i + 1) % 4;
        frame->DrawLineFloat(screen[i][0], screen[i][1], screen[j][0], screen[j][1], &GeneratorAreaColour());
    }
}
