/*
 * Lets scripts attach and remove AIs on named parts and send them messages. The targeted actions
 * hand their target text to ExecuteOnTargets, which brings each part to ExecuteOnTarget; the
 * weapon message alone skips this and works on the trigger part directly. AIs are attached as
 * clones, so the action's own object or the canned entry remains a template for later targets and
 * runs. Messages are built on the stack just before they are handed over, with their type looked
 * up from the text in "Message".
 */
#include "rpg/script/parts/MessageActions.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/properties/references/ClassReferenceProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include <algorithm>
#include <cstring>

namespace {

// The default text decides whom an action reaches when the script leaves the field alone: the AI
// actions start with an empty name, the message actions with "$Trigger".
CTargetNameProperty* NewTargetProperty(const char* name, std::uint32_t offset, const char* defaultText = "")
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, defaultText, nullptr);
}

// Delays run from 0 to 100000000 seconds and start at 0, matching the initial values of the fields
// they describe.
CFloatProperty* NewDelayProperty(const char* name, std::uint32_t offset)
{
    return new CFloatProperty(name, "Seconds", offset, 4, 1, 0.0f, nullptr, 0.0f, 100000000.0f);
}

// "<short name>(<targets>, <detail>)".
void Describe(const CObject& action, const CStr& targets, const char* word, const CStr& detail, CStr& out)
{
    // The short name has to be written first because the next line appends to `out`.
    action.GetClassInfo()->GetShortNameWithout(out, word);
    out.AppendFormat("(%s, %s)", targets.GetCString(), detail.GetCString());
}

// Looked up at each send instead of being stored, so a changed "Message" takes effect at the next
// run. Sender and receiver agree on a type only by registering the same name.
std::uint32_t MessageType(const CStr& name) { return RegisterMessageType(name.GetCString()); }

}  // namespace

// ---- adding and removing AIs -------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CAddAIAction, CAction, 2.0f)

void CAddAIAction::RegisterProperties(CClassInfo& info)
{
    using C = CAddAIAction;
    info.SetCategory("Action/AI");
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    // Limits the field to CLayerPartAI objects; the unchecked cast in ExecuteOnTarget depends on
    // that.
    info.AddProperty(new CObjectPointerProperty("AI", MemberOffset(&C::m_pAI), sizeof(CObject*), 1,
                                                CLayerPartAI::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(NewDelayProperty("Delay Between Adds", MemberOffset(&C::m_fDelayBetweenAdds)));
}

void CAddAIAction::GetDescription(CStr& out, const char* word) const
{
    CStr detail;
    // Without an AI the detail stays empty, so the description ends in ", )" instead of failing.
    if (m_pAI) m_pAI->GetDescription(detail, "CLayerPartAI");
    Describe(*this, m_TargetName, word, detail, out);
}

bool CAddAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, m_fDelayBetweenAdds, nullptr);
}

bool CAddAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target || !m_pAI) return false;
    // Every part needs an AI of its own. Attaching m_pAI itself would share one object between
    // parts while this action still owns it.
    target->AddAI(static_cast<CAIBase*>(m_pAI->Clone(0, 0)));
    return true;
}

IMPLEMENT_CLASS_INFO(CAddAIFromCanAction, CAction, 2.0f)

void CAddAIFromCanAction::RegisterProperties(CClassInfo& info)
{
    using C = CAddAIFromCanAction;
    info.SetCategory("Action/AI");
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    auto* canned = new CVirtualArrayItemProperty("Canned AI", MemberOffset(&C::m_nCannedAI), 4, 1, &GetCannedObjectList(),
                                                 nullptr, nullptr);
    // Index 0 stands for "none", in line with the field's initial value and the test in
    // GetDescription.
    canned->SetZeroMeansNone(true);
    canned->SetTolerant(true);
    info.AddProperty(canned);
}

void CAddAIFromCanAction::GetDescription(CStr& out, const char* word) const
{
    CStr detail;
    // The index is checked against the list's current size before it is used, as a stored number
    // may lie beyond the end; such an entry is described with an empty detail.
    if (m_nCannedAI != 0 && m_nCannedAI < GetCannedObjectList().GetCount()) {
        const char* name = GetCannedObjectList().GetItemName(m_nCannedAI);
        // Cuts after the last separator of either kind, so "a/b\c" is shown as "c". A name without
        // a separator is shown whole, and a null name as empty text.
        const char* cut = name ? std::max(std::strrchr(name, '/'), std::strrchr(name, '\\')) : nullptr;
        detail = cut ? cut + 1 : (name ? name : "");
    }
    Describe(*this, m_TargetName, word, detail, out);
}

bool CAddAIFromCanAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
}

bool CAddAIFromCanAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    // The bounds test must come before GetAt, which is given the index as it stands.
    if (!target || m_nCannedAI >= GetCannedObjectList().GetCount()) return false;
    const CCannedObject* canned = GetCannedObjectList().GetAt(m_nCannedAI);
    const CObject* held = canned ? canned->m_pObject : nullptr;
    // The canned list holds plain CObject pointers, so the kind has to be checked here before the
    // cast; CAddAIAction can rely on its property for that.
    if (!held || !held->IsKindOf(CAIBase::GetStaticClassInfo())) return false;
    // The canned object stays in the list for other users, and the part gets a copy.
    target->AddAI(static_cast<CAIBase*>(held->Clone(0, 0)));
    return true;
}

