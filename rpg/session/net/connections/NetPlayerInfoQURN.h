#pragma once
// CNetPlayerInfoQURN
//
// The role-playing game's record of a network player. On the host it keeps the player's machine
// up to date with the player's character sheet: once per drawn frame, while the game runs with its maps
// loaded and the player may be sent frames, it fills a fresh sheet from the player's character
// and, when that differs from the sheet sent last, sends only the differences through the
// remote call "CNetPlayerInfoQURN::Client_ReciveCharacterData". The player's machine applies
// them to its local copy of the sheet (GetLocalCharacterClientData).
//
// Main thread only.

#include "rpg/session/net/connections/GameConnection.h"

#include <cstdint>
#include <vector>

class CCharacterClientData;

class CNetPlayerInfoQURN : public CKivConnection {
public:
    // The local player's record resets this machine's copy of the sheet.
    explicit CNetPlayerInfoQURN(bool local);
    ~CNetPlayerInfoQURN() override;

    void Update(float seconds) override;
    // "name_<player>" and "ping_<player>".
    void AppendPlayerQueryInfo(CStr& text, std::uint32_t player, CNetSession& session) override;

    // Sends the player's sheet when it differs from the one sent last; nothing without the
    // player's character profile.
    void SendCharacterData();
    // The character file that the player's machine sent (uncompressed), from which the
    // role-playing layer makes the player's character.
    void SetCharacterText(std::vector<std::uint8_t> text) { m_CharacterText = std::move(text); }
    const std::vector<std::uint8_t>& GetCharacterText() const { return m_CharacterText; }

    // The sheet sent last (a new sheet before the first send).
    const CCharacterClientData& GetCharacterDataBaseline() const { return *m_pBaseline; }

private:
    bool MaySendCharacterData() const;

    CCharacterClientData*     m_pBaseline;  // owned
    std::vector<std::uint8_t> m_CharacterText;
};
