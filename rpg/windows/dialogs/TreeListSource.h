#pragma once
// CTreeListSource: a list box item source over a tree of names (a file list's name tree, which
// splits the names at "/" into folders). Item ids are the tree's node ids: an id below the
// array's item count is an entry of the array, a larger one a folder. The tree is not owned.

#include "rpg/core/arrays/NameTree.h"
#include "rpg/windows/lists/ListSource.h"

class CTreeListSource : public CJListSource {
public:
    explicit CTreeListSource(CTreeProvider& tree) : m_tree(tree) {}

    std::int32_t       GetRootId() override { return static_cast<std::int32_t>(m_tree.GetRoot()); }
    std::int32_t       GetParentId(std::int32_t id) override;
    void               GetName(CStr& out, std::int32_t id) override { m_tree.GetName(out, Node(id)); }
    void               GetDisplayText(CStr& out, std::int32_t id) override { m_tree.GetLabel(out, Node(id)); }
    void               GetPath(CStr& out, std::int32_t id) override { m_tree.GetFullPath(out, Node(id)); }
    std::uint32_t      GetChildCount(std::int32_t id) override { return m_tree.GetChildCount(Node(id)); }
    std::int32_t       GetChild(std::int32_t id, std::uint32_t index) override;
    CVirtualArrayBase* GetArray() override { return m_tree.GetArray(); }
    bool               IsItemEnabled(std::int32_t id) override { return m_tree.IsEnabled(Node(id)); }

private:
    static TreeNode Node(std::int32_t id) { return static_cast<TreeNode>(id); }

    CTreeProvider& m_tree;
};
