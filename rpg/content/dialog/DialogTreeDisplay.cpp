/*
 * Runs conversations on the server and carries them to the players' machines. StartDialog attaches
 * a CDialogTreeInProgress to the player; ShowNode stores the mask of offered replies in it and
 * sends the node out. The answer travels from SendResponse to HandleResponseFromClient, which
 * checks it against that mask. Answers, clicks, cancels and map changes all end in EndNode, which
 * detaches the conversation and then follows a reply, perhaps back into StartDialog for the next
 * node.
 */
#include "rpg/content/dialog/DialogTreeDisplay.h"

#include "rpg/ai/player/InteractionMessages.h"
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeInProgress.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/messages/GlobalHandlers.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/screens/common/AnimatedCursor.h"
#include "rpg/script/Action.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/saves/SaveGameData.h"
#include "rpg/world/travel/AboutToLeaveMapMessage.h"

#include <memory>

namespace {

// The server's reader of a player's reply; a remote call read where the session runs.
class CResponseFromClientReader : public CBlockReader {
public:
    // The call name ties the block begun in SendResponse to this reader, and the server call kind
    // marks it as travelling from player to server.
    CResponseFromClientReader()
        : CBlockReader("CDialogTreeDisplay::HandleResponseFromClient", CFunctionBlockReader::kServerCallKind)
    {
    }
    void Read(CMessageBlock& block) override { CDialogTreeDisplay::HandleResponseFromClient(block); }
};

// The fields must be read in the order ShowNode writes them: tree, node ID, mask, position. The
// voice-over call carries no mask, so its reader passes null and the field is skipped.
void ReadNodeAndPosition(CMessageBlock& block, std::uint32_t& tree, CStr& nodeID, std::uint32_t* mask,
                         SVoiceSpeaker& position)
{
    tree = block.ReadListIndex(GetDialogTreeList());
    block.ReadString(nodeID);
    if (mask) block.ReadU32(*mask);
    position = {0.0f, 0.0f};
    block.ReadFloatPair(position.x, position.y);
    if (block.WasShortRead()) block.RejectMessage();
}

void OpenClientSideDialog(CMessageBlock& block)
{
    std::uint32_t tree = 0;
    std::uint32_t mask = 0;
    CStr          nodeID;
    SVoiceSpeaker position{};
    ReadNodeAndPosition(block, tree, nodeID, &mask, position);
    OpenDialogWindow(tree, nodeID, mask, position);
}

void PlayClientSideVO(CMessageBlock& block)
{
    std::uint32_t tree = 0;
    CStr          nodeID;
    SVoiceSpeaker position{};
    ReadNodeAndPosition(block, tree, nodeID, nullptr, position);
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    const CDialogNode* node = dialog ? dialog->FindNodeByID(nodeID.GetCString(), nullptr) : nullptr;
    // A tree or node that this machine can't find plays nothing.
    if (node) PlayDialogNodeVoiceOver(tree, *node, &position);
}

void CloseClientSideDialog(CMessageBlock&) { CloseDialogWindow(); }

// These objects serve both ends of a call: the server begins blocks through them, and on the
// player's machine the given function reads the block.
const CFunctionBlockReader g_OpenDialog("CDialogTreeDisplay::OpenClientSideDialog", &OpenClientSideDialog, 0);
const CFunctionBlockReader g_PlayVoiceOver("CDialogTreeDisplay::PlayClientSideVO", &PlayClientSideVO, 0);
const CFunctionBlockReader g_CloseDialog("CDialogTreeDisplay::CloseDialogWindow", &CloseClientSideDialog, 0);
CResponseFromClientReader  g_Response;

CStr PlayerName(CLayerPart* player)
{
    const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(player);
    return profile ? profile->GetUserAssignedName() : CStr();
}

float GameTimeNow() { return static_cast<float>(CLayerHolder::GetGameTime()); }

std::int32_t PlayerIndexOf(const CLayerPart* player) { return GetPlayerIndexOfCharacter(player); }

// Accepts a null ID and an index without a tree, giving null for both, so the callers need only
// one test.
const CDialogNode* FindNode(std::uint32_t tree, const char* nodeID)
{
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    return dialog && nodeID ? dialog->FindNodeByID(nodeID, nullptr) : nullptr;
}

// The rvalue reference lets callers pass a temporary, which lives until both parts have handled
// it. Both get the same message object, the player first, and toSpeaker holds back only the
// speaker's share.
void SendToBoth(CLayerPart* player, CLayerPart* speaker, CMessage&& message, bool toSpeaker)
{
    if (player) player->HandleMessage(&message);
    if (speaker && toSpeaker) speaker->HandleMessage(&message);
}

// The first default reply of the node that the profile may pick; -1 when none.
std::int32_t FindDefaultReply(const CDialogNode& node, CAICharacterProfile* profile)
{
    // Availability is evaluated anew here, not read from the offered mask, so a default reply can
    // be picked although it was not offered, or be refused although it was.
    for (std::uint32_t i = 0; i < node.GetReplyCount(); ++i) {
        const CDialogNodeReply* reply = node.GetReply(i);
        if (reply && reply->IsDefaultReply() && reply->IsAvailable(profile)) return static_cast<std::int32_t>(i);
    }
    return CDialogTreeDisplay::kNoReply;
}

// Logs the reply, runs its action and only then moves on, so the action can change what the next
// node's requirements see. EndNode has already detached the old conversation by this point.
void RunChosenReply(std::uint32_t tree, const CDialogNodeReply& reply, CLayerPart* speaker,
                    CLayerPart* player)
{
    const CStr name = PlayerName(player);
    const CStr text = reply.GetReplyText(name);
    // A reply without text leaves no log entry but still runs its action and leads on. With the
    // name "Hero" and the text "Yes" the entry reads "Hero: Yes".
    if (text.IsNotEmpty()) {
        CStr line = name;
        if (name.IsNotEmpty()) line.Append(": ");
        line.Append(text);
        CGameEventLog::GetInstance().AddEvent(kEventTypeDialogReply, line.GetCString(), nullptr, PlayerIndexOf(player));
    }
    // The action needs a speaker for its map and owner; without one it is skipped, yet the next
    // node still opens.
    if (CAction* action = reply.GetCustomAction(); action && speaker)
        action->ExecuteWithOwner(speaker->GetMap(), speaker, nullptr, player, "reply");
    if (reply.GetGoToNodeID().IsNotEmpty())
        CDialogTreeDisplay::StartDialog(tree, reply.GetGoToNodeID().GetCString(), speaker, player);
}

std::uint32_t FindCursor(const char* name)
{
    return GetAnimatedCursorList().FindIndexByName(name, 0);
}

// A part leaving its map leaves its conversation (the window stays until the next one).
bool EndDialogOnLeavingMap(CMessage& message)
{
    // The cast relies on this handler being registered below for "CAboutToLeaveMapMessage" alone.
    CDialogTreeDisplay::CancelDialog(static_cast<CAboutToLeaveMapMessage&>(message).m_pPart, true, true, false);
    return false;
}

// A loaded game shows each player's current node again, with its start time kept.
bool ShowNodesAfterLoad(CMessage&)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    for (std::uint32_t i = 0; session && i < session->GetNumPlayerCharacters(); ++i) {
        CLayerPart* player = session->GetPlayerCharacters().GetAt(i);
        // ShowNode works out the mask again and stores it in the loaded conversation, so the
        // replies match the requirements as they stand after the load.
        if (const CDialogTreeInProgress* conversation = GetDialogInProgress(player))
            CDialogTreeDisplay::ShowNode(conversation->GetTree(), conversation->GetNodeID().GetCString(), player);
    }
    return false;
}

