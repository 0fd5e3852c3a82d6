/*
 * Checks whether a target can take a temporary task and, if so, passes a fresh copy of the task AI
 * to CTemporaryTaskAI::Install, which does the actual swap in the part's AI list. The steps in
 * ExecuteOnTarget depend on their order: the interrupted type is settled first, the part's list is
 * then searched for a running task of that type, and the copy is made only after that. The action
 * keeps no record of the tasks it started; the part's AI list is the only state it consults.
 */
#include "rpg/ai/base/proxies/AssignTemporaryTaskAction.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/core/properties/references/ClassReferenceProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

// Whether a running (not yet ended) task on the part already stands in for the type.
bool HasTaskFor(const CLayerPart& part, const CClassInfo* type)
{
    // Walks the whole list, since tasks for other types may come before the one looked for.
    for (std::uint32_t i = 0; i < part.GetAICount(); ++i) {
        const CAIBase* ai = part.GetAI(i);
        // A task that has ended stays in the list, marked for deletion, until the part removes it.
        // Skipping it lets a new task be assigned in the meantime.
        if (!ai || !ai->IsKindOf(CTemporaryTaskAI::GetStaticClassInfo()) || ai->IsMarkedForDeletion()) continue;
        // The descriptors must be identical; a task for a base or derived class does not count.
        // The kind check above makes the cast valid.
        if (static_cast<const CTemporaryTaskAI*>(ai)->GetOriginalAIType() == type) return true;
    }
    return false;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAssignTemporaryTaskAction, CAction, 1.0f)

void CAssignTemporaryTaskAction::RegisterProperties(CClassInfo& info)
{
    using C = CAssignTemporaryTaskAction;
    info.SetCategory("Action/AI");
    info.AddProperty(new CTargetNameProperty("Target", MemberOffset(&C::m_Target), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CObjectPointerProperty("Temporary Task AI", MemberOffset(&C::m_pTaskAI), sizeof(CObject*), 1,
                                                CAIBase::GetStaticClassInfo(), nullptr, nullptr));
    // Null stands for the monster brain, which the task resolves by name when it is installed.
    auto* type = new CClassReferenceProperty("Original AI Type", MemberOffset(&C::m_pOriginalAIType),
                                             sizeof(CClassInfo*), 1, CLayerPartAI::GetStaticClassInfo(), nullptr);
    type->SetHelpText("This property specifies which AI will get interrupted (removed) for the duration of the "
                      "temporary task");
    info.AddProperty(type);
    auto* message = new CStringProperty("Completion Message to wait for", MemberOffset(&C::m_CompletionMessage),
                                        sizeof(CStr), 1, "AI Done", nullptr);
    message->SetHelpText("This is the message the temporary task will be watching for to know when the task is "
                         "completed.  This is normally set to the standard \"AI Done\" message but custom messages "
                         "can be used to notify when the temporary task is done.");
    info.AddProperty(message);
    auto* suppress = new CBoolProperty("Suppress can't assign error", MemberOffset(&C::m_bSuppressCantAssignError), 1,
                                       1, false, nullptr);
    suppress->SetHelpText("If assigning the temporary task fails, either because the AI type we want to replace "
                          "could not be found or another temprary task ai has already replaced it, we normally "
                          "display an error message as an indication that the script might not be working as "
                          "expected.  Sometimes however it's okay for us to not be able to assign a new temporary "
                          "task & we want to suppress the error messages.  In that case, check this box!");
    info.AddProperty(suppress);
}

bool CAssignTemporaryTaskAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_Target, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CAssignTemporaryTaskAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target || !m_pTaskAI) return false;
    // Resolved before the search because an installed task stores the resolved type, not null. Two
    // runs with a null type thus compare the same descriptor, and the second is refused while the
    // first task runs.
    CClassInfo* type = m_pOriginalAIType ? m_pOriginalAIType : CTemporaryTaskAI::DefaultInterruptedType();
    // Refusing before the clone means there is no unused copy to delete.
    if (HasTaskFor(*target, type)) return false;
    auto* copy = static_cast<CAIBase*>(m_pTaskAI->Clone(0, 0));
    if (!copy) return false;
    // Install takes over the copy, even when it fails. The false leaves Begin unsuppressed, so the
    // interrupted AI is begun again when it gets its place back. A part without an AI of the type
    // still gets the task, appended to its list, and that counts as success.
    return CTemporaryTaskAI::Install(target, copy, false, type, m_CompletionMessage.GetCString()) != nullptr;
}
