// A state frame as the host sends one: 64 parts, each a reference into a list of 300 names (sent
// by name the first time, by its short index from then on), a 32-bit id, 16-bit x and y, a 9-bit
// facing, a 7-bit health, a 4-bit state and three 1-bit flags, written into a message block and
// read back on the other side, against a memcpy of the same bytes (the frame's encoded size).
// Each timed call handles 32 frames on each side. Counters: ours_ns and memcpy_ns per frame, ours_over_memcpy their ratio, control the memcpy
// against itself, frame_bytes the encoded size. Run from a Release build.
#include "bench/PairTimer.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kParts = 64;
constexpr std::uint32_t kNames = 300;
// Frames per timed call on each side, so that a copy of a few hundred bytes is not lost in the
// clock's own cost.
constexpr std::uint32_t kFramesPerCall = 32;

class CNamedList : public CVirtualArray {
public:
    CNamedList()
    {
        for (std::uint32_t i = 0; i < kNames; ++i) m_Names.push_back("Model " + std::to_string(i));
    }
    const char*   GetItemName(std::uint32_t index) const override { return index < m_Names.size() ? m_Names[index].c_str() : nullptr; }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

struct SPartState {
    std::uint32_t model, id;
    std::uint16_t x, y;
    std::uint32_t facing, health, state;
    bool          moving, visible, selected;
};

std::vector<SPartState> MakeParts()
{
    std::vector<SPartState> parts(kParts);
    for (std::uint32_t i = 0; i < kParts; ++i)
        parts[i] = {i * 37 % kNames, 0x10000u + i * 977, static_cast<std::uint16_t>(i * 83), static_cast<std::uint16_t>(i * 61),
                    i * 29 % 512, i % 101, i % 16, i % 2 == 0, i % 3 != 0, i % 7 == 0};
    return parts;
}

void WriteFrame(CMessageBlock& block, const std::vector<SPartState>& parts, CNamedList& list)
{
    for (const SPartState& part : parts) {
        block.WriteListIndex(part.model, list);
        block.WriteBits(part.id, 32);
        block.WriteBits(part.x, 16);
        block.WriteBits(part.y, 16);
        block.WriteBits(part.facing, 9);
        block.WriteBits(part.health, 7);
        block.WriteBits(part.state, 4);
        block.WriteBool(part.moving);
        block.WriteBool(part.visible);
        block.WriteBool(part.selected);
    }
}

// Reads the frame; answers a sum of every field, so that nothing read goes unused.
std::uint64_t ReadFrame(CMessageBlock& block, CNamedList& list)
{
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < kParts; ++i) {
        sum += block.ReadListIndex(list);
        sum += block.ReadBits(32);
        sum += block.ReadBits(16);
        sum += block.ReadBits(16);
        sum += block.ReadBits(9);
        sum += block.ReadBits(7);
        sum += block.ReadBits(4);
        for (int flag = 0; flag < 3; ++flag) {
            bool value = false;
            block.ReadBool(value);
            sum += value ? 1 : 0;
        }
    }
    return sum;
}

BENCH_OUT_OF_LINE void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count)
{
    std::memcpy(to, from, count);
}

void BM_StateFrameWrittenAndRead(benchmark::State& state)
{
    CNamedList sent, received;
    const std::vector<SPartState> parts = MakeParts();
    CMessageBlock writer, reader;
    // The first frame carries every name once; the frames timed refer to them by index only.
    WriteFrame(writer, parts, sent);
    reader.AppendBytes(writer.GetData(), writer.GetSize());
    const std::uint64_t expected = ReadFrame(reader, received);
    writer.Reset();
    reader.Reset();
    WriteFrame(writer, parts, sent);
    const std::uint32_t frameBytes = writer.GetSize();
    writer.Reset();

    std::vector<std::uint8_t> from(frameBytes, 0x5A), to(frameBytes);
    std::uint64_t sum = 0;
    ComparePair(
        state, kFramesPerCall,
        [&] {
            for (std::uint32_t frame = 0; frame < kFramesPerCall; ++frame) {
                WriteFrame(writer, parts, sent);
                reader.AppendBytes(writer.GetData(), writer.GetSize());
                writer.Reset();
                sum = ReadFrame(reader, received);
                reader.Reset();
                benchmark::DoNotOptimize(sum);
            }
        },
        [&] {
            for (std::uint32_t frame = 0; frame < kFramesPerCall; ++frame) {
                CopyBytes(to.data(), from.data(), from.size());
                benchmark::DoNotOptimize(to.data());
            }
        },
        "memcpy");
    if (sum != expected) state.SkipWithError("the frame read back differs from the one written");
    state.counters["frame_bytes"] = frameBytes;
}
BENCHMARK(BM_StateFrameWrittenAndRead);

}  // namespace
