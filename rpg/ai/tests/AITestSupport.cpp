#include "rpg/ai/tests/AITestSupport.h"

#include "rpg/core/properties/BoolProperty.h"

IMPLEMENT_CLASS_INFO(CLoggingAI, CLayerPartAI, 1.0f)

void CLoggingAI::RegisterProperties(CClassInfo&) {}

bool CLoggingAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    const char* name = GetMessageTypeName(message->m_nTypeId);
    Log(std::string("msg ") + (name ? name : "?"));
    if (message->m_nTypeId == CQueryAITypeMessage::TypeId()) return CLayerPartAI::HandleMessage(part, message);
    return m_bAnswer;
}

CLoggingAI* MakeLoggingAI(std::vector<std::string>& log, const char* label)
{
    auto* ai = new CLoggingAI;
    ai->ResetToDefaults();
    ai->m_pLog = &log;
    ai->m_label = label;
    return ai;
}

std::unique_ptr<CSimpleLayerPart> MakeTestPart()
{
    auto part = std::make_unique<CSimpleLayerPart>();
    part->ResetToDefaults();
    return part;
}

IMPLEMENT_CLASS_INFO(CCountingAction, CAction, 1.0f)

int         CCountingAction::s_nRuns = 0;
CLayerPart* CCountingAction::s_pLastTriggerPart = nullptr;
CAI*        CCountingAction::s_pLastTriggerAI = nullptr;

void CCountingAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Succeeds", MemberOffset(&CCountingAction::m_bSucceeds), 1, 0, true, nullptr));
}

bool CCountingAction::Execute(CMap*, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart*)
{
    ++s_nRuns;
    s_pLastTriggerPart = triggerPart;
    s_pLastTriggerAI = triggerAI;
    return m_bSucceeds != 0;
}
