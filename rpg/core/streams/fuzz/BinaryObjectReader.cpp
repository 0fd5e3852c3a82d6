// Feeds arbitrary bytes to the binary object reader. The first byte chooses the stream mode; up
// to three records are read from one stream until one fails, and the stream is closed, which
// resolves saved-game references. Whatever the bytes say, owned objects are creatable objects of
// their required class and references point into what was read; the records that were read,
// written out in the same mode and read back, give the same text. Fatal reports of bad data end
// the run of one input, never the fuzzer.
// Inputs up to 64 KiB: saved objects, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/fuzz/ObjectFuzzSchema.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace object_fuzz;

constexpr int kRecords = 3;

std::string TextOf(const CObject& object)
{
    CObjectFileStream stream;
    auto* buffer = new CFileBuf;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    object.WriteText(stream, true);
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
}

// Reads records until one fails; answers how many were read whole.
int ReadRecords(const void* data, std::size_t size, bool fileMode, CFuzzRecord (&records)[kRecords])
{
    int count = 0;
    CObjectFileStream stream;
    stream.OpenOnBuffer(new CFileBuf(const_cast<void*>(data), static_cast<int>(size), false), kOpenRead, fileMode);
    while (count < kRecords && records[count].ReadBinary(stream)) ++count;
    return count;
}

void RoundTrip(const std::uint8_t* data, std::size_t size, bool fileMode)
{
    CFuzzRecord records[kRecords];
    CFuzzRecord* graph[kRecords] = {&records[0], &records[1], &records[2]};
    const int count = ReadRecords(data, size, fileMode, records);
    CheckGraph(graph, kRecords);
    if (count == 0) return;

    // Only the records read whole are written again: references to anything else are dropped.
    CObjectCollector written;
    for (int i = 0; i < count; ++i) records[i].Visit(written);
    for (const CObject* object : written.m_Objects)
        if (auto* record = dynamic_cast<CFuzzRecord*>(const_cast<CObject*>(object)))
            if (!written.m_Objects.count(record->m_pPartner)) record->m_pPartner = nullptr;

    CObjectFileStream stream;
    auto* buffer = new CFileBuf;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, fileMode);
    for (int i = 0; i < count; ++i) records[i].WriteBinary(stream);
    stream.FinishReferences();

    CFuzzRecord copies[kRecords];
    if (ReadRecords(buffer->GetData(), static_cast<std::size_t>(buffer->GetSize()), fileMode, copies) < count) std::abort();
    for (int i = 0; i < count; ++i)
        if (TextOf(copies[i]) != TextOf(records[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > (1u << 16)) return 0;
    const bool fileMode = (data[0] & 1) == 0;
    CatchProcessExit([&] { RoundTrip(data + 1, size - 1, fileMode); });
    return 0;
}
