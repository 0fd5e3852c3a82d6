/*
 * Turns a node chosen by index into a started conversation: Execute resolves the speaker and the
 * player to map parts, looks up the tree and node whose indices the base class holds, and hands
 * the tree index, the node's ID and both parts to CDialogTreeDisplay.
 */
#include "rpg/content/dialog/DisplayDialogTreeAction.h"

#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/script/targets/TargetNameProperty.h"

IMPLEMENT_CLASS_INFO(CDisplayDialogTreeAction, CDialogTreeNodeAction, 1.0f)

void CDisplayDialogTreeAction::RegisterProperties(CClassInfo& info)
{
    using C = CDisplayDialogTreeAction;
    info.SetCategory("Action/Text");
    info.AddAlias("CDialogTreeAction");
    info.AddProperty(new CTargetNameProperty("Speaker", MemberOffset(&C::m_Speaker), sizeof(CStr), 1, "$trigger",
                                             nullptr));
    info.AddProperty(new CTargetNameProperty("Player Being Spoken To", MemberOffset(&C::m_Player), sizeof(CStr), 1,
                                             "$Instigator", nullptr));
}

bool CDisplayDialogTreeAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* speaker =
        FindSingleTarget(map, m_Speaker, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    CLayerPart* player = FindSingleTarget(map, m_Player, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    if (!speaker || !player) return false;
    const CDialogTree* tree = GetDialogTreeList().GetAt(m_nTree);
    // The index is checked before GetNodeAt: in a tree of 2 nodes, 1 is the last that passes.
    // Index 2, or a missing tree, leaves the node null, and StartDialog is still called.
    const CDialogNode* node = tree && m_nNode < tree->GetNodeCount() ? tree->GetNodeAt(m_nNode) : nullptr;
    const char* nodeID = node ? node->GetNodeID().GetCString() : "";
    if (!CDialogTreeDisplay::StartDialog(m_nTree, nodeID, speaker, player))
        ReportTargetError("CDialogTreeDisplay failed", m_Player.GetCString(), player, triggerPart, triggerAI, this, true);
    // True even after the report above; false is kept for a speaker or player that was not found.
    return true;
}
