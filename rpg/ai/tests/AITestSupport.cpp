#include "rpg/ai/tests/AITestSupport.h"

IMPLEMENT_CLASS_INFO(CLoggingAI, CLayerPartAI, 1.0f)

void CLoggingAI::RegisterProperties(CClassInfo&) {}

bool CLoggingAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    const char* name = GetMessageTypeName(message->m_nTypeId);
    Log(name ? name : "?");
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
