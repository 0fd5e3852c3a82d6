#include "rpg/world/map/WayPointCache.h"

#include "rpg/ai/paths/WayPointMap.h"
#include "rpg/core/files/LoadingProgressSink.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

namespace {

constexpr const char*   kVersionFile = "Levels/WayPointVersion.txt";
constexpr std::uint64_t kTicksPerHour = 36000000000ull;
constexpr std::int64_t  kMaxCacheAgeHours = 25;

// A stored map holds its ground: five bytes or more for every 64 x 64 pixels, which the grid
// fills with about 4.6 places. Half a byte per place leaves room to spare for any map the game
// writes and bounds the build of a damaged or hostile one by its size.
constexpr std::uint64_t kGridPlacesPerStoredByte = 2;

WayPointFileTimeSource g_pTimeSource = nullptr;
std::uint64_t          g_nProgramTime = 0;

std::uint64_t FileTime(const char* path)
{
    return g_pTimeSource ? g_pTimeSource(path) : GetPathFileTime(path, 0, kFileTimeLastWrite);
}

std::uint64_t ProgramFileTime()
{
    if (g_nProgramTime == 0) {
        char path[4096];
        if (GetProgramPath(path, sizeof path)) g_nProgramTime = GetDiskFileTime(path, kFileTimeLastWrite);
    }
    return g_nProgramTime;
}

void CalculateWayPoints(CLayer& map, std::uint64_t storedBytes)
{
    CLineCollisionQuery query;
    query.SetPathTest();
    CLayerHolder* session = CLayerHolder::GetSession();
    const float spacing = session ? session->GetWayPointSpacing() : 20.0f;
    const float connection = session ? session->GetWayPointConnectDistance() : spacing * 1.99f;
    map.GetSaveData().GetPathData()->Build(map, spacing, connection, query, storedBytes * kGridPlacesPerStoredByte);
}

}  // namespace

void SetWayPointFileTimeSource(WayPointFileTimeSource source) { g_pTimeSource = source; }

void SetWayPointProgramFileTime(std::uint64_t time) { g_nProgramTime = time; }

bool IsWayPointCacheCurrent(const char* cachePath)
{
    const std::uint64_t cacheTime = FileTime(cachePath);
    const std::uint64_t versionTime = FileTime(kVersionFile);
    if (versionTime != 0 && versionTime > cacheTime) return false;
    const auto hours =
        (static_cast<std::int64_t>(ProgramFileTime()) - static_cast<std::int64_t>(cacheTime)) /
        static_cast<std::int64_t>(kTicksPerHour);
    return hours < kMaxCacheAgeHours;
}

CStr CLayer::GetWayPointCachePath() const
{
    const CStr name = GetMapName();
    CStr path("Cache/Levels/");
    path.Append(name).Append(".way");
    // The name comes from the map file; it must not lead the write out of the cache folder.
    if (name.IsEmpty() || !IsPathInsideRoot(name.GetCString())) return CStr();
    return path;
}

void CLayer::WriteWayPointCache()
{
    const CStr path = GetWayPointCachePath();
    if (path.IsEmpty()) return;
    // Made whole in memory, then replacing the old cache: a write cut short leaves a cache that
    // reads (or none), never a torn one.
    auto* buffer = new CFileBuf;
    CObjectFileStream stream;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    m_SaveData.GetPathData()->WriteBinary(stream);
    stream.FinishReferences();
    ReplaceWholeFile(path.GetCString(), buffer->GetData(), buffer->GetSize(), kOpenMakeFolders);
}

void CLayer::LoadWayPointMap(std::uint64_t storedBytes)
{
    const CStr path = GetWayPointCachePath();
    LogLoadingText("Loading Way Point Map");
    bool usable = path.IsNotEmpty() && IsWayPointCacheCurrent(path.GetCString()) &&
                  FileExists(path.GetCString(), 0);
    if (usable) {
        CObjectFileStream stream;
        usable = stream.Open(path.GetCString(), kOpenRead | kOpenIntoMemory, true) &&
                 m_SaveData.GetPathData()->ReadBinary(stream);
        stream.Close();
    }
    if (!usable) {
        LogLoadingText("Calculating Way Point Map");
        CalculateWayPoints(*this, storedBytes);
        WriteWayPointCache();
    }
    LogLoadingText("Way Point Loading Done");
}
