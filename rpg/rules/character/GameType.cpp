/*
 * Supplies the neutral behaviour of a game type: most event handlers are empty, and score and time
 * limit are 0. The few functions that do more reach the running game through the current session
 * callbacks or the session's layer holder, and both are checked for null, so they can be called
 * when no session exists.
 */
#include "rpg/rules/character/GameType.h"

#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/ModelList.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CGameType, CObject, 1.0f)

void CGameType::RegisterProperties(CClassInfo& info)
{
    using C = CGameType;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Game Name", MemberOffset(&C::m_GameName),
                                                               sizeof(CLocalizedText), 1, "Put Name Here", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Default Player Model", MemberOffset(&C::m_nDefaultPlayerModel), 4,
                                                   0, &GetModelList(), nullptr, nullptr));
}

void CGameType::OnGameStarted()
{
    // Without current callbacks there are no connections to visit, so starting a game does nothing
    // here.
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks) return;
    // A player index below the count may still have no connection; such entries are skipped.
    for (std::uint32_t player = 0; player < callbacks->GetPlayerCount(); ++player)
        if (CGameConnection* connection = callbacks->GetConnection(player)) connection->ClearPending();
}

void CGameType::Update(float) {}

void CGameType::OnCharacterKilled(CLayerPart*, CLayerPart*) {}

void CGameType::AddTeamPoints(std::int32_t, std::int32_t) {}

void CGameType::OnGameEnded() {}

CNetConnection& CGameType::OnPlayerJoined(CNetConnection& connection)
{
    // The connection is changed in place and the same object is returned, not a copy.
    connection.m_nGameType = 0;
    return connection;
}

void CGameType::OnCharacterDamaged(CLayerPart*, CLayerPart*, float) {}

bool CGameType::CanOpenGameMenu() const
{
    // Without a session the answer is false; otherwise the session decides.
    const CLayerHolder* session = CLayerHolder::GetSession();
    return session && session->CanOpenGameMenu();
}

void CGameType::OnPlayerLeft(CNetConnection&) {}

void CGameType::AdjustPlayerColour(CNetConnection&, float&) {}

std::int32_t CGameType::GetPlayerScore(std::uint32_t) const { return 0; }

void CGameType::OnCharacterHealed(CLayerPart*, CLayerPart*, float) {}

void CGameType::OnMapLoaded(CLayer*) {}

float CGameType::GetTimeLimit() const { return 0.0f; }

const char* CGameType::GetScoreLabel() const
{
    // Static because the function returns a pointer into the caption's text, which would dangle if
    // the caption were a local.
    static const CLocalizedCaption label("Score");
    return label.GetCString();
}

CNamedResourceList<CGameType>& GetGameTypeList()
{
    // Built on the first call and shared by all callers; this function sets no folder for it,
    // unlike the faction and trait lists.
    static CNamedResourceList<CGameType> list("KGT", nullptr);
    return list;
}
