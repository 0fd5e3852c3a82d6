#pragma once
// NotifyQuestLogUpdated: tells every player that the quest progress changed. Each player's HUD
// flashes its quest-log icon ("CStatBarHoverTextWindow::Client_FlashQuestLogIcon", no fields),
// and the data's "Quest Log Updated" reaction runs for the first player character. Runs where
// the scripts run; main thread only.

void NotifyQuestLogUpdated();
