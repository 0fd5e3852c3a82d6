#include "platform/audio/headless/HeadlessAudio.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/internal/AudioDriver.h"
#include "platform/win32/system/Clock.h"

#include <mutex>

namespace {

std::uint64_t NowMicroseconds()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(now.QuadPart);
}

class HeadlessAudio final : public audioDriver {
public:
    bool Open(AudioMixer& mixer) override
    {
        std::lock_guard hold(m_lock);
        m_mixer = &mixer;
        m_start = NowMicroseconds();
        return true;
    }

    void CatchUp() override
    {
        std::lock_guard hold(m_lock);
        const std::uint64_t due = (NowMicroseconds() - m_start) * AudioMixer::kRate / 1000000;
        while (m_mixed < due) {
            const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(due - m_mixed, kChunkFrames));
            const std::size_t at = m_capture.size();
            m_capture.resize(at + frames * AudioMixer::kChannels);
            m_mixer->Mix(m_capture.data() + at, frames);
            m_mixed += frames;
        }
        constexpr std::size_t kept = std::size_t(kHeadlessAudioKeptSeconds) * AudioMixer::kRate * AudioMixer::kChannels;
        // Dropping in halves keeps the cost of erasing from the front small per frame.
        if (m_capture.size() > 2 * kept)
            m_capture.erase(m_capture.begin(), m_capture.end() - kept);
    }

    std::vector<std::int16_t> Capture()
    {
        std::lock_guard hold(m_lock);
        return m_capture;
    }

    void Clear()
    {
        std::lock_guard hold(m_lock);
        m_capture.clear();
    }

private:
    static constexpr std::uint64_t kChunkFrames = 4096;

    std::mutex                m_lock;
    AudioMixer*               m_mixer = nullptr;
    std::uint64_t             m_start = 0;
    std::uint64_t             m_mixed = 0;
    std::vector<std::int16_t> m_capture;
};

HeadlessAudio& Driver()
{
    // Never destroyed, as the mixer it plays: every wait on the clock mixes what is due, and
    // the destructors of other statics still wait (a screen flipping its last frames).
    static HeadlessAudio& driver = *new HeadlessAudio;
    return driver;
}

}  // namespace

audioDriver& audioHeadlessDriver() { return Driver(); }

std::vector<std::int16_t> HeadlessAudioCapture()
{
    AudioOutput();
    return Driver().Capture();
}

void HeadlessAudioClearCapture()
{
    AudioOutput();
    Driver().Clear();
}
