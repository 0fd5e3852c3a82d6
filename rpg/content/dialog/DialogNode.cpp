/*
 * Binds the fields of dialogue nodes and replies to named properties and answers what is asked of
 * them in play. Text goes out through FillPlayerName, which puts a name in place of the token.
 * IsAvailable decides from two optional expressions whether a reply may be offered. CutReplies
 * shortens a node through the array property that RegisterProperties stored in g_pReplies, so the
 * class must be registered before CutReplies is called. The GetDescription methods build one-line
 * summaries from the text keys, not from the localized text.
 */
#include "rpg/content/dialog/DialogNode.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/script/Action.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cmath>

namespace {

const CArrayProperty* g_pReplies = nullptr;
constexpr const char* kPlayerNameToken = "%<Player Name>%";

// A requirement fails only when it evaluates to a value too close to 0.
bool Holds(CExpression* expression, CAICharacterProfile* profile)
{
    // A missing expression counts as holding, and so does one whose Evaluate returns false. A
    // result of 0.005 fails, while 0.01f and -1 hold. Because the comparison is negated, a NaN
    // holds too.
    float value = 0.0f;
    return !expression || !expression->Evaluate(profile, value) || !(std::fabs(value) < 0.01f);
}

}  // namespace

CStr FillPlayerName(const CStr& text, const CStr& playerName)
{
    // Works on a copy, so the stored text keeps its token and can be filled again with another
    // name.
    CStr filled(text);
    filled.ReplaceAll(kPlayerNameToken, playerName);
    return filled;
}

CStr GetLocalPlayerName()
{
    // When the game runs here but player 0 has no profile yet, control falls through to the client
    // sheet's name below.
    if (!CLayerHolder::IsNetworkClient())
        if (const CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0))
            return profile->GetUserAssignedName();
    return GetLocalCharacterClientData().GetName();
}

IMPLEMENT_CLASS_INFO(CDialogNodeReply, CObject, 1.0f)

void CDialogNodeReply::RegisterProperties(CClassInfo& info)
{
    using C = CDialogNodeReply;
    auto* requirement = new CVirtualArrayItemProperty("Requirement", MemberOffset(&C::m_nRequirement), 4, 1,
                                                      &GetCannedObjectList(), nullptr, nullptr);
    // IsAvailable tests for 0 before it looks in the list, so a requirement index of 0 must keep
    // meaning "none" here as well.
    requirement->SetZeroMeansNone(true);
    info.AddProperty(requirement);
    info.AddProperty(new CObjectPointerProperty("Custom Requirement", MemberOffset(&C::m_pCustomRequirement),
                                                sizeof(CObject*), 1, CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Reply Text", MemberOffset(&C::m_ReplyText),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(new CStringProperty("Go to node ID", MemberOffset(&C::m_GoToNodeID), sizeof(CStr), 1, "", nullptr));
    auto* note = new CStringProperty("Action work in progress", MemberOffset(&C::m_ActionNote), sizeof(CStr), 0, "",
                                     nullptr);
    note->SetHelpText("The engine ignores this text, but you can put a note here if this replay is supposed to do "
                      "something you don't know how to script or can't script yet.");
    info.AddProperty(note);
    info.AddProperty(new CObjectPointerProperty("Custom Action", MemberOffset(&C::m_pCustomAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    auto* icon = new CVirtualArrayItemProperty("Icon", MemberOffset(&C::m_nIcon), 4, 1, &GetFrameList(), nullptr, nullptr);
    icon->SetZeroMeansNone(true);
    info.AddProperty(icon);
    auto* isDefault = new CBoolProperty("Is Default Reply", MemberOffset(&C::m_bIsDefaultReply), 1, 1, false, nullptr);
    isDefault->SetHelpText("Checking this box will cause this action for this node to be executed if the player "
                           "cancels the dialog without selecting a reply.");
    info.AddProperty(isDefault);
}

bool CDialogNodeReply::IsAvailable(CAICharacterProfile* profile) const
{
    CExpression* canned = nullptr;
    // Index 0 and an index without a list entry both leave canned null, which Holds takes as met.
    // A requirement that cannot be found therefore doesn't hide the reply.
    if (m_nRequirement != 0) {
        const CCannedObject* object = GetCannedObjectList().GetAt(m_nRequirement);
        canned = object ? static_cast<CExpression*>(object->GetObjectOfClass(CExpression::GetStaticClassInfo())) : nullptr;
    }
    // The custom requirement is evaluated only when the canned one holds, so it must not be relied
    // on for side effects.
    return Holds(canned, profile) && Holds(m_pCustomRequirement, profile);
}

void CDialogNodeReply::GetDescription(CStr& out, const char*) const
{
    out = m_bIsDefaultReply ? "*" : "";
    out.Append(m_ReplyText.GetKey());
    if (m_ReplyText.GetKey().IsEmpty()) out.Append("(empty reply)");
}

IMPLEMENT_CLASS_INFO(CDialogNode, CObject, 1.0f)

void CDialogNode::RegisterProperties(CClassInfo& info)
{
    using C = CDialogNode;
    info.AddProperty(new CStringProperty("Node ID", MemberOffset(&C::m_NodeID), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Text", MemberOffset(&C::m_Text), sizeof(CLocalizedText),
                                                               1, "", nullptr));
    auto* voiceover = new CBoolProperty("Should Have Voiceover", MemberOffset(&C::m_bShouldHaveVoiceover), 1, 1, false,
                                        nullptr);
    voiceover->SetHelpText("Checking this box will NOT affect weather or not the game plays a voiceover for this "
                           "dialog.  The game will always play any voiceover files it finds in the data folder.  This "
                           "option is used to flag which dialog the voice recording people need to worry about.");
    info.AddProperty(voiceover);
    auto* replies = new CArrayProperty(
        "Replies", MemberOffset(&C::m_nReplies), 16, MemberOffset(&C::m_nRepliesCapacity), MemberOffset(&C::m_Replies),
        MemberOffset(&C::m_Replies), true,
        new CObjectPointerProperty("Reply", 0, sizeof(CObject*), 1, CDialogNodeReply::GetStaticClassInfo(),
                                   CDialogNodeReply::GetStaticClassInfo(), nullptr),
        1, nullptr);
    replies->SetSecondaryName("m_Replies");
    replies->SetBlockForm(false);
    replies->SetCountLine(false);
    info.AddProperty(replies);
    g_pReplies = replies;
}

bool CDialogNode::CutReplies()
{
    // Exactly 32 replies pass untouched; with 40, the last 8 go and the positions of the first 32
    // stay the same.
    if (m_nReplies <= kMaxReplies) return false;
    // Resizing goes through the array property instead of just lowering m_nReplies, because the
    // array owns the replies that are dropped.
    g_pReplies->Resize(this, kMaxReplies);
    return true;
}

void CDialogNode::GetDescription(CStr& out, const char*) const
{
    const CStr& key = m_Text.GetKey();
    if (m_NodeID.IsEmpty() && key.IsEmpty()) {
        out = "(empty dialog node)";
        return;
    }
    // A flagged node with ID "greet" and key "Hello" gives "VO| greet | Hello"; without an ID it
    // gives "VO| Hello", as the separator needs both parts.
    out = m_bShouldHaveVoiceover ? "VO| " : "";
    out.Append(m_NodeID);
    if (!m_NodeID.IsEmpty() && !key.IsEmpty()) out.Append(" | ");
    out.Append(key);
}
