/*
 * Sends server notices through the current callbacks, shows chat lines on this machine and brings
 * network players' characters into the session. AddNetworkPlayer needs a maker registered
 * beforehand. PlaceBesideLeader is a separate step for a character that already exists.
 */
#include "rpg/session/SessionPlayers.h"

#include "rpg/content/GameEventLog.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/hud/ScrollingMessageList.h"
#include "rpg/session/net/ChatReaders.h"
#include "rpg/session/net/GameSessionCallbacks.h"
#include "rpg/world/Layer.h"
#include "rpg/world/entities/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cstring>

namespace {

NetworkCharacterMaker g_MakeCharacter = nullptr;

constexpr float kLeaderDistance = 60.0f;

}  // namespace

void SendServerNotice(const char* text, std::int32_t font, std::int32_t leaveOut)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks) return;
    std::uint32_t fontIndex = static_cast<std::uint32_t>(font);
    // Any negative font, not only -1, selects the named font.
    if (font < 0) fontIndex = GetFontList()->FindIndexByName("Gold Editor", 0);
    for (std::uint32_t player = 0; player < callbacks->GetPlayerCount(); ++player)
        if (static_cast<std::int32_t>(player) != leaveOut)
            CChatMessageFromServerBlockReader::Get().Send(*callbacks->GetServerToClientBlock(player), text, fontIndex);
}

void ShowChatLine(const char* text, std::uint32_t font)
{
    if (CLayerHolder* session = CLayerHolder::GetSession())
        session->GetScrollingMessages().Add(text, font, static_cast<std::int32_t>(session->GetScreenWidth()));
    if (CGameCharacterEventLog* log = GetLocalEventLog()) log->AddEventLocal(kEventTypeChat, text, 0, false);
}

CStr ReplaceFirstField(const char* text, const char* field, const char* value)
{
    // With "Hi %s[PlayerName]!" and the value "X", the field is found at offset 3, so "Hi ", "X"
    // and "!" are joined. Later occurrences stay as they are.
    const char* at = std::strstr(text, field);
    if (!at) return CStr(text);
    CStr replaced(text, static_cast<int>(at - text));
    replaced.Append(value).Append(at + std::strlen(field));
    return replaced;
}

void SetNetworkCharacterMaker(NetworkCharacterMaker maker) { g_MakeCharacter = maker; }

CLayerPart* AddNetworkPlayer(CLayer* map, std::uint32_t player, const char* spawnName, std::int32_t)
{
    CLayerHolder* session = CLayerHolder::GetSession();
    // These checks come before the maker runs, so a refused call makes no character and leaves the
    // table alone.
    if (!session || !map || !g_MakeCharacter || player >= CLayerHolder::GetNumPlayers()) return nullptr;
    CLayerPart* character = g_MakeCharacter(player);
    if (!character) return nullptr;
    // Missing slots are filled with null up to the player's own: for player 2 and a table of one,
    // slots 1 and 2 are added.
    CCharacterListHolder& table = session->GetPlayerCharacters();
    while (table.GetCount() <= player) table.Add(nullptr);
    if (CLayerPart* previous = table.GetAt(player)) {
        // The slot is emptied before the old character is removed and deleted, so code reading the
        // table meanwhile does not find it.
        table.SetAt(player, nullptr);
        session->RemovePartFromLayer(previous, previous->GetMap());
        delete previous;
    }
    table.SetAt(player, character);
    session->AddPartToLayer(character, map);
    session->PlaceCharacterAtSpawnPoint(character, map, spawnName, nullptr);
    return character;
}

void PlaceBesideLeader(CLayerPart& character, const CLayerPart& leader)
{
    const float angle = leader.GetFacingAngle();
    float sine = 0.0f;
    float cosine = 0.0f;
    // The sine goes with x and the cosine with y, so angle 0 puts the character at y + 60 and a
    // quarter turn at x + 60.
    TableSinCos(angle, sine, cosine);
    SFloatPoint position{};
    leader.GetPosition(position);
    character.SetPosition(position.x + kLeaderDistance * sine, position.y + kLeaderDistance * cosine);
    if (auto* animated = dynamic_cast<CEntityAnimated*>(&character)) {
        animated->SetAimingAngle(angle, true);
        animated->SetMovingAngle(angle, true);
    }
}
