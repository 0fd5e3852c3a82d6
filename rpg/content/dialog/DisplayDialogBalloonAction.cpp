/*
 * Shows one dialogue node as a speech balloon near a map part, here and on the clients, with its
 * recording and an optional log line. Execute finds the part, works out how long the balloon
 * stays, shows it, sends the data to the clients and queues the follow-up action for the end of
 * that time. HandleClientDisplayBalloon is the receiving end. The text itself is not sent: both
 * ends get it from the tree and node index.
 */
#include "rpg/content/dialog/DisplayDialogBalloonAction.h"

#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DrawDialogBaloonAI.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_CLASS_INFO(CDisplayDialogBalloonAction, CDialogTreeNodeAction, 1.0f)

namespace {

constexpr float         kCharactersPerSecond = 30.0f;
constexpr float         kExtraSeconds = 2.0f;
// Also the delay when the node is not found, so the follow-up action runs almost at once.
constexpr float         kFastForwardSeconds = 0.001f;
// Sixteen bits hold 0 to 65535, which is kLargestTime and the limit in EncodeTime; all of them
// have to change together.
constexpr std::uint32_t kTimeBits = 16;
constexpr std::uint32_t kLargestTime = 65535;

// Execute begins its blocks with this object, and arriving ones go to HandleClientDisplayBalloon.
const CFunctionBlockReader g_Balloon("CDisplayDialogBalloonAction::Client_DisplayBalloon", &HandleClientDisplayBalloon, 0);

// "Name: text", or the text alone for a tree without a name.
CStr LogLine(const CDialogTree& tree, const CStr& text)
{
    CStr line(tree.GetName().GetText());
    if (line.IsNotEmpty()) line.Append(": ");
    line.Append(text.GetCString());
    return line;
}

}  // namespace

