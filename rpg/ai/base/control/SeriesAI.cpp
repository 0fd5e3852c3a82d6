/*
 * Plays a list of sub-AIs one at a time by passing Begin, Update, messages and debug drawing to
 * the entry at m_nCurrent. The index moves forward through HandleMessage alone: a done message
 * that the current entry leaves unanswered reaches Advance, which deactivates that entry and
 * begins the next. A sub-AI may send that message from inside its own Update, so the index can
 * change while Update is still running.
 */
#include "rpg/ai/base/control/SeriesAI.h"

#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"

IMPLEMENT_CLASS_INFO(CSeriesAI, CLayerPartAI, 1.0f)

void CSeriesAI::RegisterProperties(CClassInfo& info)
{
    using C = CSeriesAI;
    info.SetCategory("AI/Script");
    info.AddProperty(NewSubAIListProperty(MemberOffset(&C::m_nAIs), MemberOffset(&C::m_nCapacity),
                                          MemberOffset(&C::m_ppAIs)));
    info.AddProperty(new CIntProperty("Debug/Current AI", MemberOffset(&C::m_nCurrent), 4, 3, 0, nullptr, 0, 0));
    auto* whenDone = new CEnumProperty("When Done", MemberOffset(&C::m_nWhenDone), 4, 1, kDoNothing, nullptr,
                                       kRepeatSeries, kDoNothing);
    whenDone->AddValueName(kRepeatSeries, "Repeat Series");
    whenDone->AddValueName(kDoNothing, "Do Nothing");
    info.AddProperty(whenDone);
    info.AddProperty(new CBoolProperty("Restart Series Next Begin", MemberOffset(&C::m_bRestartNextBegin), 1, 1,
                                       false, nullptr));
}

void CSeriesAI::Begin(CLayerPart* part)
{
    // A saved index of -1 or 99 goes back to 0 here. The flag is not cleared, so while set it
    // restarts the series at each Begin.
    if (!HasCurrent() || m_bRestartNextBegin) m_nCurrent = 0;
    if (CLayerPartAI* current = GetCurrentAI()) current->Begin(part);
}

void CSeriesAI::Update(CLayerPart* part, float timeStep)
{
    if (CLayerPartAI* current = GetCurrentAI()) current->Update(part, timeStep);
}

bool CSeriesAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // The sub-AI is asked first, so a nested series that moves on by itself answers true and the
    // outer one keeps its place.
    if (CLayerPartAI* current = GetCurrentAI(); current && current->HandleMessage(part, message)) return true;
    if (message->m_nTypeId == CAIDoneMessage::TypeId() && HasCurrent()) {
        Advance(part);
        return true;
    }
    return CLayerPartAI::HandleMessage(part, message);
}

void CSeriesAI::Advance(CLayerPart* part)
{
    if (CLayerPartAI* finished = GetCurrentAI()) {
        CAIBeingDeactivatedMessage deactivated;
        finished->HandleMessage(part, &deactivated);
    }
    // The index moves before SendAIDone, so when that message comes back to this series,
    // HasCurrent is already false and it does not advance again.
    ++m_nCurrent;
    if (!HasCurrent()) {
        if (m_nWhenDone == kRepeatSeries) {
            m_nCurrent = 0;
        } else {
            SendAIDone(part);
            return;
        }
    }
    // An empty slot begins nothing, yet still counts as current: the next done message steps past
    // it.
    if (CLayerPartAI* next = GetCurrentAI()) next->Begin(part);
}

void CSeriesAI::DrawDebug(CLayerPart* part, CFrameInterface* frame) { DrawAIDebug(GetCurrentAI(), part, frame); }
