/*
 * Gives scripting tests runs they can observe: an action that appends a line to one
 * function-static log, and a recorder that gathers report texts through the script report
 * listener. Execute either records at once or hands over to ExecuteOnTargets, whose per-target
 * step is ExecuteOnTarget; both paths end in Record. The log outlives each action and is not
 * cleared here, so a test that counts entries has to empty it first.
 */
#include "rpg/script/tests/ScriptTestSupport.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cmath>
#include <fstream>

IMPLEMENT_CLASS_INFO(CTestScriptPart, CSimpleLayerPart, 1.0f)

void CTestScriptPart::RegisterProperties(CClassInfo&) {}

bool CTestScriptPart::GetScreenRect(RECT& out, int, const POINT*) const
{
    // The kind and offset are ignored: a part at (5, 7) answers {5, 7, 15, 17} for any query.
    out = {GetXInt(), GetYInt(), GetXInt() + 10, GetYInt() + 10};
    return true;
}

IMPLEMENT_CLASS_INFO(CTestLogAction, CAction, 1.0f)

void CTestLogAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(
        new CStringProperty("Label", MemberOffset(&CTestLogAction::m_Label), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CBoolProperty("Succeeds", MemberOffset(&CTestLogAction::m_bSucceeds), 1, 1, true, nullptr));
    info.AddProperty(new CTargetNameProperty("Target Name", MemberOffset(&CTestLogAction::m_TargetName), sizeof(CStr),
                                             1, "", nullptr));
    info.AddProperty(new CFloatProperty("Stagger", MemberOffset(&CTestLogAction::m_fStagger), 4, 1, 0.0f, nullptr,
                                        0.0f, 0.0f));
}

std::vector<std::string>& CTestLogAction::Log()
{
    static std::vector<std::string> log;
    return log;
}

bool CTestLogAction::Record(CLayerPart* part)
{
    // Rounding keeps a clock that sits slightly under a step on its update: 0.0999 s * 30 = 2.997
    // logs as 3.
    const long update = std::lround(CLayerHolder::GetGameTime() * 30.0);
    // A null part and a part with an empty name both log as "-".
    Log().push_back(std::to_string(update) + " " + m_Label.GetCString() + " " +
                    (part && *part->GetName() ? part->GetName() : "-"));
    return m_bSucceeds != 0;
}

bool CTestLogAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    if (m_TargetName.IsEmpty()) return Record(instigator);
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, m_fStagger, nullptr);
}

bool CTestLogAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target) { return Record(target); }

namespace {

void Collect(const char* text, void* context) { static_cast<CReportRecorder*>(context)->reports.emplace_back(text); }

}  // namespace

// The listener holds a raw pointer to this recorder, so the destructor must unregister it. It
// clears the listener rather than restoring an earlier one, so recorders must not overlap.
CReportRecorder::CReportRecorder() { SetScriptReportListener(&Collect, this); }

CReportRecorder::~CReportRecorder() { SetScriptReportListener(nullptr, nullptr); }

CTestLogAction* NewLogAction(const char* label, bool succeeds)
{
    auto* action = new CTestLogAction;
    // Comes first, as it would otherwise overwrite the label and result set below.
    action->ResetToDefaults();
    action->m_Label = label;
    action->m_bSucceeds = succeeds ? 1 : 0;
    return action;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
