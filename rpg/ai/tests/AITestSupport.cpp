/*
 * Test doubles that note their calls and answer with values the test sets. The logging AI and the
 * logging behavior append to a log the test owns, which must outlive them, so the order of calls
 * across several objects can be compared. The counting action keeps its record in statics instead.
 */
#include "rpg/ai/tests/AITestSupport.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/world/map/Layer.h"

#include <filesystem>
#include <fstream>

IMPLEMENT_CLASS_INFO(CLoggingAI, CLayerPartAI, 1.0f)

void CLoggingAI::RegisterProperties(CClassInfo&) {}

// The AI type query is logged like the rest but answered by the base class. A type id without a
// name is logged as "?".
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
    // One map, built at the first call, serves every part made here. Being static, it still exists
    // after the return, when the part goes on pointing to it.
    static CLayer map;
    auto part = std::make_unique<CSimpleLayerPart>();
    part->ResetToDefaults();
    part->SetMapRecursive(&map);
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

// The statics add up over all instances and nothing here resets them, so a test needs its own
// starting point.
bool CCountingAction::Execute(CMap*, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart*)
{
    ++s_nRuns;
    s_pLastTriggerPart = triggerPart;
    s_pLastTriggerAI = triggerAI;
    return m_bSucceeds != 0;
}

IMPLEMENT_CLASS_INFO(CTestAnimatedEntity, CEntityAnimated, 1.0f)

void CTestAnimatedEntity::RegisterProperties(CClassInfo&) {}

// Position (10, 20) with offset (5, 0) gives left 13, top 18, right 17, bottom 22. A null offset
// counts as (0, 0).
bool CTestAnimatedEntity::GetScreenRect(RECT& out, int, const POINT* offset) const
{
    const LONG x = GetXInt() + (offset ? offset->x : 0), y = GetYInt() + (offset ? offset->y : 0);
    out = {x - 2, y - 2, x + 2, y + 2};
    return true;
}

IMPLEMENT_CLASS_INFO(CLoggingBehavior, CEntityBehavior, 1.0f)

void CLoggingBehavior::RegisterProperties(CClassInfo&) {}

bool CLoggingBehavior::Begin(CEntityAnimated*)
{
    if (m_pLog) m_pLog->push_back(m_label + ":Begin");
    return true;
}

bool CLoggingBehavior::Update(float, CEntityAnimated*)
{
    if (m_pLog) m_pLog->push_back(m_label + ":Update");
    // Compares before counting down: a start of 2 answers true, true, false.
    return m_nUpdatesLeft-- > 0;
}

CLoggingBehavior* MakeLoggingBehavior(std::vector<std::string>& log, const char* label, int updates)
{
    auto* behavior = new CLoggingBehavior;
    behavior->ResetToDefaults();
    behavior->m_pLog = &log;
    behavior->m_label = label;
    behavior->m_nUpdatesLeft = updates;
    return behavior;
}

void PutCharacterDerivedAttributes()
{
    const std::filesystem::path folder = "Data/Resources/Derived Character Attributes";
    // Without a Data folder in the working directory nothing is written, but the folder is still
    // registered below.
    if (std::filesystem::exists("Data")) {
        std::filesystem::create_directories(folder);
        // The first entry spells out std::pair so that the type of the braced entries after it can
        // be deduced.
        for (const auto& [name, value] : {std::pair("Sneak Enabled", 0), {"Companion Follow Enabled", 0}, {"SkillMultiplier", 1}})
            std::ofstream(folder / (std::string(name) + ".DerivedCharacterAttribute"), std::ios::binary)
                << "CDerivedCharacterAttribute\n{\nExpression=CConstant\n{\nConstant Value=" << value << "\n}\n}\n";
    }
    RegisterDerivedCharacterAttributeFolder();
}
