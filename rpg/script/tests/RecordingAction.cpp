/*
 * Counts runs and keeps the latest subjects in statics shared by all instances, so values carry
 * over between tests unless a test resets them.
 */
#include "rpg/script/tests/RecordingAction.h"

#include "rpg/core/properties/values/BoolProperty.h"

int                        CTestRecordingAction::s_nRuns = 0;
CTestRecordingAction::SRun CTestRecordingAction::s_LastRun = {};

IMPLEMENT_CLASS_INFO(CTestRecordingAction, CAction, 1.0f)

void CTestRecordingAction::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CBoolProperty("Succeeds", MemberOffset(&CTestRecordingAction::m_bSucceeds), 1, 1, false,
                                       nullptr));
}

bool CTestRecordingAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ++s_nRuns;
    // These are plain pointers, valid only while the subjects live.
    s_LastRun = {map, triggerPart, triggerAI, instigator};
    return m_bSucceeds;
}
