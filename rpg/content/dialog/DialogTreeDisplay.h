#pragma once
// CDialogTreeDisplay: conversations
//
// A conversation is one player character talking with one speaker at one node of a dialogue
// tree. It runs where the session runs: StartDialog begins a node, works out which replies the
// player may pick (the reply mask: bit i for reply i; a reply without text is offered only while
// no earlier reply is), opens the dialogue window on the player's machine and plays the node's
// recording on every other player's. The reply the player picks comes back and EndNode runs it:
// the log line, its action, and the node it leads to (a fresh conversation object with a fresh
// start time). Without a reply (-1) a node ends through its first available default reply, run as
// if chosen, or else through the tree's "Default Canceled Node Action".
//
// A peer's reply is followed only when it names a reply offered to that player at the node shown
// last; any other index counts as -1. A sender without a character or a conversation is ignored.
//
// The cancel loop ends nodes until the player has none, at most 50 times (a chain of default
// replies restarts the conversation each time), then once more without defaults.
//
// Remote calls: "CDialogTreeDisplay::OpenClientSideDialog" (tree, node ID, reply mask, position),
// "CDialogTreeDisplay::PlayClientSideVO" (tree, node ID, position) and
// "CDialogTreeDisplay::CloseDialogWindow" go to clients; "CDialogTreeDisplay::HandleResponseFromClient"
// (reply index, -1 for none) to the server. A short block ends the sender's session.
//
// Contract: main thread only. Parts are passed for the call's duration; the speaker is held by
// checked reference.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CLayerPart;
class CMessageBlock;
struct SVoiceSpeaker;

class CDialogTreeDisplay {
public:
    static constexpr std::int32_t kNoReply = -1;
    static constexpr std::uint32_t kCancelLoopLimit = 50;
    // Game seconds after a node starts during which a click does not end it.
    static constexpr float kClickGuardSeconds = 1.1f;

    // ---- where the session runs ----
    static bool StartDialog(std::uint32_t tree, const char* nodeID, CLayerPart* speaker, CLayerPart* player);
    static void ShowNode(std::uint32_t tree, const char* nodeID, CLayerPart* player);
    static void EndNode(CLayerPart* player, std::int32_t reply, bool runDefaults, bool notifySpeaker, bool closeWindow);
    static void CancelDialog(CLayerPart* player, bool runDefaults, bool notifySpeaker, bool closeWindow);
    static void CancelDialogOf(CLayerPart* player);
    static void CancelDialogsWithNPC(CLayerPart* speaker, bool runDefaults, bool notifySpeaker, bool closeWindow);
    static void CancelAllDialogsWithNPC(CLayerPart* speaker);
    static bool IsInDialog(const CLayerPart* player);
    // 0 outside a conversation, the "In Dialog" cursor before the click guard has passed, the
    // "Cancel Dialog" cursor after.
    static std::uint32_t GetDialogCursor(const CLayerPart* player);
    // A newly pressed mouse button: ends the node once the click guard has passed.
    static void CancelOnClick(CLayerPart* player);
    // Whether any player character of the session is in a conversation.
    static bool IsAnyPlayerInDialog();

    // The replies of the node that the player's profile is offered (bit i: reply i).
    static std::uint32_t GetOfferedReplies(std::uint32_t tree, const char* nodeID, CLayerPart* player);

    // ---- the player's machine ----
    // Sends the picked reply (kNoReply for "Continue") to the server.
    static void SendResponse(std::int32_t reply);

    // The server's reading of a reply block from the current sender.
    static void HandleResponseFromClient(CMessageBlock& block);
};

// What the player's machine does with an opened or closed dialogue: the dialogue window's.
void OpenDialogWindow(std::uint32_t tree, const CStr& nodeID, std::uint32_t replyMask, const SVoiceSpeaker& position);
void CloseDialogWindow();
