// The back end's files: the archive stack that stream reads look into first, and the file
// callbacks through which Miles reads the streams.

#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"

// The unique_ptr archives need zipFile to be a complete type where they are destroyed, which it is
// here.
milesSystem::milesSystem() = default;
milesSystem::~milesSystem() = default;

// Pushes an archive and returns 1, or -1 when the stack is full or the mount fails. The count
// rises only after a good mount, so a failed entry leaves the stack as it was.
int milesSystem::SetZipFile(const char* path)
{
    if (m_archiveCount >= kMaxArchives)
        return -1;
    std::unique_ptr<zipFile>& entry = m_archives[m_archiveCount];
    entry = std::make_unique<zipFile>();
    if (!entry->Mount(path, nullptr, false)) {
        coreErrorf("milesSystem::SetZipFile - Cannot mount '%s' as zipfile", path);
        entry.reset();
        return -1;
    }
    m_firstDevice = &zipFile::GetDevice();
    ++m_archiveCount;
    return 1;
}

void milesSystem::PopZipFile()
{
    if (m_archiveCount == 0)
        return;
    m_archives[--m_archiveCount].reset();
    if (m_archiveCount == 0)
        m_firstDevice = nullptr;
}

void milesSystem::DropArchives()
{
    while (m_archiveCount > 0)
        PopZipFile();
}

// Looks on the archive device first, when one is mounted, and then falls back to an ordinary open.
// A failed open stores a zero handle and returns 0.
std::uint32_t milesSystem::OpenFile(const char* name, std::uintptr_t* handle)
{
    const FileDevice* first = Instance().m_firstDevice;
    Stream* stream = first ? Stream::OpenOn(name, first, true) : nullptr;
    if (!stream)
        stream = Stream::Open(name, true);
    *handle = reinterpret_cast<std::uintptr_t>(stream);
    return stream ? 1 : 0;
}

void milesSystem::CloseFile(std::uintptr_t handle) { reinterpret_cast<Stream*>(handle)->Close(); }

std::int32_t milesSystem::SeekFile(std::uintptr_t handle, std::int32_t offset, std::uint32_t kind)
{
    Stream* stream = reinterpret_cast<Stream*>(handle);
    const std::int64_t base = kind == AIL_FILE_SEEK_CURRENT ? stream->Tell() : kind == AIL_FILE_SEEK_END ? stream->Size() : 0;
    // Added in 64 bits: position 2000000000 plus 500000000 exceeds INT32_MAX and gives -1 instead
    // of wrapping to a negative position.
    const std::int64_t target = base + offset;
    if (target < 0 || target > INT32_MAX)
        return -1;
    return stream->Seek(static_cast<int>(target));
}

std::uint32_t milesSystem::ReadFile(std::uintptr_t handle, void* buffer, std::uint32_t bytes)
{
    // The size is capped to fit Read's int, and a read error becomes 0 bytes.
    const int got = reinterpret_cast<Stream*>(handle)->Read(buffer, static_cast<int>(std::min<std::uint32_t>(bytes, INT32_MAX)));
    return got > 0 ? static_cast<std::uint32_t>(got) : 0;
}
