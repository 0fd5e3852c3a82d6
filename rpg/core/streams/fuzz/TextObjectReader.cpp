// Feeds arbitrary bytes to the text object reader. The first byte chooses the stream mode: file
// mode loads the bytes as a text object file; saved-game mode reads up to three records from one
// stream, whose references are resolved when it closes. Whatever the bytes say, owned objects
// are creatable objects of their required class and references point into what was read; in
// file mode an object that loaded, written out and read back, writes the same text again. Fatal
// reports of bad data end the run of one input, never the fuzzer.
// Inputs up to 64 KiB: an object file, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/streams/fuzz/ObjectFuzzSchema.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace object_fuzz;

std::string TextOf(const CObject& object)
{
    CObjectFileStream stream;
    auto* buffer = new CFileBuf;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    object.WriteText(stream, true);
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
}

void CheckIfRecord(CObject* object)
{
    if (auto* record = dynamic_cast<CFuzzRecord*>(object)) CheckGraph(&record, 1);
}

void LoadFile(const std::uint8_t* data, std::size_t size)
{
    CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
    std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
    if (!object) return;
    CheckIfRecord(object.get());

    const std::string text = TextOf(*object);
    CFileBuf written(const_cast<char*>(text.data()), static_cast<int>(text.size()), false);
    std::unique_ptr<CObject> again(LoadObjectFromBuffer(written, 0, nullptr));
    if (!again || TextOf(*again) != text) std::abort();
}

void ReadSavedGame(const std::uint8_t* data, std::size_t size)
{
    CFuzzRecord records[3];
    CFuzzRecord* read[3] = {&records[0], &records[1], &records[2]};
    int count = 0;
    {
        CObjectFileStream stream;
        stream.OpenOnBuffer(new CFileBuf(const_cast<std::uint8_t*>(data), static_cast<int>(size), false), kOpenRead, false);
        while (count < 3 && records[count].LoadFromStream(stream)) ++count;
    }
    CheckGraph(read, 3);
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
    const bool savedGame = (data[0] & 1) != 0;
    CatchProcessExit([&] {
        if (savedGame) ReadSavedGame(data + 1, size - 1);
        else LoadFile(data + 1, size - 1);
    });
    return 0;
}
