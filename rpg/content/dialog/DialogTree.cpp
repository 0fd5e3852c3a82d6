/*
 * Checks dialogue trees as they load and finds their nodes and recordings. The trees are held by
 * one list, built on the first call of GetDialogTreeList, and callers name a tree by its index
 * there. OnLoaded walks the nodes, shortens overlong reply lists and hands each problem to Report,
 * which asks the list for the source file to name. FindNodeByID serves both that check and the
 * lookups made in play. The voice-over functions derive a recording's path from the tree's file
 * and the node's ID.
 */
#include "rpg/content/dialog/DialogTree.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/script/Action.h"

#include <string>

namespace {

constexpr const char* kUnknownPortrait = "Unknown NPC Portrait";
constexpr int         kVoiceOverPriority = 2;
constexpr std::size_t kLabelTextLength = 50;

// The index of the default portrait, looked up once a run; kNoIndex when the list lacks it.
std::uint32_t UnknownPortraitIndex()
{
    // The first result stays for the whole run, a miss included, so the frame list has to be
    // filled before the first tree is loaded.
    static const std::uint32_t index = GetFrameList().FindIndexByName(kUnknownPortrait, 0);
    return index;
}

}  // namespace

const char* CDialogNodeIndex::GetItemName(std::uint32_t index) const
{
    // GetNodeAt doesn't check its index, so the bound is tested here. An empty entry within the
    // bound still gives null and so has no name.
    const CDialogNode* node = index < m_Tree.GetNodeCount() ? m_Tree.GetNodeAt(index) : nullptr;
    return node ? node->GetNodeID().GetCString() : nullptr;
}

void CDialogNodeIndex::GetItemLabel(CStr& label, std::uint32_t index) const
{
    label.Empty();
    const CDialogNode* found = index < m_Tree.GetNodeCount() ? m_Tree.GetNodeAt(index) : nullptr;
    if (!found) return;
    const CDialogNode& node = *found;
    // The label shows the localized text with the player-name token left unfilled, since no player
    // is known here.
    const std::string text(node.GetLocalizedText().GetText().GetCString());
    label = node.GetNodeID();
    if (!label.IsEmpty() && !text.empty()) label.Append(": ");
    // An ID "greet" with a text of 60 characters becomes "greet: " and the first 50 of them. A
    // shorter text is taken whole, as substr stops at its end.
    label.Append(text.substr(0, kLabelTextLength).c_str());
}

std::uint32_t CDialogNodeIndex::GetCount() const { return m_Tree.GetNodeCount(); }

IMPLEMENT_CLASS_INFO(CDialogTree, CObject, 1.0f)

