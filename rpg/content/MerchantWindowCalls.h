#pragma once
// The merchant window's remote calls
//
// "CMerchantWindow::Client_OpenWindow" (no fields) tells a player's machine to open the merchant
// window on its player's trade; "CMerchantWindow::Server_MerchantSessionEnded" (no fields) tells
// the server that the window closed, and the server ends the sender's trade. Until the merchant
// window exists, the player's machine keeps a record of the calls it received and of whether the
// window stands open, which the window will read; the window's hot keys already close the trade.
//
// Bad input: a "Server_MerchantSessionEnded" from a player that does not trade does nothing.
//
// Contract: main thread only.

#include <cstdint>

// On the server: tells the player's machine to open the merchant window.
void SendOpenMerchantWindow(std::uint32_t player);
// On a player's machine: the merchant window closes; the server ends the trade.
void CloseMerchantWindow();
// On a player's machine, a typed game key: while the window stands open, Escape, F4, F5 and F11
// close it; true when the key is spent (Escape only, so the game still handles the other three).
bool MerchantWindowHotKey(std::uint32_t code);

// What this machine received: the number of open calls, and whether the window stands open.
struct SMerchantWindowRecord {
    std::uint32_t m_nOpenCalls = 0;
    bool          m_bOpen = false;
};
const SMerchantWindowRecord& GetMerchantWindowRecord();
