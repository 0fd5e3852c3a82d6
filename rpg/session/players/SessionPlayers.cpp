/*
 * Puts a name into a caption and sets a character down near the leader; the two functions share no
 * state.
 */
#include "rpg/session/players/SessionPlayers.h"

#include "rpg/core/maths/MathTables.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <cstring>

namespace {

constexpr float kLeaderDistance = 60.0f;

}  // namespace

CStr ReplaceFirstField(const char* text, const char* field, const char* value)
{
    const char* at = std::strstr(text, field);
    if (!at) return CStr(text);
    // The pointer difference is the length before the field: 3 in "Hi %s[PlayerName]!", after
    // which the value and "!" are appended.
    CStr replaced(text, static_cast<int>(at - text));
    replaced.Append(value).Append(at + std::strlen(field));
    return replaced;
}

void PlaceBesideLeader(CLayerPart& character, const CLayerPart& leader)
{
    const float angle = leader.GetFacingAngle();
    float sine = 0.0f;
    float cosine = 0.0f;
    TableSinCos(angle, sine, cosine);
    SFloatPoint position{};
    leader.GetPosition(position);
    // At angle 0, a leader at (100, 100) puts the character at (100, 160).
    character.SetPosition(position.x + kLeaderDistance * sine, position.y + kLeaderDistance * cosine);
    if (auto* animated = dynamic_cast<CEntityAnimated*>(&character)) {
        animated->SetAimingAngle(angle, true);
        animated->SetMovingAngle(angle, true);
    }
}
