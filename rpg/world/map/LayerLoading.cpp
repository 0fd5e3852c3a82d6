// Loading and saving a map: the map file's text form, the saved game's binary form, the map's
// file name, and writing a map file safely (a temporary file renamed over the old one). After
// the read come the way points (for a map that read, bounded by the bytes it was read from)
// and, when the game uses automaps, the automap picture; a saved map then has its entity types
// brought up to date.
#include "rpg/core/files/LoadingProgressSink.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"

#include <cstdio>
#include <cstring>

namespace {

CLayer* g_pMapBeingLoaded = nullptr;

// The map being loaded for the duration of one load; loads may nest.
class CMapBeingLoadedScope {
public:
    explicit CMapBeingLoadedScope(CLayer* map) : m_pPrevious(g_pMapBeingLoaded) { g_pMapBeingLoaded = map; }
    ~CMapBeingLoadedScope() { g_pMapBeingLoaded = m_pPrevious; }
    CMapBeingLoadedScope(const CMapBeingLoadedScope&) = delete;
    CMapBeingLoadedScope& operator=(const CMapBeingLoadedScope&) = delete;

private:
    CLayer* m_pPrevious;
};

class CLogSection {
public:
    explicit CLogSection(const char* title) { LogBeginSection(title); }
    ~CLogSection() { LogEndSection(); }
    CLogSection(const CLogSection&) = delete;
    CLogSection& operator=(const CLogSection&) = delete;
};

std::uint64_t BytesReadSince(CFileStream& stream, int start)
{
    const int position = stream.GetPosition();
    return position > start ? static_cast<std::uint64_t>(position - start) : 0;
}

// The text cut at its last ".".
CStr CutAtLastDot(const CStr& text)
{
    const int dot = text.FindChar('.', text.GetLength() - 1, false);
    return dot >= 0 ? text.Mid(0, dot) : text;
}

}  // namespace

CLayer* CLayer::GetMapBeingLoaded() { return g_pMapBeingLoaded; }

void CLayer::SetPartialFileName(const char* fileName) { m_SaveData.m_PartialFileName = CutAtLastDot(CStr(fileName)); }

CStr CLayer::GetMapName() const
{
    if (CLayerHolder::IsMapBeingLoaded(this) && CLayerHolder::IsLoadingFreshMap()) return CLayerHolder::GetLoadingMapName();
    return m_SaveData.m_PartialFileName;
}

bool CLayer::LoadFromStream(CFileStream& stream)
{
    const CLogSection section("Layer Loading");
    GetSortList().Clear();
    const CMapBeingLoadedScope loading(this);
    const CStr nameBefore = GetMapName();
    LogLoadingText("Loading .KIV map file");
    const int start = stream.GetPosition();
    const bool read = m_SaveData.LoadFromStream(stream);
    LogLoadingText("Done loading .KIV map file");
    const CStr nameAfter = GetMapName();
    if (nameAfter.IsEmpty() || nameBefore.IsNotEmpty()) m_SaveData.m_PartialFileName = CutAtLastDot(nameAfter);
    // A map that did not read is refused by its caller: building its way points would be wasted.
    if (read) LoadWayPointMap(BytesReadSince(stream, start));
    m_SaveData.GetTerrain()->BuildElevationTable(0);
    LoadAutoMapIfUsed();
    return read;
}

bool CLayer::LoadBinary(CFileStream& stream)
{
    const CLogSection section("Layer Loading");
    const CMapBeingLoadedScope loading(this);
    const int start = stream.GetPosition();
    const bool read = m_SaveData.ReadBinary(stream);
    m_SaveData.GetTerrain()->BuildElevationTable(0);
    if (read) LoadWayPointMap(BytesReadSince(stream, start));
    LoadAutoMapIfUsed();
    m_SaveData.FixEntityTypes();
    return read;
}

void CLayer::LoadAutoMapIfUsed()
{
    const CLayerHolder* session = CLayerHolder::GetSession();
    if (session && session->UsesAutoMap()) LoadAutoMap();
}

bool CLayer::WriteText(CFileStream& stream) const
{
    m_SaveData.WriteText(stream, true);
    return true;
}

bool CLayer::WriteBinary(CFileStream& stream) const
{
    m_SaveData.WriteBinary(stream);
    return true;
}

bool CLayer::SaveToFile(const char* path, bool fresh) const
{
    if (!path || !IsPathInsideRoot(path)) return false;
    // Made whole in memory, then written as a new file that is flushed and renamed over the old
    // one: a save that fails part-way, or a crash, leaves the old map whole.
    auto* buffer = new CFileBuf;
    CObjectFileStream stream;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, fresh);
    WriteText(stream);
    stream.FinishReferences();
    const bool saved = ReplaceDiskFile(path, buffer->GetData(), buffer->GetSize(), kOpenMakeFolders);
    stream.Close();
    return saved;
}
