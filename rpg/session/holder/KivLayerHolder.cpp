#include "rpg/session/holder/KivLayerHolder.h"

#include "rpg/ai/attack/PointWeaponAtTargetEntityBehavior.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/core/shell/messages/ShownTextTrace.h"
#include "rpg/core/sound/music/MusicMixer.h"
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/character/GameType.h"
#include "rpg/screens/hud/AutoMapRecord.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/gametypes/GameType.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/multiplayer/KivNetworkCalls.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/parts/LayerPart.h"
#include "rpg/world/saves/SaveGameData.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Skeleton updates heard since the last update step, and the seconds since the music intensity
// last changed.
std::uint32_t g_SkeletonUpdateCount = 0;
float         g_MusicIntensityTimer = 0.0f;

// Tracks of the music mixer.
constexpr std::uint32_t kFullMixTrack = 0;
constexpr std::uint32_t kMediumMixTrack = 1;
constexpr std::uint32_t kAmbientTrack = 2;
constexpr float         kMusicCalmSeconds = 10.0f;

// The longest an overlay caption shows: an hour.
constexpr float kLongestOverlaySeconds = 3600.0f;

CStr PlayerName(std::uint32_t player) { return CStr(("Player" + std::to_string(player + 1)).c_str()); }

}  // namespace

CKivLayerHolder* CKivLayerHolder::GetKivSession() { return dynamic_cast<CKivLayerHolder*>(GetSession()); }

CKivLayerHolder::CKivLayerHolder(CPictureShow* pictureShow, const char* const* introMovies)
    : CLayerHolder(pictureShow, introMovies), m_pSaveGameStats(std::make_unique<CSaveGameStats>()),
      m_pAutoMapRecord(std::make_unique<CAutoMapRecord>())
{
}

CKivLayerHolder::CKivLayerHolder(std::uint32_t screenWidth, std::uint32_t screenHeight)
    : CLayerHolder(screenWidth, screenHeight), m_pSaveGameStats(std::make_unique<CSaveGameStats>()),
      m_pAutoMapRecord(std::make_unique<CAutoMapRecord>())
{
}

CKivLayerHolder::~CKivLayerHolder()
{
    if (CVoiceOverPlayer* voice = GetVoiceOverPlayer()) voice->StopCurrent();
    // The players, their maps and the network session reach the callbacks until they go.
    DeletePlayersAndMaps();
}

bool CKivLayerHolder::IsNetworkGame() const
{
    const CNetSession* session = GetNetSession();
    return session && session->IsActive();
}

// ---- frame ---------------------------------------------------------------------------------------

bool CKivLayerHolder::HandleMessage(CMessage& message)
{
    if (message.m_nTypeId == CSkeletonUpdatedMessage::TypeId()) {
        ++g_SkeletonUpdateCount;
        return true;
    }
    if (message.m_nTypeId == CNonInteractiveSequenceFastForwardBeginingMessage::TypeId()) {
        static const CLocalizedCaption s_Loading("Loading");
        ShowOverlayTextNow(true, s_Loading.GetCString(), 1.0f, false);
        if (CVoiceOverPlayer* voice = GetVoiceOverPlayer()) voice->StopCurrent();
        SendFastForwardBeginingToClients();
        return true;
    }
    if (message.m_nTypeId == CNonInteractiveSequenceFastForwardFinishedMessage::TypeId()) {
        CKeyboardState::GetInstance().ClearAll(false);
        return true;
    }
    return CLayerHolder::HandleMessage(message);
}

void CKivLayerHolder::Update(float seconds)
{
    if (CGameType* type = GetGameType()) type->Update(seconds);
    if (m_RevertRequested) {
        m_RevertRequested = false;
        GetLayerSwapTable().RevertToMissionStart();
    }
    if (m_MapChangePending) {
        ChangeMap(m_PendingMapChange);
        m_MapChangePending = false;
    }
    CLayerHolder::Update(seconds);
    // Maps waiting to be flushed or expired go, and a requested mission snapshot is taken.
    GetLayerSwapTable().ProcessPendingMaps();
    if (m_RestartRequested) {
        m_RestartRequested = false;
        OnRestart();
    }
    // A line that has played out gives the other sounds their volume back.
    UpdateVoiceOverPlayer();
    UpdateOverlayTimer(seconds);
    UpdateMusicIntensity(seconds);
}