const CGlobalFunctionHandler g_LeavingMap(&EndDialogOnLeavingMap, "CAboutToLeaveMapMessage");
const CGlobalFunctionHandler g_GameLoaded(&ShowNodesAfterLoad, "CSavedGameLoadedMessage");

}  // namespace

bool CDialogTreeDisplay::StartDialog(std::uint32_t tree, const char* nodeID, CLayerPart* speaker, CLayerPart* player)
{
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    const CDialogNode* node = FindNode(tree, nodeID);
    // Tested before anything changes, so an unknown node or a missing player leaves a running
    // conversation as it was.
    if (!node || !player) return false;
    // Ending the old node first matters: EndNode clears the speaker's in-dialog flag and allows
    // fast-forwarding again, both of which are set the other way further down.
    if (IsInDialog(player)) EndNode(player, kNoReply, true, true, false);
    if (CNonInteractiveSequence::IsFastForwarding()) CNonInteractiveSequence::FinishFastForward();
    // The conversation is not skipped with the cut scene.
    CNonInteractiveSequence::SetCanFastForward(false);

    auto* conversation = new CDialogTreeInProgress;
    // Resetting comes before Set, since afterwards it would wipe the values just stored.
    conversation->ResetToDefaults();
    // The ID is taken from the node, so the conversation keeps the tree's own spelling even when
    // the caller's differs in letter case.
    conversation->Set(tree, GameTimeNow(), node->GetNodeID(), speaker);
    // The player holds the conversation from here on; EndNode takes it back with
    // DetachDialogInProgress and deletes it.
    SetDialogInProgress(*player, conversation);
    if (speaker) SetNpcInDialog(*speaker, true);
    SendToBoth(player, speaker, CStopToTalkMessage(speaker, player), true);

    const CStr text = node->GetText(PlayerName(player));
    // Has to follow SetDialogInProgress: ShowNode records the offered replies in the player's
    // conversation, and without that record an answer would not be matched to what was offered.
    ShowNode(tree, node->GetNodeID().GetCString(), player);
    // The log entry is the tree's title and the filled text, such as "Smith: Hello"; a tree
    // without a title logs the text alone.
    CStr line = dialog->GetName().GetText();
    if (line.IsNotEmpty()) line.Append(": ");
    line.Append(text);
    CGameEventLog::GetInstance().AddEvent(kEventTypeDialog, line.GetCString(), nullptr, PlayerIndexOf(player));
    return true;
}

