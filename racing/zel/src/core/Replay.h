#pragma once
// The replay stream: per-frame values recorded into a memory buffer and played back.
//
// The data begins with "RPY0". Each frame carries 16 byte slots; a frame is stored as a 16-bit
// mask (high byte first; bit i set when slot i equals the previous frame's) followed by the
// changed slots, then any bytes put beyond the 16 slots. 16-bit and 32-bit values are stored
// high byte first. Recording stops at the first frame that does not fit, so the data holds the
// frames before it without a gap; playback ends after the recorded number of frames or at the
// end of the data. The stream does not own its buffer.
// One stream per process; main thread only.

#include <cstdint>

class datReplay {
public:
    static constexpr int kSlots = 16;
    static constexpr int kExtraBytes = 240;   // bytes beyond the slots that one frame may carry

    static void StartRecording(std::uint8_t* buffer, std::uint32_t capacity);
    // False (and no playback) when the data does not begin with "RPY0".
    static bool StartPlaying(const std::uint8_t* buffer, std::uint32_t size);
    static void Stop();
    static bool IsRecording();
    static bool IsPlaying();

    static void BeginFrame();
    // False when playback has ended.
    static bool EndFrame();

    static void          PutByte(std::uint8_t value);
    static void          Put16(std::uint16_t value);
    static void          Put32(std::uint32_t value);
    static std::uint8_t  GetByte();
    static std::uint16_t Get16();
    static std::uint32_t Get32();

    static std::uint32_t BytesUsed();
    static std::uint32_t FramesRecorded();
    static std::uint32_t FramesPlayed();
};
