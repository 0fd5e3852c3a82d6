#include "rpg/ai/base/AIBase.h"

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/properties/ObjectPointerProperty.h"

namespace {

CProperty*& SubAI()
{
    static CProperty* property = nullptr;
    return property;
}

}  // namespace

IMPLEMENT_ABSTRACT_CLASS_INFO(CAIBase, CObject, 1.0f)

void CAIBase::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("AI");
    auto* subAI = new CObjectPointerProperty("SubAI", 0, sizeof(CObject*), 3, &info,
                                             nullptr, nullptr);
    subAI->AddAsDynamicProperty(&info, 2);
    SubAI() = subAI;
}

const CProperty& CAIBase::SubAIProperty()
{
    GetStaticClassInfo();
    return *SubAI();
}

void CAIBase::OnAttached(CLayerPart*) {}
void CAIBase::Begin(CLayerPart*) {}
void CAIBase::Update(CLayerPart*, float) {}
void CAIBase::RunPassOne(CLayerPart*, float) {}
void CAIBase::RunPassTwo(CLayerPart*, float) {}
void CAIBase::RunPassFromPart(CLayerPart*, void*) {}
void CAIBase::PreUpdate(CLayerPart*) {}
bool CAIBase::HandleMessage(CLayerPart*, CMessage*) { return false; }
void CAIBase::DrawDebug(CLayerPart*, CFrameInterface*) {}

std::uint32_t CTargetChangedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("Target Changed");
    return id;
}

std::uint32_t CAIBeingDeactivatedMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("AI Being Deactivated");
    return id;
}

std::uint32_t CQueryAITypeMessage::TypeId()
{
    static const std::uint32_t id = RegisterMessageType("Query AI Type");
    return id;
}
