#pragma once
// CDialogTreeNodeAction, CDialogNodeRefProperty
//
// The base of the actions that show one node of one tree: "Dialog Tree File" (an index in the
// dialogue-tree list; choosing another tree resets the node to its first) and "Node ID" (the
// node's index in that tree, written as its ID). CDialogNodeRefProperty is that reference: its
// list is the node index of the tree that another member of the holder names.
//
// Contract: main thread only.

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CDialogNodeRefProperty : public CListItemRefProperty {
public:
    CDialogNodeRefProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t treeIndexOffset)
        : CListItemRefProperty(name, fieldOffset, 4, 1, nullptr, nullptr), m_nTreeIndexOffset(treeIndexOffset)
    {
    }

    // The node index of the tree that the holder's tree-index member names.
    CVirtualArrayBase* GetList(const void* holder) const override;
    CProperty*         Clone() const override { return new CDialogNodeRefProperty(*this); }

private:
    std::uint32_t m_nTreeIndexOffset;  // of the member holding the tree's index
};

class CDialogTreeNodeAction : public CAction {
    DECLARE_CLASS_INFO(CDialogTreeNodeAction)

public:
    ~CDialogTreeNodeAction() override { DestroyOwnFields(); }

    std::uint32_t GetTree() const { return m_nTree; }
    std::uint32_t GetNode() const { return m_nNode; }

protected:
    std::uint32_t m_nTree = 0;  // "Dialog Tree File", dialogue-tree list index
    std::uint32_t m_nNode = 0;  // "Node ID", index in the tree's nodes

private:
    static void SetTree(CObject& object, std::uint32_t tree);
};
