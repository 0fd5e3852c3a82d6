#pragma once
// vlReplay: a race's inputs recorded into a memory buffer and played back from the same start
// with the same random seed. Every 30 frames the first player's car position is written into
// the stream while recording and compared exactly while playing back, so a re-run that drifts
// from the recorded race is caught. The buffer takes the heap's free memory up to 512 KiB while
// keeping 128 KiB free. The stream is the engine's input recorder (one per process).
// Main thread only.

#include "racing/zel/src/dat/Base.h"

#include <cstdint>

class vlReplay : public datBase {
public:
    static constexpr std::int64_t kKeepFree = 131072;
    static constexpr std::int64_t kMinBudget = 1024;
    static constexpr std::int64_t kMaxBudget = 524288;
    static constexpr std::int64_t kSmallBudget = 128;   // network races and "noreplay"
    static constexpr std::int64_t kWarnBelow = 262144;
    static constexpr int          kCheckFrames = 30;

    // The buffer's size for that many free heap bytes.
    static std::uint32_t Budget(std::int64_t freeBytes, bool small);

    vlReplay();
    ~vlReplay() override;
    vlReplay(const vlReplay&) = delete;
    vlReplay& operator=(const vlReplay&) = delete;

    void StartRecord();
    void StartPlayback();
    void StopRecording();
    // False when the car is not where the recording had it.
    bool CheckDivergence();
    void Close();

    bool          ShowsHelp() const { return m_showHelp; }
    void          ToggleHelp() { m_showHelp = !m_showHelp; }
    int           Seed() const { return m_seed; }
    std::uint32_t BufferSize() const { return m_size; }
    std::uint32_t Used() const { return m_used; }

private:
    bool          m_showHelp = true;
    std::int32_t  m_seed = 0;
    std::int32_t  m_spare = 0;
    std::int32_t  m_divergenceCounter = 0;
    std::uint8_t* m_buffer = nullptr;  // owned
    std::uint32_t m_size = 0;
    std::uint32_t m_used = 0;
};