void CDisplayDialogBalloonAction::RegisterProperties(CClassInfo& info)
{
    using C = CDisplayDialogBalloonAction;
    info.SetCategory("Action/Text");
    info.AddProperty(new CTargetNameProperty("Name of Position", MemberOffset(&C::m_Position), sizeof(CStr), 1,
                                             "$trigger", nullptr));
    info.AddProperty(new CFloatPairProperty("Position Offset", MemberOffset(&C::m_Offset), sizeof(SFloatPair), 1, 0.0f,
                                            -75.0f, nullptr));
    info.AddProperty(new CObjectPointerProperty("After Action", MemberOffset(&C::m_pAfterAction), sizeof(CAction*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    auto* log = new CBoolProperty("Include In Log", MemberOffset(&C::m_bIncludeInLog), 1, 1, true, nullptr);
    log->SetHelpText("Clear this check box for text you you do not want included in the player's dialog log book "
                     "such as <Yawn>");
    info.AddProperty(log);
}

CDisplayDialogBalloonAction::~CDisplayDialogBalloonAction() { DestroyOwnFields(); }

float CDisplayDialogBalloonAction::DisplayTimeOf(const CStr& text)
{
    // A text of 60 characters stays 60 / 30 + 2 = 4 seconds; an empty one still stays 2.
    return static_cast<float>(text.GetLength()) / kCharactersPerSecond + kExtraSeconds;
}

std::uint32_t CDisplayDialogBalloonAction::EncodeTime(float seconds)
{
    if (!(seconds > 0.0f)) return 0;  // NaN too
    // The product is cut to 65535 before rounding, because lround gives no dependable result for a
    // value that does not fit a long. Longer times are sent as the largest one.
    return static_cast<std::uint32_t>(std::min(std::lround(std::min(seconds * kTimeScale, 65535.0f)), 65535L));
}

float CDisplayDialogBalloonAction::DecodeTime(std::uint32_t bits)
{
    return static_cast<float>(std::min(bits, kLargestTime)) * (1.0f / kTimeScale);
}

bool CDisplayDialogBalloonAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    CLayerPart* part = FindSingleTarget(map, m_Position, triggerPart, instigator, triggerAI, this, true, nullptr, nullptr);
    // Only a missing target counts as failure; an unknown node still returns true.
    if (!part) return false;
    float seconds = kFastForwardSeconds;
    const CDialogTree* tree = GetDialogTreeList().GetAt(m_nTree);
    const CDialogNode* node = tree && m_nNode < tree->GetNodeCount() ? tree->GetNodeAt(m_nNode) : nullptr;
    if (!CNonInteractiveSequence::IsFastForwarding() && node) {
        const CStr text = node->GetText(GetLocalPlayerName());
        seconds = DisplayTimeOf(text);
        const FloatPoint at = part->GetMapPosition();
        const float position[2] = {at.x + m_Offset.first, at.y + m_Offset.second};
        const SVoiceSpeaker speaker{position[0], position[1]};
        const float voiceOver = PlayDialogNodeVoiceOver(m_nTree, *node, &speaker);
        // A recording with a known length replaces the reading time; 0 or less keeps the estimate.
        if (voiceOver > 0.0f) seconds = voiceOver;

        CLayerPart* first = CLayerHolder::GetPlayerCharacter(0);
        if (m_bIncludeInLog && first) {
            const FloatPoint from = first->GetMapPosition();
            const float dx = at.x - from.x, dy = at.y - from.y;
            // Comparing squares saves a square root. The distance runs from player 0's character
            // to the part itself, without the balloon's offset.
            if (dx * dx + dy * dy <= kLogDistanceSquared)
                CGameEventLog::GetInstance().AddEvent(kEventTypeDialog, LogLine(*tree, text).GetCString(), first, -1);
        }
        ShowDialogBalloon(part->GetMap(), position, text, seconds);
        // Clients find the node by its index in the call's 10 bits; a node past them is shown here only.
        for (std::uint32_t player = 1; m_nNode < (1u << kNodeBits) && player < GetSessionPlayerCount(); ++player) {
            CMessageBlock* block = g_Balloon.BeginBlockToClient(player);
            // A player for whom no block can be begun is skipped, and the others still get theirs.
            if (!block) continue;
            // The order and widths of these five writes must match the reads in
            // HandleClientDisplayBalloon, or the later fields would be misread.
            block->WriteFloatPair(position[0], position[1]);
            block->WriteListIndex(m_nTree, GetDialogTreeList());
            block->WriteBits(m_nNode, kNodeBits);
            block->WriteBits(m_bIncludeInLog ? 1u : 0u, 1);
            block->WriteBits(EncodeTime(seconds), kTimeBits);
        }
    }
    // Without a map the balloon still appears, since it uses the part's own map, but nothing is
    // queued. The queue gets a clone, so m_pAfterAction stays with this action for its next run.
    if (m_pAfterAction && map)
        map->GetActionQueue().AddAction(seconds, instigator, triggerPart, dynamic_cast<CLayerPartAI*>(triggerAI), nullptr,
                                        static_cast<CAction*>(m_pAfterAction->Clone(0, 0)));
    return true;
}

void CDisplayDialogBalloonAction::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    if (!part || !frame) return;
    CLayerPart* target = FindSingleTarget(part->GetMap(), m_Position, part, part, nullptr, this, false, nullptr, nullptr);
    if (!target) return;
    const FloatPoint at = target->GetMapPosition();
    const std::int32_t x = RoundHalfAwayToInt32(at.x + m_Offset.first), y = RoundHalfAwayToInt32(at.y + m_Offset.second);
    static const CColor s_White(255, 255, 255, 255);
    // The box is 250 wide and 80 high, with the offset point in the middle of its lower edge. A
    // part at (400, 300) with the default offset (0, -75) gives x 275 to 525 and y 145 to 225.
    frame->DrawRectXY(x - 125, y - 80, x + 125, y, &s_White);
}

void HandleClientDisplayBalloon(CMessageBlock& block)
{
    float position[2] = {0.0f, 0.0f};
    block.ReadFloatPair(position[0], position[1]);
    const std::uint32_t tree = block.ReadListIndex(GetDialogTreeList());
    const std::uint32_t index = block.ReadBits(CDisplayDialogBalloonAction::kNodeBits);
    const bool          log = block.ReadBits(1) != 0;
    const float         seconds = CDisplayDialogBalloonAction::DecodeTime(block.ReadBits(kTimeBits));
    // Checked once after the last read, before any field is used for a lookup.
    if (block.WasShortRead()) block.RejectMessage();
    const CDialogTree* dialog = GetDialogTreeList().GetAt(tree);
    // Ten bits can carry index 1023 even for a tree of 5 nodes, so the index is compared with the
    // node count first.
    const CDialogNode* node = dialog && index < dialog->GetNodeCount() ? dialog->GetNodeAt(index) : nullptr;
    if (!node) return;
    const CStr text = node->GetText(GetLocalPlayerName());
    const SVoiceSpeaker speaker{position[0], position[1]};
    // The returned length is not used: the balloon stays for the time that was sent, whatever the
    // recording's length on this machine.
    PlayDialogNodeVoiceOver(tree, *node, &speaker);
    ShowDialogBalloon(CLayer::GetActiveMap(), position, text, seconds);
    // The log is fetched only if the sender asked for a line, and a null log skips it. Unlike
    // Execute, this end does not check the distance.
    if (CGameCharacterEventLog* local = log ? GetLocalEventLog() : nullptr)
        local->AddEventLocal(kEventTypeDialog, LogLine(*dialog, text).GetCString(), -1, false);
}
