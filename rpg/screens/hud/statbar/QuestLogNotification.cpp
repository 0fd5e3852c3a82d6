/*
 * Sends each session player a call without fields, whose reader flashes the quest log icon if the
 * receiving process has a hover text window.
 */
#include "rpg/screens/hud/statbar/QuestLogNotification.h"

#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/world/holder/LayerHolder.h"

namespace {

void FlashQuestLogIcon(CMessageBlock&)
{
    if (CStatBarHoverTextWindow* bar = CStatBarHoverTextWindow::GetInstance()) bar->FlashQuestLogIcon();
}

const CFunctionBlockReader g_FlashQuestLogIcon("CStatBarHoverTextWindow::Client_FlashQuestLogIcon",
                                               &FlashQuestLogIcon, 0);

}  // namespace

void NotifyQuestLogUpdated()
{
    for (std::uint32_t player = 0; player < GetSessionPlayerCount(); ++player)
        g_FlashQuestLogIcon.BeginBlockToClient(player);
    // Stands outside the loop, so the reaction runs once however many players there are.
    ExecuteCannedAction("Quest Log Updated", CLayerHolder::GetPlayerCharacter(0));
}