std::uint32_t CDialogTreeDisplay::GetOfferedReplies(std::uint32_t tree, const char* nodeID, CLayerPart* player)
{
    const CDialogNode* node = FindNode(tree, nodeID);
    if (!node) return 0;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(player);
    std::uint32_t mask = 0;
    // The bound keeps the shift below 32, where shifting a 32-bit value would be undefined.
    for (std::uint32_t i = 0; i < node->GetReplyCount() && i < CDialogNode::kMaxReplies; ++i) {
        const CDialogNodeReply* reply = node->GetReply(i);
        if (!reply || !reply->IsAvailable(profile)) continue;
        // A reply without text is offered only when no earlier reply was. The texts "Yes", "" and
        // "No", all available, give 1 | 4 = 5, while "" followed by "Yes" gives 1 | 2 = 3. A node
        // whose single reply is empty thus still offers it.
        if (reply->GetLocalizedReplyText().GetText().IsNotEmpty() || mask == 0) mask |= 1u << i;
    }
    return mask;
}

void CDialogTreeDisplay::ShowNode(std::uint32_t tree, const char* nodeID, CLayerPart* player)
{
    const CDialogNode* node = FindNode(tree, nodeID);
    const std::int32_t index = PlayerIndexOf(player);
    // A character without a player index has no machine to send the node to.
    if (!node || index < 0) return;
    const FloatPoint at = player->GetMapPosition();
    const std::uint32_t mask = GetOfferedReplies(tree, nodeID, player);
    // The server keeps the mask it sends, and HandleResponseFromClient later compares the answer
    // with this copy.
    if (CDialogTreeInProgress* conversation = GetDialogInProgress(player)) conversation->SetOfferedReplies(mask);

    const auto talker = static_cast<std::uint32_t>(index);
    // The order of these writes is the order in which ReadNodeAndPosition reads; change both
    // together.
    if (CMessageBlock* block = g_OpenDialog.BeginBlockToClient(talker)) {
        block->WriteListIndex(tree, GetDialogTreeList());
        block->WriteString(node->GetNodeID());
        block->WriteU32(mask);
        block->WriteFloatPair(at.x, at.y);
    }
    // The other players get the node and the talker's position but no mask, as they hear the line
    // without being able to answer.
    for (std::uint32_t other = 0; other < GetSessionPlayerCount(); ++other) {
        if (other == talker) continue;
        if (CMessageBlock* block = g_PlayVoiceOver.BeginBlockToClient(other)) {
            block->WriteListIndex(tree, GetDialogTreeList());
            block->WriteString(node->GetNodeID());
            block->WriteFloatPair(at.x, at.y);
        }
    }
}

