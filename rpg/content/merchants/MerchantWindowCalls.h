#pragma once
// The merchant window's remote calls
//
//   "CMerchantWindow::Client_OpenWindow" (no fields): the server tells a player's machine that
//       its character trades; the machine opens the merchant window (CMerchantWindow).
//   "CMerchantWindow::Server_MerchantSessionEnded" (no fields): the window closed; the server
//       ends the sender's trade.
//   "CMerchantWindow::Server_HandleBuySellFromClient": unique select id (u32), buy (1 bit: buy
//       from the merchant, else sell to him), price per unit (i32), quantity (i32).
//
// A purchase takes the merchant's item (or that many of its stack) into the buyer's inventory
// for price x quantity of the buyer's money; a sale moves the seller's item into the merchant's
// stock (an equipped item is taken off first) for the same sum.
//
// Bad input: the server prices the item itself, from its value for the trading character times
// "Buy Price" or "Sell Price" and the merchant's multiplier, as the character sheet shows it; a
// call whose price differs changes nothing (a forged price would buy for nothing or mint gold).
// Also ignored: a sender without a trade, a character, an inventory or a profile; an id the
// selling side does not carry; a quantity below 1 or above the stack (1 for an endless stack); a
// purchase the buyer's money does not cover (totals in 64 bits); selling a quest item; a payload
// shorter than its fields. "Server_MerchantSessionEnded" from a player not trading does nothing.
//
// Contract: main thread only. No refusal is answered; the next character sheet shows the state.

#include <cstdint>

// On the server: tells the player's machine to open the merchant window.
void SendMerchantOpenWindow(std::uint32_t player);
// On a player's machine: the window closed; the server is to end the trade.
void SendMerchantSessionEnded();
// On a player's machine: asks to buy (true) or sell the item, priced per unit.
void SendBuySell(std::int32_t uniqueSelectId, bool buy, std::int32_t price, std::int32_t quantity);
