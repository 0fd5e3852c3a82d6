/*
 * Registers the properties of three debug AIs and gives two of them a lifetime and an outline.
 * Both timeout shapes pass their own seconds to one shared countdown in Update, which flags the
 * part for deletion, while DrawDebug only draws and never changes the count. They also share one
 * colour and one property definition, so a change to either affects both shapes.
 */
#include "rpg/ai/debug/DebugShapeAIs.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"

namespace {

// A function-local static is built on first use and lives on, so callers may take its address.
const CColor& ShapeColour()
{
    static const CColor colour(255, 100, 100, 255);
    return colour;
}

// The default of 1.0 here matches the member initialisers of both shapes, and should be changed
// together with them.
CFloatProperty* SecondsLeft(std::uint32_t offset)
{
    return new CFloatProperty("Seconds Left", offset, 4, 1, 1.0f, nullptr, 0.0f, 0.0f);
}

}  // namespace

// With steps of 0.25, a count of 0.6 goes 0.35, 0.1, -0.15 and flags at the third update. A count
// that starts at 0 flags at the first.
void CountDownAndRemove(float& secondsLeft, CLayerPart* part, float timeStep)
{
    // Tested before the subtraction, so a negative start is left untouched. It also ends the work
    // once a count has passed below zero.
    if (secondsLeft < 0.0f) return;
    secondsLeft -= timeStep;
    if (secondsLeft <= 0.0f) part->FlagForDeletion();
}

IMPLEMENT_CLASS_INFO(CLabelPrinterAI, CLayerPartAI, 0.0f)

void CLabelPrinterAI::RegisterProperties(CClassInfo& info)
{
    using C = CLabelPrinterAI;
    info.SetCategory("AI/Debug");
    info.AddProperty(new CStringProperty("Label", MemberOffset(&C::m_Label), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(
        new CBoolProperty("Append Comment to Label", MemberOffset(&C::m_bAppendComment), 1, 1, true, nullptr));
    info.AddProperty(new CBoolProperty("Append Name to Label", MemberOffset(&C::m_bAppendName), 1, 1, false, nullptr));
    info.AddProperty(new CFloatPairProperty("Display Position", MemberOffset(&C::m_DisplayPosition),
                                            sizeof(SFloatPoint), 1, 0.0f, 0.0f, nullptr));
}

IMPLEMENT_CLASS_INFO(CDrawTimeoutOvalAI, CLayerPartAI, 1.0f)

void CDrawTimeoutOvalAI::RegisterProperties(CClassInfo& info)
{
    using C = CDrawTimeoutOvalAI;
    info.SetCategory("AI/Debug");
    info.AddProperty(new CFloatProperty("Radius", MemberOffset(&C::m_fRadius), 4, 1, 100.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CFloatProperty("Aspect Ratio", MemberOffset(&C::m_fAspectRatio), 4, 1, 1.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(SecondsLeft(MemberOffset(&C::m_fSecondsLeft)));
}

void CDrawTimeoutOvalAI::Update(CLayerPart* part, float timeStep) { CountDownAndRemove(m_fSecondsLeft, part, timeStep); }

// The ellipse is centred on the part's current position, so it follows a part that moves.
void CDrawTimeoutOvalAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    SFloatPoint at;
    part->GetPosition(at);
    DrawDebugEllipse(*frame, {at.x, at.y}, m_fRadius, m_fAspectRatio, ShapeColour());
}

IMPLEMENT_CLASS_INFO(CDrawTimeoutRectAI, CLayerPartAI, 1.0f)

void CDrawTimeoutRectAI::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI/Debug");
    info.AddProperty(SecondsLeft(MemberOffset(&CDrawTimeoutRectAI::m_fSecondsLeft)));
}

void CDrawTimeoutRectAI::Update(CLayerPart* part, float timeStep) { CountDownAndRemove(m_fSecondsLeft, part, timeStep); }

// The part is ignored: the outline stays at its frame coordinates. The rectangle is not a
// registered property, so it remains all zeros until code sets it.
void CDrawTimeoutRectAI::DrawDebug(CLayerPart*, CFrameInterface* frame) { frame->DrawRect(&m_Rect, &ShapeColour()); }