void CDialogTreeDisplay::EndNode(CLayerPart* player, std::int32_t reply, bool runDefaults, bool notifySpeaker,
                                 bool closeWindow)
{
    if (!player) return;
    // Detaching comes first, so the messages and actions below find the player out of the
    // dialogue, and a reply that leads on can attach a new conversation. The unique_ptr frees the
    // old one on every return.
    const std::unique_ptr<CDialogTreeInProgress> conversation(DetachDialogInProgress(*player));
    const std::int32_t index = PlayerIndexOf(player);
    // The call has no fields, so beginning the block is enough. It goes out even when no
    // conversation was attached, and before any reply is followed, so the close is begun before
    // the open call of a next node.
    if (closeWindow && index >= 0) g_CloseDialog.BeginBlockToClient(static_cast<std::uint32_t>(index));
    if (!conversation) return;

    CLayerPart* speaker = conversation->GetSpeaker();
    if (speaker) SetNpcInDialog(*speaker, false);
    SendToBoth(player, speaker, CDoneTalkingMessage(speaker, player), notifySpeaker);
    // Must come before the reply is followed, because StartDialog for the next node forbids
    // fast-forwarding again.
    CNonInteractiveSequence::SetCanFastForward(true);

    const std::uint32_t tree = conversation->GetTree();
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    const CDialogNode* node = FindNode(tree, conversation->GetNodeID().GetCString());
    // If the tree or node can't be found, the conversation is already ended and only the reply and
    // actions are left out.
    if (!dialog || !node) return;
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(player);
    // The default is looked for only when no reply was given; a chosen reply is kept as it is.
    if (reply == kNoReply && runDefaults) reply = FindDefaultReply(*node, profile);
    const CDialogNodeReply* chosen = reply >= 0 ? node->GetReply(static_cast<std::uint32_t>(reply)) : nullptr;
    if (chosen) {
        RunChosenReply(tree, *chosen, speaker, player);
        return;
    }
    // Reached when no reply applies, not even a default one. The tree's own action then stands in,
    // provided that defaults are wanted and there is a speaker to run it.
    if (!runDefaults || !speaker) return;
    if (CAction* canceled = dialog->GetDefaultCanceledNodeAction())
        canceled->ExecuteWithOwner(speaker->GetMap(), speaker, nullptr, player, "tree");
}

void CDialogTreeDisplay::CancelDialog(CLayerPart* player, bool runDefaults, bool notifySpeaker, bool closeWindow)
{
    // A default reply may lead to another node, so ending one node can leave the player in a new
    // conversation. The loop ends node after node until none is attached.
    for (std::uint32_t calls = 0; IsInDialog(player); ++calls) {
        if (calls == kCancelLoopLimit) {
            // A chain of default replies that keeps coming back: end it without defaults.
            EndNode(player, kNoReply, false, notifySpeaker, closeWindow);
            return;
        }
        EndNode(player, kNoReply, runDefaults, notifySpeaker, closeWindow);
    }
}

void CDialogTreeDisplay::CancelDialogOf(CLayerPart* player)
{
    // One EndNode is enough here: without defaults no reply is followed, so it opens no further
    // node.
    if (IsInDialog(player)) EndNode(player, kNoReply, false, true, true);
}

