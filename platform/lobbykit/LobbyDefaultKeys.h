#pragma once
// The secret keys that the programs and our lobby server use when no setting names another.
// They are settings, not secrets of a real service: each program reads its own from its
// options and the server from its command line (--game NAME=KEY).

inline constexpr const char kLobbyDefaultKeyRacing[] = "vlk7Qe";    // game name "vlcar2pc"
inline constexpr const char kLobbyDefaultKeyRpg[] = "qrn4Hs";       // game name "varnhold"
