// The session's section of a saved game: the session record with every map, the player
// characters, the game-wide saved data, then the actions waiting for other maps; and the game's
// unique id. A save is read whole before it replaces the running game: a damaged one is refused
// with a message and the game goes on.
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/session/players/NetPlayerInfo.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/SessionNetworkReaders.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/saves/SaveGameData.h"

#include <memory>
#include <utility>
#include <vector>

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

// The maps a save read until the session takes them: a read cut short by an exit report (which
// tests and fuzzing intercept) deletes them on its way out.
class CReadMapsScope {
public:
    explicit CReadMapsScope(std::vector<CLayer*>& maps) : m_Maps(maps) {}
    ~CReadMapsScope()
    {
        for (CLayer* map : m_Maps) delete map;
    }
    CReadMapsScope(const CReadMapsScope&) = delete;
    CReadMapsScope& operator=(const CReadMapsScope&) = delete;

private:
    std::vector<CLayer*>& m_Maps;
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
    // The save is read whole into objects of its own, its faults refused rather than fatal; the
    // running game is replaced only by a save that read without one.
    CLayer* const        active = CLayer::GetActiveMap();
    CSessionRecord       record;
    const CReadMapsScope readMaps(record.m_Maps);  // goes after what refers to the maps
    CCharacterListHolder characters;
    auto                 saved = std::make_unique<CSaveGameData>();
    auto                 waiting = std::make_unique<COtherMapList>();
    record.SetMapTarget(m_pBackBuffer);
    LogBeginSection("Read Save Game");
    bool read = false;
    {
        const CRefusingReadScope refusing;
        read = binary ? record.ReadBinary(stream) : record.LoadFromStream(stream);
        if (read) read = binary ? characters.ReadBinary(stream) : characters.LoadFromStream(stream);
        if (read) read = binary ? saved->ReadBinary(stream) : saved->LoadFromStream(stream);
        if (read) read = binary ? waiting->ReadBinary(stream) : waiting->LoadFromStream(stream);
        // The references are filled in while every object the save named is alive.
        if (CObjectFileStream* objects = AsObjectFileStream(&stream)) objects->FinishReferences();
        read = read && !refusing.HasRefused();
        if (read && !MayLoadWithoutCurrentMap()) read = NamesALoadedMap(record);
    }
    LogEndSection();
    if (!read) {
        DiscardSaveGame(record.m_Maps, characters, active);
        return false;
    }

    DeleteAllLayers();
    for (std::uint32_t i = 0; i < GetNumPlayers(); ++i) GetPlayer(i)->m_nCurrentMap = -1;
    m_Record.CopyPropertiesFrom(record);
    m_Record.m_nCurrentMap = record.m_nCurrentMap;
    m_Record.m_Maps = std::move(record.m_Maps);
    record.m_Maps.clear();
    m_Characters.RemoveAll();
    for (std::uint32_t i = 0; i < characters.GetCount(); ++i) m_Characters.Add(characters.GetAt(i));
    characters.RemoveAll();
    m_pSaveGameData = std::move(saved);
    m_pOtherMapList = std::move(waiting);
    ResolveSaveGameReferences(m_Record.m_Maps);
    m_Characters.ResolveReferences();
    m_pSaveGameData->ResolveReferences();
    m_pOtherMapList->ResolveReferences();

    const std::vector<CLayer*>& maps = m_Record.m_Maps;
    const auto index = static_cast<std::uint32_t>(m_Record.m_nCurrentMap);
    // An index naming an empty entry leaves no current map, like one outside the list.
    if (index < maps.size() && maps[index]) SetPlayerLayer(maps[index], -1);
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
    return true;
}

bool CLayerHolder::NamesALoadedMap(const CSessionRecord& record)
{
    const auto index = static_cast<std::uint32_t>(record.m_nCurrentMap);
    return index < record.m_Maps.size() && record.m_Maps[index];
}

void CLayerHolder::ResolveSaveGameReferences(const std::vector<CLayer*>& maps)
{
    for (CLayer* map : maps)
        if (map) map->GetSaveData().ResolveReferences();
}

void CLayerHolder::DiscardSaveGame(std::vector<CLayer*>& maps, CCharacterListHolder& characters, CLayer* active)
{
    // Resolved first, so that nothing a map holds names another map's objects when it goes.
    ResolveSaveGameReferences(maps);
    characters.RemoveAll();
    for (CLayer* map : maps) delete map;
    maps.clear();
    // Making the save's maps silenced the game's map.
    CLayer::SetActiveMap(active);
    ReportUnreadableSave();
}

void CLayerHolder::ReportUnreadableSave()
{
    static const CLocalizedCaption s_Error("Error");
    static const CLocalizedCaption s_Unreadable("Error Reading SaveGame.  Unable to restore save game.");
    if (CScreenWindow* screen = CScreenWindow::GetInstance())
        screen->ShowMessageBox(s_Error.GetCString(), s_Unreadable.GetCString());
}
