/*
 * Runs three scripted map-swap actions against the game object from GetKivSession. The flush and
 * expire actions turn a stored index into a name through the map file list, while the folder
 * action scans the disk for its names. Names are compared with the active layer's as keys, so case
 * and extension do not matter. Both expiring actions share one helper, which also clears the
 * actions queued for the map. Without a game object, Execute returns true and does nothing.
 */
#include "rpg/session/swap/MapSwapActions.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileList.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/maps/OtherMapActions.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/swap/SwappedLayerFilenameMappingTable.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/MapFileList.h"

#include <cstdio>

namespace {

constexpr char kCantExpireVisible[] = "Can't Expire Visible Layer";

bool IsCurrentMap(const CKivLayerHolder& game, const char* name)
{
    // With no active layer the answer is false, so a request is not refused. Both names go through
    // MakeKey first: "Town/Inn" and "town/inn.KIV" become "Town/Inn.kiv" and "town/inn.kiv", which
    // match.
    const CLayer* current = game.GetCurrentActiveLayer();
    return current && CSwappedLayerFilenameMappingTable::MakeKey(current->GetName())
                              .CompareNoCase(CSwappedLayerFilenameMappingTable::MakeKey(name)) == 0;
}

// Expires the map unless it is the current one; the actions waiting for it go.
void ExpireMap(CKivLayerHolder& game, const char* name)
{
    game.GetOtherMapList().RemoveActionsForMap(name);
    if (IsCurrentMap(game, name))
        game.ReportInfo(kCantExpireVisible);
    else
        game.ExpireMapIfNotExpired(name);
}

// Shared by the flush and expire actions, whose classes differ only in the offset of their index
// member. The property is tied to the same map file list that Execute later asks for the name.
void RegisterOtherMapName(CClassInfo& info, std::uint32_t offset)
{
    info.SetCategory("Action/Map Change");
    info.AddProperty(new CVirtualArrayItemProperty("Other Map Name", offset, 4, 1, &GetMapFileList(), nullptr, nullptr));
}

}  // namespace

IMPLEMENT_CLASS_INFO(CFlushMapAction, CAction, 1.0f)

void CFlushMapAction::RegisterProperties(CClassInfo& info)
{
    RegisterOtherMapName(info, MemberOffset(&CFlushMapAction::m_nOtherMapName));
}

bool CFlushMapAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    const char*      name = GetMapFileList().GetItemName(m_nOtherMapName);
    // A null name from the list ends the action quietly. The result is true here and also after a
    // refusal, so it does not tell whether a flush was requested.
    if (!game || !name) return true;
    if (IsCurrentMap(*game, name))
        game->ReportInfo("Can't Flush Visible Layer");
    else
        game->FlushMap(name);
    return true;
}

IMPLEMENT_CLASS_INFO(CExpireMapAction, CAction, 1.0f)

void CExpireMapAction::RegisterProperties(CClassInfo& info)
{
    RegisterOtherMapName(info, MemberOffset(&CExpireMapAction::m_nOtherMapName));
}

bool CExpireMapAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    const char*      name = GetMapFileList().GetItemName(m_nOtherMapName);
    if (game && name) ExpireMap(*game, name);
    return true;
}

IMPLEMENT_CLASS_INFO(CExpireMapsInFolderAction, CAction, 1.0f)

void CExpireMapsInFolderAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Map Change");
    info.AddProperty(new CCharPtrProperty("Map Directory", MemberOffset(&CExpireMapsInFolderAction::m_pszMapDirectory),
                                          sizeof(char*), 1, nullptr, nullptr));
}

bool CExpireMapsInFolderAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    CKivLayerHolder* game = CKivLayerHolder::GetKivSession();
    if (!game) return true;
    // A null directory is treated as an empty one. Both are refused, since an empty folder would
    // mean "Levels/" itself.
    CStr folder(m_pszMapDirectory ? m_pszMapDirectory : "");
    if (folder.IsEmpty()) {
        game->ReportInfo("Can't expire ***ALL*** maps...");
        return false;
    }
    // Backslashes are reported but still converted, and the trailing slashes then go:
    // "Towns\North\" becomes "Towns/North". A folder of slashes alone ends up empty and is caught
    // by the test before the scan.
    if (folder.FindChar('\\') >= 0) {
        game->ReportInfo("Map Directory Name *MAY NOT* contain backslashes (\\)... Use FORWARD-slashes (/) instead.");
        folder.ReplaceAll("\\", CStr("/"));
    }
    while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '/') folder = folder.Mid(0, folder.GetLength() - 1);

    CStr searched("Levels/");
    searched.Append(folder).Append("/");
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(searched.GetCString(), "kiv");
    CFileList maps;
    // A folder that would leave "Levels/" has no maps.
    if (folder.IsEmpty() || !IsPathInsideRoot(searched.GetCString()) || maps.Scan(spec, CFileList::kScanOrder, nullptr, 0) <= 0) {
        CStr report("No Maps found in directory \"");
        report.Append(folder).Append("\"");
        game->ReportInfo(report.GetCString());
        return false;
    }
    for (std::uint32_t i = 0; i < maps.GetCount(); ++i) {
        // The name is relative to "Levels/", unlike the searched path, because that is the form
        // map keys have.
        CStr name(folder);
        name.Append("/").Append(maps.GetItemName(i));
        // Counted before ExpireMap, which removes these actions and would leave nothing to report.
        if (game->GetOtherMapList().CountActionsForMap(name.GetCString()) > 0) {
            CStr report("Expiring Map \"");
            report.Append(name).Append("\" with OtherMapActions Pending");
            game->ReportInfo(report.GetCString());
        }
        // If the current map lies in the folder, only that one is refused; the loop goes on with
        // the rest.
        ExpireMap(*game, name.GetCString());
    }
    return true;
}
