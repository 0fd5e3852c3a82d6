/*
 * Records a race into one buffer and replays it, relying on equal random seeds and equal inputs to
 * give an equal run. Recording draws a seed and restarts the generator from it, and playback
 * restarts from the same seed over the bytes that were used. CheckDivergence opens each stream
 * frame and has to run at the same points in both runs, because the positions it writes are read
 * back from the same places in the stream.
 */
#include "racing/vlgame/replay/Replay.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/replay/ReplayManager.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies the bits without converting the value, so a position read back from the stream is exactly
// the one written. For example, 1.0f travels as 0x3F800000.
std::uint32_t Bits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Leaves out untouched and returns false while the local player has no car.
bool CarPosition(Vector3& out)
{
    const vlRaceConfig& race = VLCONFIG.mLoadedRaceConfig;
    const vlPlayer* car = vlGetPlayer(race.LocalPlayer());
    if (!car || !car->GetCar())
        return false;
    out = car->GetMatrix().d;
    return true;
}

} // namespace

// The subtraction is signed, so little free memory gives a negative value that the clamp raises to
// the minimum. 400000 free bytes give 268928, 1000000 give the maximum of 524288, and 100000 give
// 1024, in which case the reserve is no longer kept.
std::uint32_t vlReplay::Budget(std::int64_t freeBytes, bool small)
{
    if (small)
        return static_cast<std::uint32_t>(kSmallBudget);
    const std::int64_t budget = std::clamp(freeBytes - kKeepFree, kMinBudget, kMaxBudget);
    return static_cast<std::uint32_t>(budget);
}

vlReplay::vlReplay()
{
    const bool small = argIsSet("noreplay") || VLCONFIG.mLoadedRaceConfig.mNetworkRace;
    m_size = Budget(vlConfig::GetHeapFreeBytes(), small);
    if (!small && m_size < kWarnBelow)
        coreWarningf("Only allocated %0.3f K for replay buffers", double(m_size) / 1024.0);
    corePrintf("replay using %d bytes\n", static_cast<int>(m_size));
    m_buffer = new ("vlReplay", 1) std::uint8_t[m_size];
    vlReplayManager::ClearPauseModes();
}

vlReplay::~vlReplay()
{
    // The recorder works directly in m_buffer, so it has to stop before the memory is freed.
    if (datReplay::IsRecording() || datReplay::IsPlaying())
        datReplay::Stop();
    delete[] m_buffer;
}

void vlReplay::StartRecord()
{
    coreDisplayf("vlReplay::StartRecord()...");
    datReplay::StartRecording(m_buffer, m_size);
    m_used = 0;
    m_seed = coreRand();
    coreSrand(static_cast<std::uint32_t>(m_seed));
    m_divergenceCounter = 0;
}

void vlReplay::StartPlayback()
{
    // After StopRecording the recorder is no longer recording, and m_used keeps the size saved
    // there. Otherwise the size is taken now, before the stream is stopped.
    if (datReplay::IsRecording())
        m_used = datReplay::BytesUsed();
    datReplay::Stop();
    coreSrand(static_cast<std::uint32_t>(m_seed));
    // The replay's directors draw from a stream of their own, so the replayed game's draws stay
    // those of the race; seeding it here films the same replay the same way every time.
    vlMovieDirector::Random().Seed(static_cast<std::uint32_t>(m_seed));
    corePrintf("vlReplay::StartPlayback %p %d\n", static_cast<void*>(m_buffer), static_cast<int>(m_used));
    m_divergenceCounter = 0;
    datReplay::StartPlaying(m_buffer, m_used);
    m_showHelp = true;
    vlReplayManager::ClearPauseModes();
}

void vlReplay::StopRecording()
{
    if (datReplay::IsRecording())
        m_used = datReplay::BytesUsed();
    datReplay::Stop();
}

void vlReplay::Close() { datReplay::Stop(); }

bool vlReplay::CheckDivergence()
{
    if (VLCONFIG.mLoadedRaceConfig.mNumPlayers <= 0)
        return true;
    datReplay::BeginFrame();
    // The 30th call brings the counter to kCheckFrames and does the check. Both runs start the
    // counter at 0, so they check on the same frames.
    if (++m_divergenceCounter < kCheckFrames)
        return true;
    m_divergenceCounter = 0;
    Vector3 now;
    if (!CarPosition(now))
        return true;
    if (datReplay::IsPlaying()) {
        const float x = FromBits(datReplay::Get32());
        const float y = FromBits(datReplay::Get32());
        const float z = FromBits(datReplay::Get32());
        // The comparison has no tolerance: an equal run gives equal bits, and even a tiny
        // difference means that the runs have parted.
        if (x != now.x || y != now.y || z != now.z) {
            coreWarningf("Replay diverged!  Was (%f, %f, %f), but is instead (%f, %f, %f)!\n", double(x), double(y),
                         double(z), double(now.x), double(now.y), double(now.z));
            return false;
        }
    } else if (datReplay::IsRecording()) {
        datReplay::Put32(Bits(now.x));
        datReplay::Put32(Bits(now.y));
        datReplay::Put32(Bits(now.z));
    }
    return true;
}
