#pragma once
// The host settings record (least form): what the host options window fills in and the network
// session reads when it hosts. The host options window completes it in place.

#include "rpg/core/text/Str.h"

#include <cstdint>

struct SHostSettings {
    CStr          m_ServerName;
    CStr          m_Password;
    std::int32_t  m_nGameType  = 0;
    CStr          m_StartMap;
    std::uint32_t m_nMaxPlayers = 5;  // the host's own player included
    bool          m_bPublish    = false;
};
