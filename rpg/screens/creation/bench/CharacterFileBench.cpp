// zlib_time_over_ours: writing a character file (the profile's text, compressed at level 6) and
// reading it back (inflated and read into a saved character) against zlib's compress2 and
// uncompress of the same text alone. The ratio shows what the object text costs beside the
// compression.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/world/saves/SavedCharacter.h"

#include "bench/Hide.h"
#include "bench/PairTimer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Both sides handle the same text: the first goes through the profile, the object text and the
// file, the second through zlib in memory alone.
void WriteAndReadAgainstZlib(benchmark::State& state)
{
    char folder[] = "/tmp/character-file-bench-XXXXXX";
    // mkdtemp writes the folder's final name over the X's, so `folder` has to be a writable array
    // and holds the real path from here on.
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // With only the temporary folder mounted, the character file lands there and not in the
    // working folder's data.
    UnmountAll();
    MountArchives(folder, true, true);
    CAICharacterProfile profile;
    profile.ResetToDefaults();
    profile.SetUserAssignedName("Aldo");
    const CStr path = MakeCharacterFilePath(kLastCharacterName);
    SaveCharacterFile(profile, path.GetCString());
    // The file is opened by its real path, past the mounted folders, and unpacked to get the exact
    // text that zlib is timed on.
    std::ifstream file(std::string(folder) + "/" + path.GetCString(), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const std::string text = UnpackCharacterFile(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    // compressBound is the largest size that compress2 can need for this length, so the buffer
    // fits whatever the text is.
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(text.size())));
    std::vector<Bytef> unpacked(text.size());
    ReportSpeedRatio(
        state, "zlib_time_over_ours",
        [&] {
            const CAICharacterProfile* hidden = &profile;
            bench::Hide(hidden);
            SaveCharacterFile(*hidden, path.GetCString());
            std::unique_ptr<CSavedCharacter> back = LoadCharacterFile(path.GetCString());
            benchmark::DoNotOptimize(back.get());
        },
        [&] {
            const char* source = text.data();
            bench::Hide(source);
            // compress2 takes the room available and writes back the length used, so the size is
            // set anew on each run; uncompress then gets only the bytes written.
            uLongf packedSize = static_cast<uLongf>(packed.size());
            compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(source), static_cast<uLong>(text.size()), 6);
            uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
            uncompress(unpacked.data(), &unpackedSize, packed.data(), packedSize);
            benchmark::ClobberMemory();
        });
    // The working folder's mounts come back first. The removals then go from the inside out,
    // because std::remove refuses a folder that still holds something.
    UnmountAll();
    MountArchives(".", true, true);
    std::remove((std::string(folder) + "/" + path.GetCString()).c_str());
    std::remove((std::string(folder) + "/Characters").c_str());
    std::remove(folder);
}
BENCHMARK(WriteAndReadAgainstZlib);

}  // namespace
