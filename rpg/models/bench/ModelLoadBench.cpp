// Loading compiled sequence and model files, and a skeletal animation, against a raw read() of
// the same bytes (the frames borrow the file image, so a load should cost little more than the
// read), and a movie frame
// decoded and copied into a back buffer against a memcpy of the frame and against 1/30 s.

#include "bench/PairTimer.h"
#include "platform/bink/Bink.h"
#include "platform/granny/GlbSamples.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// 32 frames of 64 x 64 at 16 bits in 8 rotations.
CRotationSequence* NewSequence()
{
    auto* sequence = new CRotationSequence;
    sequence->ResetToDefaults();
    for (int i = 0; i < 32; ++i) {
        auto* frame = new CFrame;
        frame->Create(64, 64, 16);
        // Frame i is filled with the byte i, so the frames differ in content: 64 * 64 pixels of
        // two bytes are 8192 bytes each.
        std::memset(frame->GetPixels(), i, 64 * 64 * 2);
        sequence->AppendFrame(frame);
    }
    // Set once the frames are in, so that the 32 frames split into 8 rotations of 4.
    sequence->SetRotationCount(8);
    return sequence;
}

std::string Bytes(const CObject& object)
{
    // The object is written into a stream over a new CFileBuf and then read back as plain bytes,
    // so the bench files go through the same WriteBinary as the compiler's output.
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenRead | kOpenWrite);
    object.WriteBinary(stream);
    std::string bytes(static_cast<std::size_t>(stream.GetSize()), '\0');
    // Writing leaves the position at the end, so the read has to start over from 0.
    stream.Seek(0);
    stream.Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// A data folder in the temporary folder holding one sequence and one model file at 16 bits.