IMPLEMENT_CLASS_INFO(CRemoveAIAction, CAction, 1.0f)

void CRemoveAIAction::RegisterProperties(CClassInfo& info)
{
    using C = CRemoveAIAction;
    info.SetCategory("Action/AI");
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    // Stores a class, not an object: the AI to remove is searched for on each part when the action
    // runs.
    info.AddProperty(new CClassReferenceProperty("AI", MemberOffset(&C::m_pAIClass), sizeof(CClassInfo*), 1,
                                                 CLayerPartAI::GetStaticClassInfo(), nullptr));
    info.AddProperty(NewDelayProperty("Delay Between Removes", MemberOffset(&C::m_fDelayBetweenRemoves)));
}

void CRemoveAIAction::GetDescription(CStr& out, const char* word) const
{
    CStr detail;
    // Leaves out the "CLayerPartAI" part of the class name to keep the description short; with no
    // class chosen the detail is empty.
    if (m_pAIClass) m_pAIClass->GetShortNameWithout(detail, "CLayerPartAI");
    Describe(*this, m_TargetName, word, detail, out);
}

bool CRemoveAIAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, m_fDelayBetweenRemoves, nullptr);
}

bool CRemoveAIAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (target && m_pAIClass) CLayerPart::MarkAIForDeletion(target->FindAI(m_pAIClass, false));
    // True even when there was no part, no class or no matching AI, so the result does not tell
    // whether anything was removed.
    return true;
}

// ---- messages ---------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSendMessageAction, CAction, 1.0f)

void CSendMessageAction::RegisterProperties(CClassInfo& info)
{
    using C = CSendMessageAction;
    info.SetCategory("Action/Script");
    info.AddProperty(new CStringProperty("Message", MemberOffset(&C::m_Message), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(NewTargetProperty("Target", MemberOffset(&C::m_TargetName), "$Trigger"));
}

bool CSendMessageAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return true;
}

bool CSendMessageAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                         CLayerPart* target)
{
    // Tested before MessageType so that an empty text is never registered as a message type.
    if (!target || m_Message.IsEmpty()) return false;
    // Send is virtual: subclasses change only which message object is built, while the checks and
    // the type lookup stay here.
    return Send(*target, MessageType(m_Message), triggerPart, triggerAI, instigator);
}

// The subjects go unused in this plain form; they are parameters for the sake of the override that
// passes them on.
bool CSendMessageAction::Send(CLayerPart& target, std::uint32_t type, CLayerPart*, CAI*, CLayerPart*)
{
    // The message lives only until this call returns, so a receiver must not keep a pointer to it.
    CMessage message(type);
    return target.HandleMessage(&message);
}

// Adds no properties; "Message", "Target" and the whole run up to Send come from
// CSendMessageAction.
IMPLEMENT_CLASS_INFO(CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction, CSendMessageAction, 1.0f)

void CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction::RegisterProperties(CClassInfo&) {}

bool CSendMessageIncludeTriggerAndInstigatorAndAIBaseAction::Send(CLayerPart& target, std::uint32_t type,
                                                                  CLayerPart* triggerPart, CAI* triggerAI,
                                                                  CLayerPart* instigator)
{
    // The constructor takes the instigator before the trigger part, the reverse of Send's own
    // order. Both are CLayerPart pointers, so swapping them would compile without complaint.
    CTriggerSubjectsMessage message(type, instigator, triggerPart, triggerAI);
    return target.HandleMessage(&message);
}

IMPLEMENT_CLASS_INFO(CBroadcastMessageToAreaAction, CAction, 1.0f)

void CBroadcastMessageToAreaAction::RegisterProperties(CClassInfo& info)
{
    using C = CBroadcastMessageToAreaAction;
    info.SetCategory("Action/Script");
    info.AddProperty(new CStringProperty("Message", MemberOffset(&C::m_Message), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(NewTargetProperty("Position", MemberOffset(&C::m_TargetName), "$Trigger"));
    // The radius starts at 100, the same as the field's initial value, and its range is 0 to 300
    // pixels.
    info.AddProperty(new CFloatProperty("Radius", "Pixels", MemberOffset(&C::m_fRadius), 4, 1, 100.0f, nullptr, 0.0f,
                                        300.0f));
}

bool CBroadcastMessageToAreaAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f, nullptr);
    return true;
}

bool CBroadcastMessageToAreaAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    if (!target || m_Message.IsEmpty()) return false;
    CMessage message(MessageType(m_Message));
    // The named part only supplies the place. A single message object serves the whole box, so
    // anything a receiver writes into it may be seen by the next one.
    return target->SendMessageInBox(&message, m_fRadius, -1.0f, LayerPartFlags::kActive, 0, 0);
}

IMPLEMENT_CLASS_INFO(CSendWeaponDischargedMessage, CAction, 1.0f)

void CSendWeaponDischargedMessage::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Miscellaneous"); }

// Overrides Execute alone, since there is no name to resolve: the trigger part is both the subject
// of the message and its receiver.
bool CSendWeaponDischargedMessage::Execute(CMap*, CLayerPart* triggerPart, CAI*, CLayerPart*)
{
    if (!triggerPart) return false;  // no part whose weapon went off
    CWeaponDischargedMessage message(*triggerPart);
    // Filled in before the message is handed over, so that handlers see whom the part was
    // targeting when the weapon went off.
    message.m_pTarget = triggerPart->GetTarget();
    return triggerPart->HandleMessage(&message);
}