void CDialogTreeDisplay::CancelDialogsWithNPC(CLayerPart* speaker, bool runDefaults, bool notifySpeaker,
                                              bool closeWindow)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session || !speaker || IsShuttingDown()) return;
    for (std::uint32_t i = 0; i < session->GetNumPlayerCharacters(); ++i) {
        CLayerPart* player = session->GetPlayerCharacters().GetAt(i);
        const CDialogTreeInProgress* conversation = GetDialogInProgress(player);
        // CancelDialog deletes the conversation, so the pointer must not be used after that call.
        if (conversation && conversation->GetSpeaker() == speaker)
            CancelDialog(player, runDefaults, notifySpeaker, closeWindow);
    }
}

void CDialogTreeDisplay::CancelAllDialogsWithNPC(CLayerPart* speaker)
{
    // Runs no default reply or action and sends the speaker no done-talking message; the player
    // still gets one and the window is closed.
    CancelDialogsWithNPC(speaker, false, false, true);
}

bool CDialogTreeDisplay::IsInDialog(const CLayerPart* player) { return GetDialogInProgress(player) != nullptr; }

bool CDialogTreeDisplay::IsAnyPlayerInDialog()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (!session) return false;
    for (std::uint32_t i = 0; i < session->GetNumPlayerCharacters(); ++i)
        if (IsInDialog(session->GetPlayerCharacters().GetAt(i))) return true;
    return false;
}

// Applies the same time limit as CancelOnClick, so "Cancel Dialog" appears from the moment a click
// would end the node. Change the two comparisons together.
std::uint32_t CDialogTreeDisplay::GetDialogCursor(const CLayerPart* player)
{
    const CDialogTreeInProgress* conversation = GetDialogInProgress(player);
    if (!conversation) return 0;
    // Looked up on each call: the cursor list belongs to the game that loaded it, and a process
    // may run more than one game.
    return FindCursor(GameTimeNow() - conversation->GetStartTime() < kClickGuardSeconds ? "In Dialog" : "Cancel Dialog");
}

void CDialogTreeDisplay::CancelOnClick(CLayerPart* player)
{
    const CDialogTreeInProgress* conversation = GetDialogInProgress(player);
    // Ends just one node, unlike CancelDialog: if the default reply leads on, the next node stays
    // open with a new start time, and the guard begins again.
    if (conversation && GameTimeNow() - conversation->GetStartTime() >= kClickGuardSeconds)
        EndNode(player, kNoReply, true, true, true);
}

void CDialogTreeDisplay::SendResponse(std::int32_t reply)
{
    // kNoReply, -1, travels as 4294967295. The server finds that it is not below kMaxReplies and
    // treats it as no reply.
    if (CMessageBlock* block = g_Response.BeginBlockToServer()) block->WriteU32(static_cast<std::uint32_t>(reply));
}

void CDialogTreeDisplay::HandleResponseFromClient(CMessageBlock& block)
{
    std::uint32_t sent = 0;
    block.ReadU32(sent);
    if (block.WasShortRead()) block.RejectMessage();
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    // The block names no player; the character comes from the session's current sender, so an
    // answer can only affect the sender's own conversation.
    CLayerPart* player = callbacks ? CLayerHolder::GetPlayerCharacter(callbacks->GetCurrentSender()) : nullptr;
    const CDialogTreeInProgress* conversation = GetDialogInProgress(player);
    if (!conversation) return;
    // Only a reply that was offered to this player at this node is followed.
    const bool offered = sent < CDialogNode::kMaxReplies && (conversation->GetOfferedReplies() >> sent & 1u) != 0;
    // With the mask 5, a sent 2 gives 5 >> 2 & 1 = 1 and is followed, while a sent 1 gives 0 and
    // becomes kNoReply, which runs the defaults like a cancel. The range test comes first because
    // it keeps the shift below 32.
    EndNode(player, offered ? static_cast<std::int32_t>(sent) : kNoReply, true, true, false);
}