void CKivLayerHolder::UpdateOverlayTimer(float seconds)
{
    // A caption of no time still shows until this update.
    if (m_OverlayText.IsEmpty()) return;
    m_OverlayTime -= seconds;
    if (m_OverlayTime <= 0.0f) {
        m_OverlayText.Empty();
        m_OverlayTime = 0.0f;
    }
}

void CKivLayerHolder::UpdateMusicIntensity(float seconds)
{
    g_MusicIntensityTimer += seconds;
    const std::uint32_t skeletons = g_SkeletonUpdateCount;
    g_SkeletonUpdateCount = 0;
    CMusicMixer* mixer = CMusicMixer::GetInstance();
    if (!IsGameHost() || !mixer) return;
    const std::uint32_t track = mixer->GetCurrentTrack();
    const auto switchTo = [mixer](std::uint32_t next) {
        mixer->RequestSwitchToTrack(next);
        g_MusicIntensityTimer = 0.0f;
    };
    if (skeletons >= 4) {
        switchTo(kFullMixTrack);
    } else if (skeletons < 2 && track == kMediumMixTrack) {
        // Calm music fades to the ambient song; the timer runs on, so that the next fight brings
        // the medium mix back at once.
        if (g_MusicIntensityTimer > kMusicCalmSeconds) mixer->RequestSwitchToTrack(kAmbientTrack);
    } else if (track == kAmbientTrack) {
        if (skeletons >= 2) switchTo(kMediumMixTrack);
    } else if (track == kFullMixTrack && g_MusicIntensityTimer > kMusicCalmSeconds) {
        switchTo(kMediumMixTrack);
    }
}

// ---- game type, pauses -----------------------------------------------------------------------------

CGameType* CKivLayerHolder::GetGameType() const
{
    const std::int32_t index = GetGameTypeIndex();
    CNamedResourceList<CGameType>& list = GetGameTypeList();
    return index >= 0 && static_cast<std::uint32_t>(index) < list.GetCount() ? list.GetAt(static_cast<std::uint32_t>(index))
                                                                             : nullptr;
}

std::int32_t CKivLayerHolder::GetGameTypeIndex() const { return GetChosenGameType(); }

void CKivLayerHolder::SetGameType(std::int32_t index)
{
    SetChosenGameType(index);
    if (CGameType* type = GetGameType()) type->OnGameStarted();
}

void CKivLayerHolder::SetPlayerPaused(bool paused)
{
    if (paused == m_PlayerPaused) return;
    m_PlayerPaused = paused;
    if (paused)
        Pause(false);
    else
        Resume(false);
}

// ---- games --------------------------------------------------------------------------------------

bool CKivLayerHolder::StartNewGame(std::int32_t party, const char* mapName, const char* spawnName, std::int32_t options)
{
    m_TimeAtLastSave = static_cast<float>(GetSimulationRunningTime());
    ClearOtherMapList();
    ForgetSwappedMaps();
    // A new game starts with fresh saved-game data; a network client keeps its quick item bar
    // through it, so a joining player keeps the shortcuts it had.
    const bool client = IsNetworkGame() && !GetNetSession()->IsHost();
    if (client) DetachQuickItemBarConfiguration();
    GetSaveGameData()->ResetToDefaults();
    if (client) ReattachQuickItemBarConfiguration();
    if (CGameType* type = GetGameType()) type->OnGameStarted();
    const bool started = CLayerHolder::StartNewGame(party, mapName, spawnName, options);
    // A mission starts with the new game: the next pending-map step (this update's, or a save's)
    // takes its snapshot, to which "Restart Map" goes back. A network client's game is the
    // server's.
    if (started && !client) GetLayerSwapTable().RequestSnapshot();
    m_TimeAtLastSave = static_cast<float>(GetSimulationRunningTime());
    return started;
}

