#pragma once
// Trees over the item names of a virtual array, for list boxes and file choosers.
//
// `CTreeProvider` is what the window toolkit reads: nodes are 32-bit ids. `CNameTree` splits
// the names at '/' into folders (folders match case-insensitively; the spelling met first names
// them) with the items as leaves; within a folder, items come before subfolders, each in the
// order first met. Its node ids: a value below the item count of the last build is an item
// index, a value from that count on is a folder (the root first). `CFlatListTree` shows the
// array as one folder: the root is kNoIndex, other ids are item indices.
//
// The arrays are not owned and must outlive their trees. A `CNameTree` shows the array as it
// was at the last build until `Rebuild` runs. Ids that name nothing answer like an empty
// folder. Main thread only.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/arrays/VirtualArray.h"

using TreeNode = std::uint32_t;

class CTreeProvider {
public:
    virtual ~CTreeProvider() = default;
    virtual TreeNode           GetRoot() const = 0;
    virtual TreeNode           GetParent(TreeNode node) const = 0;
    virtual void               GetName(CStr& name, TreeNode node) const = 0;
    virtual void               GetLabel(CStr& label, TreeNode node) const = 0;
    virtual void               GetFullPath(CStr& path, TreeNode node) const;
    virtual std::uint32_t      GetChildCount(TreeNode node) const = 0;
    virtual TreeNode           GetChild(TreeNode node, std::uint32_t i) const = 0;
    virtual CVirtualArrayBase* GetArray() const = 0;
    virtual bool               IsEnabled(TreeNode node) const = 0;
    virtual bool               GetItemState(TreeNode node) const = 0;
};

class CNameTree : public CTreeProvider {
public:
    explicit CNameTree(CVirtualArrayBase& array);
    ~CNameTree() override;
    CNameTree(const CNameTree&) = delete;
    CNameTree& operator=(const CNameTree&) = delete;

    void Rebuild(CVirtualArrayBase& array);

    TreeNode           GetRoot() const override { return m_nItemCount; }
    TreeNode           GetParent(TreeNode node) const override;  // kNoIndex for the root
    void               GetName(CStr& name, TreeNode node) const override;
    void               GetLabel(CStr& label, TreeNode node) const override { GetName(label, node); }
    std::uint32_t      GetChildCount(TreeNode node) const override;
    TreeNode           GetChild(TreeNode node, std::uint32_t i) const override;
    CVirtualArrayBase* GetArray() const override { return m_pArray; }
    bool               IsEnabled(TreeNode node) const override;
    bool               GetItemState(TreeNode node) const override;

private:
    struct SFolder;

    const SFolder* FolderOf(TreeNode node) const;  // null for items and unknown ids
    // Folders are numbered by their place in m_Folders.
    std::uint32_t FindSubfolder(std::uint32_t folder, const char* segment, size_t length) const;
    std::uint32_t MakeFolderPath(const char* path, const char* end);  // the folder of [path, end)
    std::uint32_t FolderOfItem(std::uint32_t item) const;
    void          FreeFolders();

    CVirtualArrayBase*     m_pArray;  // borrowed
    std::uint32_t          m_nItemCount = 0;
    CPooledArray<SFolder*> m_Folders;  // [0] is the root
};

class CFlatListTree : public CTreeProvider {
public:
    explicit CFlatListTree(CVirtualArrayBase& array) : m_pArray(&array) {}

    TreeNode           GetRoot() const override { return kNoIndex; }
    TreeNode           GetParent(TreeNode) const override { return kNoIndex; }
    void               GetName(CStr& name, TreeNode node) const override;
    void               GetLabel(CStr& label, TreeNode node) const override;
    std::uint32_t      GetChildCount(TreeNode node) const override;
    TreeNode           GetChild(TreeNode node, std::uint32_t i) const override;
    CVirtualArrayBase* GetArray() const override { return m_pArray; }
    bool               IsEnabled(TreeNode node) const override { return m_pArray->IsItemEnabled(node); }
    bool               GetItemState(TreeNode node) const override { return m_pArray->GetItemState(node); }

private:
    CVirtualArrayBase* m_pArray;  // borrowed
};