struct BenchData {
    BenchData()
    {
        // The process id in the name keeps two runs at the same time out of each other's folder.
        root = std::filesystem::temp_directory_path() / ("models-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Cache/Models");
        // The screen depth must be set before a load, because the cache file names carry it: 16
        // stands for the .seq16 and .mdl16 written below.
        SetScreenBitsPerPixel(16);
        std::unique_ptr<CRotationSequence> sequence(NewSequence());
        // The temporary ofstream closes at the end of the statement, so the file is complete on
        // disk before the folder is mounted.
        std::ofstream(root / "Cache/Models/Walk.seq16", std::ios::binary) << Bytes(*sequence);
        CModel model;
        model.ResetToDefaults();
        // Same form as CompileModel gives: the last part of the source folder, with its dash.
        model.SetCompiledName("-Goblin");
        model.AddSequence("Idle", NewSequence());
        model.AddSequence("Walk", NewSequence());
        std::ofstream(root / "Cache/Models/Goblin.mdl16", std::ios::binary) << Bytes(model);
        std::filesystem::create_directories(root / "Resources/Models3D");
        const std::vector<std::uint8_t> walk = MakeSampleWalkAnimation();
        std::ofstream(root / "Resources/Models3D/Walk01.ANIMATION.GR2", std::ios::binary)
            .write(reinterpret_cast<const char*>(walk.data()), static_cast<std::streamsize>(walk.size()));
        // Earlier mounts are dropped first, and the new folder is mounted last, when all its files
        // exist.
        UnmountAll();
        MountArchives(root.c_str(), true, true);
    }
    ~BenchData()
    {
        // Unmounted before the files below it are deleted.
        UnmountAll();
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root;
};

BenchData& Data()
{
    // Built on the first call and shared by the three load benchmarks; the destructor removes the
    // folder when the program ends.
    static BenchData data;
    return data;
}

// The whole file with open() and read(), the way the loader's bytes are fetched at the least.
void RawRead(const std::filesystem::path& path, std::vector<char>& buffer)
{
    const int file = open(path.c_str(), O_RDONLY);
    // The callers pass the same buffer each time, so after the first call the resize has nothing
    // to allocate and the read itself is what gets timed.
    buffer.resize(static_cast<std::size_t>(std::filesystem::file_size(path)));
    std::size_t done = 0;
    // read may deliver fewer bytes than asked for, so the loop goes on from where it stopped; 0
    // (end of file) or a negative result (error) ends it.
    while (done < buffer.size()) {
        const ssize_t got = read(file, buffer.data() + done, buffer.size() - done);
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    close(file);
    // Nothing looks at the bytes, so these two keep the compiler from treating the buffer's
    // contents as unused.
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

void BM_SequenceLoadVersusRead(benchmark::State& state)
{
    // Writes and mounts the files before the timing starts, should this be the first benchmark to
    // run.
    Data();
    std::vector<char> buffer;
    const auto        path = Data().root / "Cache/Models/Walk.seq16";
    ReportSpeedRatio(
        state, "read_time_over_load",
        [] {
            // A new object for each load, so its construction and destruction count as part of the
            // load time.
            CSequence sequence;
            const bool loaded = sequence.Load("Models", "Walk");
            benchmark::DoNotOptimize(loaded);
        },
        [&] { RawRead(path, buffer); });
}
BENCHMARK(BM_SequenceLoadVersusRead);

void BM_ModelLoadVersusRead(benchmark::State& state)
{
    Data();
    std::vector<char> buffer;
    const auto        path = Data().root / "Cache/Models/Goblin.mdl16";
    ReportSpeedRatio(
        state, "read_time_over_load",
        [] {
            // As with the sequence, the model is built, loaded and destroyed within the timed
            // part.
            CModel     model;
            const bool loaded = model.Load("Models", "Goblin");
            benchmark::DoNotOptimize(loaded);
        },
        [&] { RawRead(path, buffer); });
}
BENCHMARK(BM_ModelLoadVersusRead);

void BM_AnimationLoadVersusRead(benchmark::State& state)
{
    Data();
    std::vector<char> buffer;
    const auto        path = Data().root / "Resources/Models3D/Walk01.ANIMATION.GR2";
    ReportSpeedRatio(
        state, "read_time_over_load",
        [] {
            CGrannyAnimationFile* animation = CGrannyAnimationList::LoadAnimation("Resources/Models3D", "Walk01", nullptr);
            benchmark::DoNotOptimize(animation->GetImageFrameCount());
            // Deleted inside the timed part, so animations do not pile up over the iterations.
            delete animation;
        },
        [&] { RawRead(path, buffer); });
}
BENCHMARK(BM_AnimationLoadVersusRead);

// A 640 x 480 movie of two frames on disk; each iteration decodes frame 1 and copies it.
void BM_MovieFrameVersusMemcpy(benchmark::State& state)
{
    const auto    path = std::filesystem::temp_directory_path() / ("movie-bench-" + std::to_string(getpid()) + ".bik");
    std::string   bytes = "VMOV";
    // Appends the lowest `size` bytes of the value, low byte first: 640 in two bytes becomes 80 02
    // in hexadecimal.
    auto          put   = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(640, 2), put(480, 2), put(30, 2), put(0, 2), put(2, 4);
    // Two frames of 640 * 480 pixels at four bytes, 2457600 bytes in all, each with the same
    // value.
    bytes.append(std::size_t(640) * 480 * 4 * 2, '\x5a');
    std::ofstream(path, std::ios::binary) << bytes;
    BinkSetIO(nullptr);
    BINK*                      bink = BinkOpen(path.c_str(), 0);
    // Both sides of the comparison write into this one screen buffer, so they touch the same
    // destination memory.
    std::vector<std::uint32_t> screen(800 * 600), source(640 * 480, 7);
    double                     frames = 0;
    const double               ours   = ReportSpeedRatio(
        state, "memcpy_time_over_frame",
        [&] {
            BinkDoFrame(bink);
            // The row pitch is given in bytes, 800 * 4. The position 80, 60 centres the movie:
            // (800 - 640) / 2 and (600 - 480) / 2.
            BinkCopyToBuffer(bink, screen.data(), 800 * 4, 600, 80, 60, BINKSURFACE32 | 0xF0000000u);
            benchmark::DoNotOptimize(screen.data());
            benchmark::ClobberMemory();
            frames += 1;
        },
        [&] {
            // Copied row by row because a screen row is 800 pixels long and a movie row 640; row 0
            // lands at index 60 * 800 + 80 = 48080, the same place as the movie's.
            for (int row = 0; row < 480; ++row)
                std::memcpy(&screen[std::size_t(row + 60) * 800 + 80], &source[std::size_t(row) * 640], 640 * 4);
            benchmark::DoNotOptimize(screen.data());
            benchmark::ClobberMemory();
        });
    // Time per frame against the 1/30 s budget: 0.5 s over 100 frames is 0.005 s each, and 0.0333
    // / 0.005 gives about 6.7. When no frame was run the counter is 0, which avoids the division.
    state.counters["frame_budget_over_frame"] = frames > 0 ? (1.0 / 30.0) / (ours / frames) : 0;
    // The movie is closed before its file is deleted.
    BinkClose(bink);
    std::filesystem::remove(path);
}
BENCHMARK(BM_MovieFrameVersusMemcpy);

}  // namespace
