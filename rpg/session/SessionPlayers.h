#pragma once
// The game object's network players (least form)
//
// What the session's readers and callbacks need of the game object while it has no network layer
// of its own: server notices to the players, a joining player's character (made through the
// maker that the role-playing layer registers), and its place in the session's player-character
// table and on the map beside player 0's character. A leaving player is the game object's
// (CKivLayerHolder::RemovePlayer). The game object's network layer completes these.
//
// Contract: player indexes are checked (nothing happens for an index past the players). Main
// thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CLayer;
class CLayerPart;

// Sends the text as a chat line from the server to every player but `leaveOut` (-1: none), in
// the font of that index in the font list (-1: "Gold Editor").
void SendServerNotice(const char* text, std::int32_t font, std::int32_t leaveOut);
// Shows a chat line on this machine: in the session's scrolling messages in the font of that
// index in the font list, then in the chat list of the local event log when there is one.
void ShowChatLine(const char* text, std::uint32_t font);
// The text with the first occurrence of the field replaced by the value.
CStr ReplaceFirstField(const char* text, const char* field, const char* value);
// The caption with its first "%s[PlayerName]" replaced by the name.
inline CStr FormatPlayerNotice(const char* caption, const char* name)
{
    return ReplaceFirstField(caption, "%s[PlayerName]", name);
}

// Makes the character of a joining player (null: none); the role-playing layer's.
using NetworkCharacterMaker = CLayerPart* (*)(std::uint32_t player);
void SetNetworkCharacterMaker(NetworkCharacterMaker maker);

// Makes the player's character, puts it in the player's slot of the player-character table (the
// slot is made when missing) and on the map at the start point. Null when there is no maker,
// map or session.
CLayerPart* AddNetworkPlayer(CLayer* map, std::uint32_t player, const char* spawnName, std::int32_t options);
// Puts the character 60 units in front of the leader (along the leader's facing angle a:
// x + 60 sin a, y + 60 cos a), facing the same way.
void        PlaceBesideLeader(CLayerPart& character, const CLayerPart& leader);
