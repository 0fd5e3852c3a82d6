// The DirectMusic stand-in's identifiers, class registrations, lock and the loader.

#include "platform/directmusic/internal/Objects.h"

#include "platform/win32/files/Files.h"

// Identifiers of this stand-in (the values are its own).
const CLSID CLSID_DirectMusicLoader = {0x5E1D0001, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x01, 0x01}};
const CLSID CLSID_DirectMusicPerformance = {0x5E1D0002, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x01, 0x02}};
const CLSID CLSID_DirectMusicSegment = {0x5E1D0003, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x01, 0x03}};
const GUID  GUID_DirectMusicAllTypes = {0x5E1D0004, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x01, 0x04}};
const GUID  GUID_PerfMasterTempo = {0x5E1D0005, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x01, 0x05}};
const IID   IID_IDirectMusicLoader8 = {0x5E1D0101, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x01}};
const IID   IID_IDirectMusicPerformance8 = {0x5E1D0102, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x02}};
const IID   IID_IDirectMusicSegment8 = {0x5E1D0103, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x03}};
const IID   IID_IDirectMusicSegmentState = {0x5E1D0104, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x04}};
const IID   IID_IDirectMusicSegmentState8 = {0x5E1D0105, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x05}};
const IID   IID_IDirectMusicAudioPath8 = {0x5E1D0106, 0x7A11, 0x4C0E, {0x9D, 0x55, 0x44, 0x4D, 0x75, 0x73, 0x02, 0x06}};

namespace {
// These constants are built during static initialisation, so their constructors run before main.
// Each captureless lambda makes a new object on every call and hands it out as IUnknown.
const ComClassRegistration g_loaderClass(CLSID_DirectMusicLoader, [] { return static_cast<IUnknown*>(new DmLoader); });
const ComClassRegistration g_performanceClass(CLSID_DirectMusicPerformance,
                                              [] { return static_cast<IUnknown*>(new DmPerformance); });

// Song files larger than this are refused rather than read whole.
constexpr DWORD kMaxSongFile = 64u << 20;

// Fills `bytes` with the whole file and returns true only if every byte arrived. On failure
// `bytes` may already have been resized, so its contents mean nothing then.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    // GetFileSize reports failure as 0xFFFFFFFF, which has to be ruled out before the value is
    // used as a size. A file of exactly 64 MiB (67108864 bytes) still passes.
    bool ok = size != 0xFFFFFFFF && size <= kMaxSongFile;
    if (ok) {
        bytes.resize(size);
        DWORD read = 0;
        // An empty file succeeds without a ReadFile call; a short read counts as failure.
        ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    return ok;
}
}  // namespace

// The mutex is recursive because a Release made under the lock can run a destructor that takes it
// again: stopping a play may drop the last reference to its audio path, and ~DmAudioPath locks
// too.
std::recursive_mutex& DirectMusicLock()
{
    // Never destroyed: objects may still be released while the process ends.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}

DmLoader::~DmLoader() { ClearCache(GUID_DirectMusicAllTypes); }

HRESULT DmLoader::SetSearchDirectory(const GUID&, const char* folder, BOOL)
{
    std::lock_guard hold(DirectMusicLock());
    m_folder = folder ? folder : "";
    return S_OK;
}

HRESULT DmLoader::LoadObjectFromFile(const CLSID& classId, const IID& iid, const char* file, void** object)
{
    if (!object || !file)
        return E_POINTER;
    *object = nullptr;
    if (!(classId == CLSID_DirectMusicSegment))
        return E_INVALIDARG;
    std::string path;
    {
        // Only the folder is copied under the lock; reading and parsing the file happen outside
        // it, so a slow load does not hold up a performance on another thread.
        std::lock_guard hold(DirectMusicLock());
        path = m_folder;
    }
    // Folder "songs" and file "a.sgt" give "songs\a.sgt"; with an empty folder the name is used as
    // given.
    if (!path.empty() && path.back() != '\\' && path.back() != '/')
        path += '\\';
    path += file;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return DMUS_E_LOADER_FAILEDOPEN;
    SegmentFile song;
    std::string error;
    if (!song.Read(bytes.data(), bytes.size(), error))
        return DMUS_E_UNSUPPORTED_STREAM;
    auto* segment = new DmSegment(std::move(song));
    const HRESULT result = segment->QueryInterface(iid, object);
    std::lock_guard hold(DirectMusicLock());
    // The reference from creation passes to the cache, while the caller owns the one
    // QueryInterface added. If the interface is refused, releasing the creation reference is all
    // the cleanup needed.
    if (FAILED(result)) {
        segment->Release();
        return result;
    }
    m_cache.push_back(segment);
    return S_OK;
}

// Drops the loader's own reference only, so a segment still held by the caller or by a play lives
// on. An object that is not cached, null included, gives S_FALSE.
HRESULT DmLoader::ReleaseObjectByUnknown(IUnknown* object)
{
    std::lock_guard hold(DirectMusicLock());
    for (auto at = m_cache.begin(); at != m_cache.end(); ++at)
        if (static_cast<IUnknown*>(*at) == object) {
            DmSegment* segment = *at;
            // Erasing invalidates the iterator, so the pointer is saved first and the loop is left
            // at once.
            m_cache.erase(at);
            segment->Release();
            return S_OK;
        }
    return S_FALSE;
}

// The class id is ignored: every cached segment is released. The list is swapped out first, so
// m_cache is already empty when the releases run.
HRESULT DmLoader::ClearCache(const GUID&)
{
    std::lock_guard hold(DirectMusicLock());
    std::vector<DmSegment*> cache;
    cache.swap(m_cache);
    for (DmSegment* segment : cache)
        segment->Release();
    return S_OK;
}
