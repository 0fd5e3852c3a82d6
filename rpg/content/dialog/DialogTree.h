#pragma once
// CDialogTree, CDialogNodeIndex and the dialogue-tree list
//
// A dialogue tree is designer data, one file per conversation partner or scene
// ("<Name>.DialogTree" below "Resources"): its title ("Name"), the speaker's portrait (a frame;
// the default "Unknown NPC Portrait" reads as none), the action run when the player leaves a
// node without a usable default reply, and its nodes, each written after a line of 60 dashes and
// known by its "Node ID". Trees are written without indentation. The node index is the view
// through which references name a node by its ID.
//
// Loading a tree checks it: a node without an ID, two nodes with one ID (either letter case) and
// a node with more replies than a reply mask holds (cut to the first kMaxReplies) are reported in
// a box, "DialogTree non-fatal Error", and the program goes on.
//
// A node's recording is "<tree file without .DialogTree> VOs/<Node ID>.WAV" (or ".ogg"),
// played through the voice-over player at priority 2.
//
// Contract: the list lives for the run and owns its trees, a tree its nodes. Main thread only.

#include "rpg/content/dialog/DialogNode.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

#include <cstdint>

class CAction;
struct SVoiceSpeaker;
class CDialogTree;

// The nodes of one tree, named by their "Node ID"; labelled with the ID and the text's start.
class CDialogNodeIndex : public CVirtualArray {
public:
    explicit CDialogNodeIndex(CDialogTree& tree) : m_Tree(tree) {}

    const char*   GetItemName(std::uint32_t index) const override;
    void          GetItemLabel(CStr& label, std::uint32_t index) const override;
    std::uint32_t GetCount() const override;

private:
    CDialogTree& m_Tree;
};

class CDialogTree : public CObject {
    DECLARE_CLASS_INFO(CDialogTree)

public:
    CDialogTree() : m_NodeIndex(*this) {}
    ~CDialogTree() override { DestroyOwnFields(); }

    const CLocalizedText& GetName() const { return m_Name; }
    std::uint32_t         GetPortrait() const { return m_nPortrait; }
    CAction*              GetDefaultCanceledNodeAction() const { return m_pDefaultCanceledNodeAction; }
    std::uint32_t         GetNodeCount() const { return m_nNodes; }
    // The node at the index, which must be below the count; null for an empty entry.
    CDialogNode*          GetNodeAt(std::uint32_t index) const { return m_Nodes[index]; }
    // The first node whose ID equals the text without regard to case, skipping `excluded`.
    CDialogNode*          FindNodeByID(const char* id, const CDialogNode* excluded) const;
    CDialogNodeIndex&     GetNodeIndex() { return m_NodeIndex; }

    bool UsesIndentation() const override { return false; }
    // The load check.
    void OnLoaded(CLoadContext* context) override;

private:
    // The error box about the tree (and the node, when one is named).
    void Report(const char* message, const CDialogNode* node) const;

    CLocalizedText   m_Name;                                  // "Name"
    std::uint32_t    m_nPortrait = 0;                         // "Portrait", frame list index
    std::uint8_t     m_bShouldHaveVoiceovers = 1;             // "Should Have Voiceovers"
    CAction*         m_pDefaultCanceledNodeAction = nullptr;  // "Default Canceled Node Action", owned
    CDialogNode**    m_Nodes = nullptr;                       // "Nodes", owned
    std::uint32_t    m_nNodes = 0;
    std::uint32_t    m_nNodesCapacity = 0;
    CDialogNodeIndex m_NodeIndex;
};

// The list; it takes its folder on first use.
CNamedResourceList<CDialogTree>& GetDialogTreeList();
// The path of the node's recording in the tree of the list index, without its extension's
// alternatives (the voice-over player tries ".ogg" too).
CStr GetDialogNodeVoiceOverPath(std::uint32_t tree, const CDialogNode& node);
// Plays the node's recording at the position (null: unpositioned); its seconds, 0 when nothing
// plays.
float PlayDialogNodeVoiceOver(std::uint32_t tree, const CDialogNode& node, const SVoiceSpeaker* position);
