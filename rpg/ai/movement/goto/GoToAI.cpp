/*
 * Walks a part to a named destination plus an offset, and remembers which parts were updated this
 * way. Start looks the destination up, makes it the target and orders the walk; Update notes the
 * part, repeats Start while there is no target, and then hands over to UpdateWalk. The record of
 * updated parts is one static list shared by all instances: NoteUpdated adds to it and
 * WasAnyUpdated takes entries out. Objects that store the offset as two separate values are read
 * through ReadCustomProperties.
 */
#include "rpg/ai/movement/goto/GoToAI.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/Action.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>
#include <vector>

IMPLEMENT_CLASS_INFO(CGoToAI, CLayerPartAI, 6.0f)

namespace {

constexpr float kArrowAspect = 0.71276593f;

// The parts moved by a go-to AI and not yet asked about; entries of parts that went are dropped
// whenever the record grows.
std::vector<SCheckedId<CLayerPart>>& UpdatedParts()
{
    static std::vector<SCheckedId<CLayerPart>> parts;
    return parts;
}

bool SameId(const SCheckedId<CLayerPart>& a, const SCheckedId<CLayerPart>& b)
{
    return a.index == b.index && a.generation == b.generation;
}

// A cross of lines with whole-pixel end points around the point.
void DrawCross(CFrameInterface& frame, const SFloatPoint& at, const CColor& color)
{
    // Widened to 64 bits because adding 4 to a coordinate near the 32-bit limit would overflow; px
    // then clamps the sum back into range.
    const std::int64_t x = TruncateToInt32(at.x);
    const std::int64_t y = TruncateToInt32(at.y);
    auto px = [](std::int64_t v) { return SaturateToInt32(v); };
    // A point at (10,10) gives strokes from (7,7) to (14,14) and from (13,7) to (6,14).
    frame.DrawLine(px(x - 3), px(y - 3), px(x + 4), px(y + 4), &color);
    frame.DrawLine(px(x + 3), px(y - 3), px(x - 4), px(y + 4), &color);
}

// A coordinate of an older stored object; one that is not a finite number reads as 0.
float ReadCoordinate(const char* value)
{
    // strtof takes the leading number and ignores the rest: "12.5px" reads as 12.5 and "abc" as 0.
    // The texts "nan" and "inf", and values too large for a float, are caught by the check on the
    // next line.
    const float number = value ? std::strtof(value, nullptr) : 0.0f;
    return std::isfinite(number) ? number : 0.0f;
}

}  // namespace

void CGoToAI::RegisterProperties(CClassInfo& info)
{
    using C = CGoToAI;
    AddFamilyProperties(info, new CTargetNameProperty("Destination", MemberOffset(&C::m_Destination), sizeof(CStr), 1,
                                                      "", nullptr));
    info.AddProperty(new CFloatPairProperty("Offset", MemberOffset(&C::m_Offset), sizeof(SFloatPair), 1, 0.0f, 0.0f,
                                            nullptr));
}

void CGoToAI::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // Case is ignored. Each name fills its own half of the pair and leaves the other alone, so the
    // two may come in either order, or only one of them. Other names, and a null name, go on to
    // the base class.
    if (name && !strcasecmp(name, "X Offset")) {
        m_Offset.first = ReadCoordinate(value);
        return;
    }
    if (name && !strcasecmp(name, "Y Offset")) {
        m_Offset.second = ReadCoordinate(value);
        return;
    }
    CGoToFamilyAI::ReadCustomProperties(name, value, stream);
}

CLayerPart* CGoToAI::FindDestination(CLayerPart* part)
{
    // Needed before part->GetMap(). It also lets DrawDestination pass its part unchecked and treat
    // a null result as nothing to draw.
    if (!part) return nullptr;
    return CAction::FindSingleTarget(part->GetMap(), m_Destination, part, part, this, nullptr, true, nullptr, nullptr);
}

void CGoToAI::Start(CLayerPart* part)
{
    m_bFailedPath = 0;
    CLayerPart* destination = FindDestination(part);
    // Leaves the part without a target and m_bFailedPath at 0; Update sees the missing target and
    // calls Start again.
    if (!destination) return;
    // Must come before WalkTo, which reads the part's target to decide which part the walk may
    // pass through.
    SetTargetForWalk(part, destination);
    SFloatPoint at;
    destination->GetMapPosition(at);
    // A destination at (300,200) with an offset of (-20,10) is walked to at (280,210).
    at.x += m_Offset.first;
    at.y += m_Offset.second;
    if (!WalkTo(part, at)) m_bFailedPath = 1;
}

void CGoToAI::Update(CLayerPart* part, float timeStep)
{
    // Comes before the early return below, so an update that merely waits for its destination is
    // recorded too.
    if (part) NoteUpdated(*part);
    // While the destination names nothing there is no walk to be over: the order waits and looks
    // again next update instead of reporting done.
    if (part && !m_bNeedToCallStart && !m_bFinished && !part->GetTarget()) {
        // Reached only between the starting update and the end. Before it, "Starting Action" has
        // yet to run; after it, Finish may have cleared the target itself, and looking again would
        // restart a completed walk. When the lookup succeeds, Start has already ordered the walk
        // and UpdateWalk goes on within this same update.
        EnsureTarget(part);
        if (!part->GetTarget()) return;
    }
    UpdateWalk(part, timeStep);
}

void CGoToAI::DrawDestination(CLayerPart* part, CFrameInterface* frame)
{
    // Looks the name up afresh instead of using the part's target, so the drawing follows the
    // current text and offset even when no walk is under way.
    CLayerPart* destination = frame ? FindDestination(part) : nullptr;
    if (!destination) return;
    static const CColor yellow(255, 255, 0, 255);
    static const CColor red(255, 0, 0, 255);
    SFloatPoint from, on;
    part->GetMapPosition(from);
    destination->GetMapPosition(on);
    const SFloatPoint to{on.x + m_Offset.first, on.y + m_Offset.second};
    frame->DrawLine(TruncateToInt32(from.x), TruncateToInt32(from.y), TruncateToInt32(to.x), TruncateToInt32(to.y),
                    &yellow);
    DrawCross(*frame, on, yellow);
    if (m_Offset.first != 0.0f || m_Offset.second != 0.0f) DrawCross(*frame, to, red);
    if (m_bSetFacingAngle)
        DrawDebugArrow(*frame, FloatPoint{to.x, to.y}, m_FacingBehavior.GetAngleToTurnTo(), kArrowAspect, nullptr);
}

void CGoToAI::NoteUpdated(const CLayerPart& part)
{
    auto&      parts = UpdatedParts();
    const auto id = part.GetCheckedId();
    // Keeps at most one entry per part, so a single question clears it however many updates came
    // before.
    if (std::any_of(parts.begin(), parts.end(), [&](const auto& entry) { return SameId(entry, id); })) return;
    std::erase_if(parts, [](const auto& entry) { return !CCheckedIdTable<CLayerPart>::GetInstance().Resolve(entry); });
    parts.push_back(id);
}

bool CGoToAI::WasAnyUpdated(const CLayerPart& part)
{
    auto&      parts = UpdatedParts();
    const auto id = part.GetCheckedId();
    const auto found = std::find_if(parts.begin(), parts.end(), [&](const auto& entry) { return SameId(entry, id); });
    // Erasing the entry makes the answer a one-time one: after three updates of a part, the first
    // question returns true and a second one false until the part is updated again.
    if (found == parts.end()) return false;
    parts.erase(found);
    return true;
}
