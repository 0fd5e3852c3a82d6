#pragma once
// Helpers of the session's notices about players: the caption texts with the player's name put in,
// and the place a joining player's character takes beside the leader.

#include "rpg/core/text/Str.h"

class CLayerPart;

// The text with the first occurrence of the field replaced by the value.
CStr ReplaceFirstField(const char* text, const char* field, const char* value);
// The caption with its first "%s[PlayerName]" replaced by the name.
inline CStr FormatPlayerNotice(const char* caption, const char* name)
{
    return ReplaceFirstField(caption, "%s[PlayerName]", name);
}

// Puts the character 60 units in front of the leader (along the leader's facing angle a:
// x + 60 sin a, y + 60 cos a), facing the same way.
void PlaceBesideLeader(CLayerPart& character, const CLayerPart& leader);
