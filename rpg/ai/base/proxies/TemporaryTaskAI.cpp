#include "rpg/ai/base/proxies/TemporaryTaskAI.h"

#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/properties/references/ClassReferenceProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/parts/LayerPart.h"

namespace {

constexpr const char* kDefaultCompletionMessage = "AI Done";

std::uint32_t EndAllTemporaryTasksTypeId()
{
    static const std::uint32_t id = RegisterMessageType("EndAllTemporaryTasksMessage");
    return id;
}

CObjectPointerProperty* NewOwnedAIProperty(const char* name, std::uint32_t offset, std::uint32_t flag)
{
    return new CObjectPointerProperty(name, offset, sizeof(CObject*), flag, CAIBase::GetStaticClassInfo(), nullptr,
                                      nullptr);
}

// The index of the AI in the part's list, or the count when it is not there.
std::uint32_t IndexOfAI(const CLayerPart& part, const CAIBase* ai)
{
    std::uint32_t i = 0;
    while (i < part.GetAICount() && part.GetAI(i) != ai) ++i;
    return i;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CTemporaryTaskAI, CProxyAI, 1.0f)

void CTemporaryTaskAI::RegisterProperties(CClassInfo& info)
{
    using C = CTemporaryTaskAI;
    info.SetCategory("AI/Script");
    info.AddProperty(NewOwnedAIProperty("Temporary AI", MemberOffset(&C::m_pTemporaryAI), 1));
    info.AddProperty(NewOwnedAIProperty("Debug/Original AI", MemberOffset(&C::m_pOriginalAI), 3));
    info.AddProperty(new CBoolProperty("Supress Begin After Done", MemberOffset(&C::m_bSuppressBeginAfterDone), 1, 1,
                                       false, nullptr));
    // The default type is resolved by name when a task is installed: the class registry may not
    // hold it yet while class descriptors are being built.
    info.AddProperty(new CClassReferenceProperty("Original AI Type", MemberOffset(&C::m_pOriginalAIType),
                                                 sizeof(CClassInfo*), 1, CLayerPartAI::GetStaticClassInfo(), nullptr));
    info.AddProperty(new CStringProperty("Completion Message to wait for", MemberOffset(&C::m_CompletionMessage),
                                         sizeof(CStr), 1, kDefaultCompletionMessage, nullptr));
}

CClassInfo* CTemporaryTaskAI::DefaultInterruptedType() { return CClassRegistry::GetInstance().FindClass("CSkeletonAI"); }

CTemporaryTaskAI* CTemporaryTaskAI::Install(CLayerPart* part, CAIBase* temporaryAI, bool suppressBeginAfterDone,
                                            CClassInfo* interruptedType, const char* completionMessage)
{
    if (!part) {
        delete temporaryAI;
        return nullptr;
    }
    auto* task = new CTemporaryTaskAI;
    task->ResetToDefaults();
    task->m_pTemporaryAI = temporaryAI;
    task->m_bSuppressBeginAfterDone = suppressBeginAfterDone ? 1 : 0;
    task->m_pOriginalAIType = interruptedType ? interruptedType : DefaultInterruptedType();
    if (completionMessage && *completionMessage) task->m_CompletionMessage = completionMessage;

    std::uint32_t index = 0;
    const CClassInfo* type = task->m_pOriginalAIType;
    while (index < part->GetAICount() && !(type && part->GetAI(index) && part->GetAI(index)->IsKindOf(type))) ++index;
    if (index == part->GetAICount()) {
        part->AddAI(task);
        return task;
    }
    task->m_pOriginalAI = part->DetachAIAt(index);
    CAIForcedToDetachMessage detach;
    task->m_pOriginalAI->HandleMessage(part, &detach);
    part->ReplaceAIAt(index, task);
    if (part->HasFlags(LayerPartFlags::kActive)) task->Begin(part);
    return task;
}

bool CTemporaryTaskAI::HandleMessage(CLayerPart* part, CMessage* message)
{
    // An ended task sits at the end of the list and so meets the message that ended it again.
    if (IsMarkedForDeletion()) return false;
    if (CProxyAI::HandleMessage(part, message)) return true;
    const bool ends = message->IsType(m_CompletionMessage.GetCString()) ||
                      message->m_nTypeId == CEntityAnimated::DiedMessageTypeId() ||
                      message->m_nTypeId == EndAllTemporaryTasksTypeId();
    if (!ends) return false;
    End(part);
    return true;
}

void CTemporaryTaskAI::End(CLayerPart* part)
{
    if (!part) {
        // No part to give anything back to: the held AI goes with the task.
        MarkForDeletion();
        return;
    }
    CAIBase* original = m_pOriginalAI;
    m_pOriginalAI = nullptr;
    if (!part->ReplaceAIAt(IndexOfAI(*part, this), original)) {
        // The task is no longer in the part's list (its place is past the end): the held AI is
        // appended instead of going with the task, attached and begun as any added AI.
        MarkForDeletion();
        if (original) part->AddAI(original);
        return;
    }
    if (original && !m_bSuppressBeginAfterDone) original->Begin(part);
}