void CKivLayerHolder::BeginGame()
{
    if (!IsInGame()) OnGameStarted();
}

void CKivLayerHolder::EndGame()
{
    if (IsInGame()) {
        if (CVoiceOverPlayer* voice = GetVoiceOverPlayer()) voice->StopCurrent();
        ClearOtherMapList();
    }
    ForgetSwappedMaps();
    CLayerHolder::EndGame();
    m_pAutoMapRecord->Reset();
}

void CKivLayerHolder::ForgetSwappedMaps()
{
    // Not while the mission snapshot is written or restored: those keep the maps swapped out.
    CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
    if (table.IsReverting() || table.IsSnapshotRequested()) return;
    table.DeleteAllTempFiles();
    table.ClearMapLists();
}

void CKivLayerHolder::ClearOtherMapList() { GetOtherMapList().RemoveAll(); }

// ---- players --------------------------------------------------------------------------------------

void CKivLayerHolder::CreatePlayers(CLayer* map, std::int32_t count, const char* spawnName, std::int32_t options)
{
    DeleteAllPlayerCharacters();
    if (!map) return;
    for (std::int32_t player = 0; player < count; ++player) {
        GetPlayerCharacters().Add(nullptr);
        // The local connection joins: the game type gives it its value (nothing is announced).
        GetSessionCallbacks().OnPlayerJoined(0);
        AddPlayer(map, static_cast<std::uint32_t>(player), spawnName, options);
    }
}

void CKivLayerHolder::AddPlayer(CLayer* map, std::uint32_t player, const char* spawnName, std::int32_t)
{
    CCharacterListHolder& characters = GetPlayerCharacters();
    if (!map || player >= characters.GetCount()) return;
    CLayerPart* character = CreatePlayerCharacter(player);
    character->SetName(PlayerName(player).GetCString());
    characters.SetAt(player, character);
    if (character->GetMap() != map) AddPartToLayer(character, map);
    PlaceCharacterAtSpawnPoint(character, map, spawnName, nullptr);
}

void CKivLayerHolder::RemovePlayer(std::uint32_t player)
{
    CCharacterListHolder& characters = GetPlayerCharacters();
    if (player >= characters.GetCount()) return;
    CLayerPart* character = characters.GetAt(player);
    characters.RemoveAt(player);
    if (character) DiscardPlayerCharacter(character);
    // Scripts call the party by these names, so they stay dense.
    for (std::uint32_t i = player; i < characters.GetCount(); ++i)
        if (CLayerPart* later = characters.GetAt(i)) later->SetName(PlayerName(i).GetCString());
}

void CKivLayerHolder::DiscardPlayerCharacter(CLayerPart* character)
{
    RemovePartFromLayer(character, character->GetMap());
    delete character;
}

void CKivLayerHolder::ReportKill(CLayerPart* killer, CLayerPart* victim)
{
    if (killer && victim && killer != victim && AsCharacter(victim)) {
        CMessage madeAKill("Made A Kill");
        killer->HandleMessage(&madeAKill);
    }
    if (CGameType* type = GetGameType()) type->OnCharacterKilled(victim, killer);
}

// ---- overlay caption ------------------------------------------------------------------------------

void CKivLayerHolder::ShowOverlayText(bool localOnly, const char* text, float seconds, bool noShade)
{
    m_OverlayText = text ? text : "";
    // A time that is no number shows for no time; a very long one is held where the countdown
    // still moves it (a float of millions of seconds no longer drops by a frame's time).
    m_OverlayTime = !std::isfinite(seconds) || seconds < 0.0f ? 0.0f : std::min(seconds, kLongestOverlaySeconds);
    m_OverlayNoShade = noShade;
    char shown[32];
    std::snprintf(shown, sizeof shown, " (%.2f s)", static_cast<double>(m_OverlayTime));
    TraceShownText("caption", (std::string(m_OverlayText.GetCString()) + shown).c_str());
    if (!localOnly) SendOverlayTextToClients(m_OverlayText.GetCString(), m_OverlayTime, noShade);
}
