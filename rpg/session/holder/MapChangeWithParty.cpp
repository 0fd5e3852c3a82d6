// The map change that carries the party to another map (or another point of the same one): kept
// until the next update, then carried out before the maps move.
#include "rpg/core/sound/speech/VoiceOverPlayer.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/script/parts/RelocateActions.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"

#include <vector>

void CKivLayerHolder::SetPendingMapChange(const char* mapName, const char* startPointName, const SFloatPair& position,
                                          bool keepOldMapRunning, std::int32_t returnMode)
{
    m_PendingMapChange = SMapChangeRequest{position, CStr(mapName ? mapName : ""), CStr(startPointName ? startPointName : ""),
                                           keepOldMapRunning, returnMode};
    m_MapChangePending = true;
}

void CKivLayerHolder::RunOldMapOn(CLayer* map)
{
    CVoiceOverPlayer* voice = GetVoiceOverPlayer();
    if (voice) voice->SetSuppressed(true);
    // Summed in single precision as the step is added: 901 steps, the sum ending at 30.03.
    for (float elapsed = 0.0f; elapsed < kRunOnSeconds; elapsed += kRunOnStep) UpdateLayer(map, kRunOnStep);
    if (voice) voice->SetSuppressed(false);
}

bool CKivLayerHolder::ChangeMap(const SMapChangeRequest& request)
{
    const char* name = request.m_MapName.GetCString();
    // Without a current map there is no party to move: the clients are not told either.
    CLayer* source = GetCurrentActiveLayer();
    if (!source) return true;
    TellClientsToLoadMap(name, false);
    CLayer* destination = FindListedMap(name);
    if (!destination) {
        if (CVoiceOverPlayer* voice = GetVoiceOverPlayer()) voice->StopCurrent();
        BeginLoadingScreen(name, true);
        // From its temporary file when it was swapped out, else from its level file.
        CStr path;
        const bool fresh = GetMapFilePath(name, 2, path);
        destination = LoadMap(name, 2);
        if (destination) {
            AddLayer(destination);
            if (fresh) RunFirstLoadAction(destination);
            GetLayerSwapTable().DropMapChanges(name);
        }
        EndLoadingScreen();
        // A map that cannot be read strands nobody: the party stays where it is.
        if (!destination) {
            CStr report("Could not read the map of a map change: ");
            report.Append(name);
            ReportWarning(report.GetCString());
            return true;
        }
    }
    const bool same = source == destination;
    std::vector<CLayerPart*> party;
    if (same) {
        for (std::uint32_t i = 0; i < GetNumPlayerCharacters(); ++i)
            if (CLayerPart* character = GetPlayerCharacters().GetAt(i); character && character->GetMap() == source)
                party.push_back(character);
    } else {
        DetachPlayerCharacters(source, party);
        // What the party set in motion on the old map finishes before it is left for good.
        if (request.m_bKeepOldMapRunning) RunOldMapOn(source);
        ReattachPlayerCharacters(destination, party, true);
        SetPlayerLayer(destination, -1);
        GetOtherMapList().RunActionsForMap(destination, destination->GetName());
        // The map left stays loaded, is written to its temporary file, or is thrown away.
        CSwappedLayerFilenameMappingTable& table = GetLayerSwapTable();
        table.RemoveFlushableMap(destination->GetName());
        switch (request.m_nReturnMode) {
        case kMapCachingDefinitelySoon:
        case kMapCachingProbablySoon: table.AddFlushableMap(source->GetName()); break;
        case kMapCachingUnlikelySoon: table.FlushMap(source->GetName()); break;
        case kMapCachingNever: table.ExpireMap(source->GetName()); break;
        default: break;  // an invalid setting leaves it loaded and not flushable
        }
    }
    for (CLayerPart* member : party)
        if (AsCharacter(member))
            PlaceCharacterAtSpawnPoint(member, destination, request.m_StartPointName.GetCString(), &request.m_Position);
    return true;
}
