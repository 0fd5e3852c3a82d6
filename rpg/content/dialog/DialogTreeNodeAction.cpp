/*
 * Ties a node reference to the tree chosen beside it, so that the node index is looked up in that
 * tree's own list. The tree has to be assigned before the node, because SetTree puts the node back
 * to 0 even when the same tree is chosen again.
 */
#include "rpg/content/dialog/DialogTreeNodeAction.h"

#include "rpg/content/dialog/DialogTree.h"

#include <cstring>

CVirtualArrayBase* CDialogNodeRefProperty::GetList(const void* holder) const
{
    // Lends its empty node index when the tree is not found, so callers still get a list.
    static CDialogTree none;
    std::uint32_t treeIndex = 0;
    std::memcpy(&treeIndex, static_cast<const char*>(holder) + m_nTreeIndexOffset, sizeof treeIndex);
    CDialogTree* tree = GetDialogTreeList().GetAt(treeIndex);
    return tree ? &tree->GetNodeIndex() : &none.GetNodeIndex();
}

IMPLEMENT_ABSTRACT_CLASS_INFO(CDialogTreeNodeAction, CAction, 1.0f)

void CDialogTreeNodeAction::RegisterProperties(CClassInfo& info)
{
    using C = CDialogTreeNodeAction;
    info.AddProperty(new CVirtualArrayItemProperty("Dialog Tree File", MemberOffset(&C::m_nTree), 4, 1,
                                                   &GetDialogTreeList(), nullptr, &C::SetTree));
    info.AddProperty(new CDialogNodeRefProperty("Node ID", MemberOffset(&C::m_nNode), MemberOffset(&C::m_nTree)));
}

void CDialogTreeNodeAction::SetTree(CObject& object, std::uint32_t tree)
{
    auto& action = static_cast<CDialogTreeNodeAction&>(object);
    action.m_nTree = tree;
    action.m_nNode = 0;
}
