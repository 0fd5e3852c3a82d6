// The session's section of a saved game: the session record with every map, the player
// characters, the game-wide saved data, then the actions waiting for other maps; and the game's
// unique id.
#include "rpg/core/files/OsFileServices.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/script/OtherMapActions.h"
#include "rpg/session/NetPlayerInfo.h"
#include "rpg/world/SaveGameData.h"
#include "rpg/world/Layer.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetworkReaders.h"

namespace {

class CBusyScope {
public:
    explicit CBusyScope(bool& busy) : m_Busy(busy), m_bWas(busy) { busy = true; }
    ~CBusyScope() { m_Busy = m_bWas; }
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;

private:
    bool& m_Busy;
    bool  m_bWas;
};

}  // namespace

std::uint32_t CLayerHolder::GetUniqueID()
{
    if (m_Record.m_nUniqueID == 0) {
        while (m_Record.m_nUniqueID == 0) m_Record.m_nUniqueID = g_FirstRandom.Next();
        m_Record.m_PlayingTimeUpToLastSave = 0.0;
    }
    return m_Record.m_nUniqueID;
}

void CLayerHolder::WriteSessionState(CFileStream& stream, bool binary)
{
    const CBusyScope busy(m_bBusy);
    const CNetPlayerInfo* local = GetPlayer(0);
    m_Record.m_nCurrentMap = local ? local->m_nCurrentMap : -1;
    if (binary) {
        m_Record.WriteBinary(stream);
        m_Characters.WriteBinary(stream);
        GetSaveGameData()->WriteBinary(stream);
        m_pOtherMapList->WriteBinary(stream);
    } else {
        m_Record.WriteText(stream, true);
        m_Characters.WriteText(stream, true);
        GetSaveGameData()->WriteText(stream, true);
        m_pOtherMapList->WriteText(stream, true);
    }
}

bool CLayerHolder::ReadSaveGame(CFileStream& stream, bool binary)
{
    const CBusyScope busy(m_bBusy);
    LogBeginSection("Read Save Game");
    DeleteAllLayers();
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) GetPlayer(i)->m_nCurrentMap = -1;

    bool read = binary ? m_Record.ReadBinary(stream) : m_Record.LoadFromStream(stream);
    const std::vector<CLayer*>& maps = m_Record.m_Maps;
    const auto index = static_cast<std::uint32_t>(m_Record.m_nCurrentMap);
    // An index naming an empty entry leaves no current map, like one outside the list.
    if (index < maps.size() && maps[index]) SetPlayerLayer(maps[index], -1);

    m_Characters.RemoveAll();
    if (read) read = binary ? m_Characters.ReadBinary(stream) : m_Characters.LoadFromStream(stream);
    if (read) read = binary ? GetSaveGameData()->ReadBinary(stream) : GetSaveGameData()->LoadFromStream(stream);
    m_pOtherMapList->RemoveAll();
    if (read) read = binary ? m_pOtherMapList->ReadBinary(stream) : m_pOtherMapList->LoadFromStream(stream);
    LogEndSection();

    m_bMapLoaded = !maps.empty();
    if (m_bMapLoaded) PointCurrentMapAtView();
    if (const CLayer* map = GetCurrentActiveLayer())
        for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) {
            CNetPlayerInfo& player = *GetPlayer(i);
            const auto& view = map->GetSaveData().m_ViewPosition;
            player.m_ViewTopLeft[0] = player.m_ViewTargetCentre[0] = player.m_ViewCurrentCentre[0] = view.first;
            player.m_ViewTopLeft[1] = player.m_ViewTargetCentre[1] = player.m_ViewCurrentCentre[1] = view.second;
        }
    // The server learns that this player has the game's state and is in step.
    CClientReadyBlockReader::Get().BeginBlockToServer();
    CClientSyncBlockReader::Get().BeginBlockToServer();
    return read;
}