void CDialogTree::RegisterProperties(CClassInfo& info)
{
    using C = CDialogTree;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Name", MemberOffset(&C::m_Name), sizeof(CLocalizedText),
                                                               1, "", nullptr));
    // Index 0 stands for no portrait, and so does the frame the editors offer by default.
    auto* portrait = new CVirtualArrayItemProperty("Portrait", MemberOffset(&C::m_nPortrait), 4, 1, &GetFrameList(),
                                                   nullptr, nullptr);
    portrait->SetZeroMeansNone(true);
    info.AddProperty(portrait);
    auto* voiceovers = new CBoolProperty("Should Have Voiceovers", MemberOffset(&C::m_bShouldHaveVoiceovers), 1, 1, true,
                                         nullptr);
    voiceovers->SetHelpText("Checking this box will NOT affect weather or not the game plays a voiceovers for this "
                            "dialog tree.  The game will always play any voiceover files it finds in the data folder.  "
                            "This option is used to flag which dialog trees the voice recording people need to worry "
                            "about.");
    info.AddProperty(voiceovers);
    info.AddProperty(new CObjectPointerProperty("Default Canceled Node Action",
                                                MemberOffset(&C::m_pDefaultCanceledNodeAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    auto* nodes = new CArrayProperty(
        "Nodes", MemberOffset(&C::m_nNodes), 16, MemberOffset(&C::m_nNodesCapacity), MemberOffset(&C::m_Nodes),
        MemberOffset(&C::m_Nodes), true,
        new CObjectPointerProperty("Node", 0, sizeof(CObject*), 1, CDialogNode::GetStaticClassInfo(),
                                   CDialogNode::GetStaticClassInfo(), nullptr),
        1, nullptr);
    nodes->SetSecondaryName("m_Nodes");
    nodes->SetBlockForm(false);
    nodes->SetCountLine(false);
    nodes->SetItemPrefixLine("------------------------------------------------------------");
    info.AddProperty(nodes);
}

// Searches in array order, so of several nodes with one ID the earliest wins. The load check
// passes the node itself as excluded to find a twin; with null, no node is skipped.
CDialogNode* CDialogTree::FindNodeByID(const char* id, const CDialogNode* excluded) const
{
    for (std::uint32_t i = 0; i < m_nNodes; ++i) {
        CDialogNode* node = m_Nodes[i];
        // SIZE_MAX lifts the length limit, so whole IDs are compared and "Greet" matches "greet"
        // but not "greeting". An empty id matches a node whose ID is empty.
        if (node && node != excluded && StrCompareNoCaseN(node->GetNodeID().GetCString(), id, SIZE_MAX) == 0)
            return node;
    }
    return nullptr;
}

void CDialogTree::OnLoaded(CLoadContext* context)
{
    CObject::OnLoaded(context);
    for (std::uint32_t i = 0; i < m_nNodes; ++i) {
        CDialogNode* node = m_Nodes[i];
        if (!node) continue;
        if (node->GetNodeID().IsEmpty()) Report("Node has no ID", nullptr);
        // Each node of a pair finds the other, so two nodes with the same ID bring up two boxes.
        // Two nodes without an ID are reported here as well as above.
        if (FindNodeByID(node->GetNodeID().GetCString(), node)) Report("More than one node has the same ID", node);
        // The test itself does the cutting; leaving out this call would keep the extra replies,
        // not just silence the message.
        if (node->CutReplies()) Report("Node has more than 32 replies; those after the 32nd are left out", node);
    }
    // Turning the default frame into 0 at load lets users of the portrait test for 0 alone.
    if (m_nPortrait == UnknownPortraitIndex()) m_nPortrait = 0;
}

void CDialogTree::Report(const char* message, const CDialogNode* node) const
{
    CStr source;
    // The cast only satisfies the list's parameter type; the tree is passed to be looked up by its
    // address.
    GetDialogTreeList().GetSourceFileOf(const_cast<CDialogTree*>(this), source);
    std::string text = std::string("Error found in a Dialog Tree.  ") + message + "  The error occured in \"" +
                       source.GetCString() + "\" ";
    if (node) text += std::string("Node \"") + node->GetNodeID().GetCString() + "\" ";
    text += "\r\n\r\nThe game has NOT crashed.  It is still running in your task bar and you can returns to the game "
            "after you press \"OK\" in this dialog.  However, this error MUST be fixed so please do not ignore this "
            "message.";
    ShowErrorBox("DialogTree non-fatal Error", text.c_str());
}

CNamedResourceList<CDialogTree>& GetDialogTreeList()
{
    static CNamedResourceList<CDialogTree> list("DialogTree", nullptr);
    // The static initializer runs these calls once, on the first use. The comma operator keeps
    // their order: the folder is set before the list is entered in the index.
    static const bool registered = (list.SetFolder("Dialog Trees", "Resources", 0),
                                    list.RegisterInIndex("DialogTree", "Resources"), true);
    (void)registered;
    return list;
}

// For a tree file "Talks/Smith.DialogTree" and the node "greet", the suffix is removed in any
// letter case, " VOs" and "/" are added, and the result is "Talks/Smith VOs/greet.WAV". Renaming a
// tree file or a node ID therefore also changes where its recording is looked for.
CStr GetDialogNodeVoiceOverPath(std::uint32_t tree, const CDialogNode& node)
{
    CStr path;
    GetDialogTreeList().GetItemSourceFile(tree, path);
    path.RemoveSuffixNoCase(".DialogTree");
    path.Append(" VOs");
    if (path.IsEmpty() || path[path.GetLength() - 1] != '/') path.Append("/");
    path.Append(node.GetNodeID());
    path.Append(".WAV");
    return path;
}

float PlayDialogNodeVoiceOver(std::uint32_t tree, const CDialogNode& node, const SVoiceSpeaker* position)
{
    CVoiceOverPlayer* player = GetVoiceOverPlayer();
    float             seconds = 0.0f;
    // The temporary path lives until the end of this condition, which covers the call to Play. A
    // missing player and a failed Play both give 0, whatever was written to seconds.
    if (!player || !player->Play(GetDialogNodeVoiceOverPath(tree, node).GetCString(), kVoiceOverPriority, &seconds, position))
        return 0.0f;
    return seconds;
}
