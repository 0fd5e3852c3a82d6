/*
 * Draws rolling traffic graphs on the frame and clears the byte counts they are fed from.
 * UpdateTrafficGraphs drives it: it reads both message blocks of each player, hands the totals to
 * that player's graph and the sums to the combined one, then resets the counts. The graphs are
 * coupled through two file-wide values: the number of live graphs, which sets layout and caption,
 * and the largest sample, which sets the scale. Creating or deleting a graph can therefore move
 * the others.
 */
#include "rpg/session/multiplayer/NetTrafficGraph.h"

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/FrameInterface.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::int32_t kColumnWidth = 90;
constexpr std::int32_t kRowHeight = 75;
constexpr std::int32_t kTop = 390;
constexpr std::uint32_t kPerRow = 6;

std::uint32_t g_nGraphs = 0;
// Starts at 1 because the height calculation divides by it; it only grows, so one spike flattens
// all later curves.
std::uint32_t g_nLargestSample = 1;
int           g_nDisplay = -1;  // -1 until the setting was read

CFont* SmallBlueFont()
{
    // An index at or past the count means the font was not found; the caller then gets null and
    // draws no captions.
    CFontList* fonts = GetFontList();
    const std::uint32_t index = fonts ? fonts->FindIndexByName("Small Blue", 0) : 0;
    return fonts && index < fonts->GetCount() ? static_cast<CFont*>(fonts->GetAt(index)) : nullptr;
}

}  // namespace

CNetTrafficGraph::CNetTrafficGraph() { ++g_nGraphs; }
CNetTrafficGraph::~CNetTrafficGraph() { --g_nGraphs; }

std::uint32_t CNetTrafficGraph::GetGraphCount() { return g_nGraphs; }
std::uint32_t CNetTrafficGraph::GetLargestSample() { return g_nLargestSample; }

void CNetTrafficGraph::AddSampleAndDraw(CFrameInterface& frame, std::uint32_t a, std::uint32_t b, std::uint32_t index)
{
    const auto column = static_cast<std::int32_t>(index % kPerRow);
    // Rows move up as graphs are added. With 8 live graphs, index 7 gives column 1 and row 1 - 1 =
    // 0, so x 450, y 390; index 0 gives column 0 and row 0 - 1 = -1, so x 540, y 315.
    const auto row = static_cast<std::int32_t>(index / kPerRow) - static_cast<std::int32_t>(g_nGraphs / kPerRow);
    const std::int32_t x = (static_cast<std::int32_t>(kPerRow) - column) * kColumnWidth;
    const std::int32_t y = kTop + kRowHeight * row;
    static const CColor s_Sent(200, 200, 0, 255);
    static const CColor s_Received(0, 200, 20, 255);
    static const CColor s_Frame(10, 25, 240, 255);

    // Must come before the heights are worked out: with the new samples counted in, no height
    // exceeds kHeight.
    g_nLargestSample = std::max(g_nLargestSample, std::max(a, b));
    const std::uint32_t total = a + b;
    m_nPeakTotal = std::max(m_nPeakTotal, total);
    // The ranges overlap, which memmove allows and memcpy does not; the oldest sample drops out
    // and the last slot becomes free.
    std::memmove(m_SentSamples, m_SentSamples + 1, sizeof m_SentSamples - sizeof m_SentSamples[0]);
    std::memmove(m_ReceivedSamples, m_ReceivedSamples + 1, sizeof m_ReceivedSamples - sizeof m_ReceivedSamples[0]);
    m_SentSamples[kSamples - 1] = a;
    m_ReceivedSamples[kSamples - 1] = b;

    auto height = [](std::uint32_t sample) {
        // The product needs 64 bits, since sample * 50 overflows 32 bits above about 85 million. A
        // sample of 300 against a largest of 1200 gives 15000 / 1200 = 12 pixels.
        return static_cast<std::int32_t>(static_cast<std::uint64_t>(sample) * kHeight / g_nLargestSample);
    };
    for (std::uint32_t i = 0; i + 1 < kSamples; ++i) {
        const auto left = x + static_cast<std::int32_t>(i);
        frame.DrawLine(left, y + kHeight - height(m_SentSamples[i]), left + 1, y + kHeight - height(m_SentSamples[i + 1]),
                       &s_Sent);
        frame.DrawLine(left, y + kHeight - height(m_ReceivedSamples[i]), left + 1,
                       y + kHeight - height(m_ReceivedSamples[i + 1]), &s_Received);
    }
    const std::int32_t right = x + static_cast<std::int32_t>(kSamples);
    const std::int32_t bottom = y + kHeight + 2;
    frame.DrawLine(x, y - 1, right, y - 1, &s_Frame);
    frame.DrawLine(right, y - 1, right, bottom, &s_Frame);
    frame.DrawLine(right, bottom, x, bottom, &s_Frame);
    frame.DrawLine(x, bottom, x, y - 1, &s_Frame);

    CFont* font = SmallBlueFont();
    if (!font) return;
    char text[64];
    std::snprintf(text, sizeof text, "Max %u, Cur %u", m_nPeakTotal, total);
    font->DrawTextChars(&frame, x, bottom + 2, text, 0, 0);
    if (g_nGraphs >= 3 && index == g_nGraphs - 1)
        std::snprintf(text, sizeof text, "All Non-Local Traffic");
    else
        std::snprintf(text, sizeof text, "Player %u", index);
    font->DrawTextChars(&frame, x, y - 1 - font->GetLineHeight(), text, 0, 0);
}

bool IsTrafficDisplayOn()
{
    if (g_nDisplay < 0) g_nDisplay = IniGetInt(ConfigFileName, ConfigSection, "Show Network Traffic", 0) != 0;
    return g_nDisplay != 0;
}

void SetTrafficDisplay(bool on) { g_nDisplay = on ? 1 : 0; }

void UpdateTrafficGraphs(CFrameInterface& frame, CGameSessionCallbacks* callbacks, CNetTrafficGraph*& combined)
{
    if (!callbacks) return;
    const std::uint32_t players = callbacks->GetPlayerCount();
    if (IsTrafficDisplayOn()) {
        // Deleted before the players' graphs draw, so their layout no longer counts it.
        if (players <= 2) {
            delete combined;
            combined = nullptr;
        } else if (!combined) {
            combined = new CNetTrafficGraph;
        }
        const bool host = callbacks->IsServer();
        std::uint32_t sentSum = 0;
        std::uint32_t receivedSum = 0;
        for (std::uint32_t i = 0; i < players; ++i) {
            // The directions swap with the role: what a host sends is in the server-to-client
            // block, what a client sends is in the other.
            const std::uint32_t toClient = callbacks->GetServerToClientBlock(i)->GetTotalBytes();
            const std::uint32_t toServer = callbacks->GetClientToServerBlock(i)->GetTotalBytes();
            const std::uint32_t sent = host ? toClient : toServer;
            const std::uint32_t received = host ? toServer : toClient;
            callbacks->GetTrafficGraph(i)->AddSampleAndDraw(frame, sent, received, i);
            sentSum += sent;
            receivedSum += received;
        }
        if (combined) combined->AddSampleAndDraw(frame, sentSum, receivedSum, players);
    }
    // Runs with the display off too; otherwise the first sample after switching it on would hold
    // all the bytes gathered until then.
    for (std::uint32_t i = 0; i < players; ++i) {
        callbacks->GetServerToClientBlock(i)->ResetTrafficCount();
        callbacks->GetClientToServerBlock(i)->ResetTrafficCount();
    }
}
