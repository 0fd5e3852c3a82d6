/*
 * Records and plays back a byte stream per frame, storing only the slots that changed since the
 * frame before. Each frame is bracketed by BeginFrame and EndFrame, with the Put or Get calls
 * between them. The first bytes of a frame fill the slots and later ones go to an extra area
 * stored as it is. Recording and playback both start from zeroed slots, so the differences rebuild
 * the same values. The caller's buffer is used directly and must stay valid meanwhile.
 */
#include "racing/zel/src/core/Replay.h"

#include "racing/zel/src/core/Output.h"

#include <cstring>

namespace {

// At most one of recording and playing is active; when idle, Put calls do nothing and Get calls
// answer 0.
enum Mode { kIdle, kRecording, kPlaying };

struct ReplayState {
    Mode                mode = kIdle;
    std::uint8_t*       buffer = nullptr;
    const std::uint8_t* data = nullptr;
    std::uint32_t       capacity = 0;
    // Bytes written while recording, but the size of the data while playing.
    std::uint32_t       used = 0;
    std::uint32_t       cursor = 0;
    std::uint8_t        previous[datReplay::kSlots] = {};
    std::uint8_t        current[datReplay::kSlots] = {};
    int                 slot = 0;
    std::uint8_t        extra[datReplay::kExtraBytes] = {};
    int                 extraCount = 0;
    std::uint32_t       recorded = 0;
    std::uint32_t       played = 0;
    // Stays set until the next start.
    bool                full = false;
};

ReplayState g;

bool Emit(std::uint8_t byte)
{
    if (g.used >= g.capacity) {
        g.full = true;
        return false;
    }
    g.buffer[g.used++] = byte;
    return true;
}

int Take()
{
    // -1 marks the end of the data, distinct from every byte value.
    return g.cursor < g.used ? g.data[g.cursor++] : -1;
}

// Reads the next frame's mask and changed slots.
void ReadFrameHeader()
{
    // The mask is stored high byte first. Without a whole mask playback stops, and the slots stay
    // at the zeros BeginFrame set.
    const int high = Take(), low = Take();
    if (high < 0 || low < 0) {
        g.mode = kIdle;
        return;
    }
    const unsigned mask = unsigned(high) << 8 | unsigned(low);
    for (int i = 0; i < datReplay::kSlots; ++i) {
        // A set bit means unchanged, so no byte follows for that slot. If only slot 3 changed, bit
        // 3 is clear and one slot byte follows the mask. Two mask bytes allow at most 16 slots.
        if (!(mask & (1u << i))) {
            const int byte = Take();
            g.previous[i] = byte < 0 ? 0 : static_cast<std::uint8_t>(byte);
        }
        g.current[i] = g.previous[i];
    }
}

} // namespace

void datReplay::StartRecording(std::uint8_t* buffer, std::uint32_t capacity)
{
    g = ReplayState{};
    g.mode = kRecording;
    g.buffer = buffer;
    g.capacity = capacity;
    // The tag counts toward the capacity; if it does not fit, the full flag is set and no frame is
    // stored.
    for (const char* c = "RPY0"; *c; ++c)
        Emit(static_cast<std::uint8_t>(*c));
}

bool datReplay::StartPlaying(const std::uint8_t* buffer, std::uint32_t size)
{
    // The count of the last recording survives the reset, so EndFrame can stop after that many
    // frames. If it is zero, the end of the data stops playback.
    const std::uint32_t recorded = g.recorded;
    g = ReplayState{};
    g.recorded = recorded;
    g.data = buffer;
    g.used = size;
    // The size is tested first so that memcmp does not read past a short buffer.
    if (size < 4 || std::memcmp(buffer, "RPY0", 4) != 0)
        return false;
    g.cursor = 4;
    g.mode = kPlaying;
    return true;
}

void datReplay::Stop() { g.mode = kIdle; }
bool datReplay::IsRecording() { return g.mode == kRecording; }
bool datReplay::IsPlaying() { return g.mode == kPlaying; }

void datReplay::BeginFrame()
{
    g.slot = 0;
    g.extraCount = 0;
    // Slots not written in a recorded frame count as zero, not as their earlier value.
    std::memset(g.current, 0, sizeof g.current);
    if (g.mode == kPlaying)
        ReadFrameHeader();
}

bool datReplay::EndFrame()
{
    if (g.mode == kRecording) {
        // Once a frame has not fitted, no later frame is stored either: a smaller one would fit,
        // but played back it would stand in the place of the frame that was lost.
        if (g.full)
            return true;
        unsigned mask = 0;
        for (int i = 0; i < kSlots; ++i)
            if (g.current[i] == g.previous[i])
                mask |= 1u << i;
        // Remembered so that a frame that only partly fits can be taken back.
        const std::uint32_t start = g.used;
        bool ok = Emit(static_cast<std::uint8_t>(mask >> 8)) && Emit(static_cast<std::uint8_t>(mask));
        for (int i = 0; ok && i < kSlots; ++i)
            if (!(mask & (1u << i)))
                ok = Emit(g.current[i]);
        for (int i = 0; ok && i < g.extraCount; ++i)
            ok = Emit(g.extra[i]);
        if (!ok) {
            g.used = start;   // the frame did not fit: it is not counted
            return true;
        }
        // Done only after the whole frame is stored, since playback compares the next frame with
        // this one.
        std::memcpy(g.previous, g.current, sizeof g.previous);
        ++g.recorded;
        return true;
    }
    if (g.mode == kPlaying) {
        ++g.played;
        // False is answered only on the frame that ends playback, either at the recorded count or
        // when the data is used up.
        if ((g.recorded && g.played >= g.recorded) || g.cursor >= g.used) {
            g.mode = kIdle;
            return false;
        }
    }
    return true;
}

void datReplay::PutByte(std::uint8_t value)
{
    if (g.mode != kRecording)
        return;
    if (g.slot < kSlots) {
        g.current[g.slot++] = value;
    } else if (g.extraCount < kExtraBytes) {
        g.extra[g.extraCount++] = value;
    } else {
        coreErrorf("datReplay - more than %d bytes in one frame, dropped", kSlots + kExtraBytes);
    }
}

void datReplay::Put16(std::uint16_t value)
{
    // High byte first, as Get16 expects: Put32 of 0x3C888889 stores 3C 88 88 89.
    PutByte(static_cast<std::uint8_t>(value >> 8));
    PutByte(static_cast<std::uint8_t>(value));
}

void datReplay::Put32(std::uint32_t value)
{
    Put16(static_cast<std::uint16_t>(value >> 16));
    Put16(static_cast<std::uint16_t>(value));
}

std::uint8_t datReplay::GetByte()
{
    if (g.mode != kPlaying)
        return 0;
    if (g.slot < kSlots)
        return g.current[g.slot++];
    // Extra bytes come straight from the stream, which holds no count of them. A frame must read
    // as many as were recorded, or the next mask is read from the wrong place.
    const int byte = Take();
    return byte < 0 ? 0 : static_cast<std::uint8_t>(byte);
}

std::uint16_t datReplay::Get16()
{
    // Read in its own statement because the operands of | have no fixed order of evaluation.
    const std::uint16_t high = GetByte();
    return static_cast<std::uint16_t>(high << 8 | GetByte());
}

std::uint32_t datReplay::Get32()
{
    const std::uint32_t high = Get16();
    return high << 16 | Get16();
}

std::uint32_t datReplay::BytesUsed() { return g.used; }
std::uint32_t datReplay::FramesRecorded() { return g.recorded; }
std::uint32_t datReplay::FramesPlayed() { return g.played; }
