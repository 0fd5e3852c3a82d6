/*
 * Holds small behaviours that do all their work in Begin. Each marks itself as stacked, changes
 * one thing on the entity, and then, except for the frame setter, pops itself and returns true.
 * The frame setter leaves itself on the stack and returns false instead. None of them checks the
 * entity, so Begin needs a valid one.
 */
#include "rpg/world/behaviors/EntityBehaviorInstant.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

IMPLEMENT_CLASS_INFO(CEntityBehaviorSetPlayRatio, CEntityBehavior, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorMarkForDeletion, CEntityBehavior, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorSetFlags, CEntityBehavior, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorClearFlags, CEntityBehavior, 1.0f)
IMPLEMENT_CLASS_INFO(CEntityBehaviorSetCurFrame, CEntityBehavior, 1.0f)

namespace {
// The bits the two flag behaviours may change, which match the table in RegisterChangeableFlags. A
// bit added to only one of the two would either be offered and then masked out, or be changeable
// from code but not as a property.
constexpr std::uint32_t kChangeableFlags = LayerPartFlags::kVisible | LayerPartFlags::kCollideable |
                                           LayerPartFlags::kTriesToCollide | LayerPartFlags::kStationary |
                                           LayerPartFlags::kActive;

void RegisterChangeableFlags(CClassInfo& info, std::uint32_t offset)
{
    const struct {
        const char*   name;
        std::uint32_t bit;
    } flags[] = {
        {"Visible", LayerPartFlags::kVisible},
        {"Collideable", LayerPartFlags::kCollideable},
        {"Tries To Collide", LayerPartFlags::kTriesToCollide},
        {"Stationary", LayerPartFlags::kStationary},
        {"Active", LayerPartFlags::kActive},
    };
    // The properties share one 32-bit field at the same offset, each reading and writing its own
    // bit.
    for (const auto& flag : flags) info.AddProperty(new CBitFlagProperty(flag.name, offset, 4, 1, flag.bit, false, nullptr));
}
}  // namespace

void CEntityBehaviorSetPlayRatio::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CFloatProperty("New Play Ratio", MemberOffset(&CEntityBehaviorSetPlayRatio::m_fNewPlayRatio),
                                        4, 1, 0.0f, nullptr, 0.0f, 0.0f));
}

void CEntityBehaviorMarkForDeletion::RegisterProperties(CClassInfo&) {}
void CEntityBehaviorSetFlags::RegisterProperties(CClassInfo& info)
{
    RegisterChangeableFlags(info, MemberOffset(&CEntityBehaviorSetFlags::m_nFlagBits));
}

void CEntityBehaviorClearFlags::RegisterProperties(CClassInfo& info)
{
    RegisterChangeableFlags(info, MemberOffset(&CEntityBehaviorClearFlags::m_nFlagBits));
}

// The frame index is not registered as a property, so it comes from SetFrameIndex or stays at its
// initial 0.
void CEntityBehaviorSetCurFrame::RegisterProperties(CClassInfo&) {}

bool CEntityBehaviorSetPlayRatio::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    entity->SetPlayRatio(m_fNewPlayRatio);
    PopSelfFromStack(entity);
    return true;
}

CEntityBehaviorMarkForDeletion* CEntityBehaviorMarkForDeletion::Create()
{
    auto* behavior = new CEntityBehaviorMarkForDeletion;
    behavior->ResetToDefaults();
    return behavior;
}

bool CEntityBehaviorMarkForDeletion::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    entity->FlagForDeletion();
    PopSelfFromStack(entity);
    return true;
}

bool CEntityBehaviorSetFlags::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    // SetFlagBits accepts any value, so the mask is applied at the point of use: bits outside
    // kChangeableFlags are dropped here and in CEntityBehaviorClearFlags.
    entity->AddFlags(m_nFlagBits & kChangeableFlags);
    PopSelfFromStack(entity);
    return true;
}

bool CEntityBehaviorClearFlags::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    entity->RemoveFlags(m_nFlagBits & kChangeableFlags);
    PopSelfFromStack(entity);
    return true;
}

bool CEntityBehaviorSetCurFrame::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    entity->SetFrameIndex(m_nFrameIndex);
    // Returns false without popping itself, unlike the other behaviours here.
    return false;
}
