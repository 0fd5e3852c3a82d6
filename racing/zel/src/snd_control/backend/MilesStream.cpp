/*
 * Plays one MP3 file through a Miles stream and tracks it with a small state machine. Start works
 * only from idle, pause and resume swap between matching playing and paused states, and closing
 * returns to idle. Update must be called regularly, since polling Miles there is how a finished
 * stream gets closed. The volume outlives each stream.
 */
#include "racing/zel/src/snd_control/backend/MilesStream.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/snd_control/DriverCommands.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {
constexpr std::size_t kMaxPath = 1023;

bool HasMp3Extension(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    // The dot must stand four characters from the end: "a.mp3" has size 5 and its dot at 1,
    // leaving 4.
    if (dot == std::string::npos || path.size() - dot != 4)
        return false;
    const char* mp3 = ".mp3";
    for (std::size_t i = 0; i < 4; ++i)
        if (std::tolower(static_cast<unsigned char>(path[dot + i])) != mp3[i])
            return false;
    return true;
}
}  // namespace

void milesStream::Start(HDIGDRIVER driver, int mode, const char* path)
{
    if (m_state != sndStreamIdle) {
        coreErrorf("Stream already playing!");
        return;
    }
    m_handle = 0;
    std::string name(path, std::min(std::char_traits<char>::length(path), kMaxPath));
    std::replace(name.begin(), name.end(), '/', '\\');
    if (!HasMp3Extension(name))
        return;
    m_handle = AIL_open_stream(driver, name.c_str(), 0);
    if (!m_handle)
        return;
    AIL_start_stream(m_handle);
    // A volume set while no stream was open is only stored, so the new handle receives it here.
    ApplyVolume();
    m_state = mode == sndStreamLooping ? sndStreamLooping : sndStreamPlaying;
}

void milesStream::Close()
{
    if (m_handle)
        AIL_close_stream(m_handle);
    m_handle = 0;
    m_state = sndStreamIdle;
}

void milesStream::Pause()
{
    if (!m_handle || (m_state != sndStreamPlaying && m_state != sndStreamLooping))
        return;
    m_state = m_state == sndStreamPlaying ? sndStreamPaused : sndStreamPausedLoop;
    AIL_pause_stream(m_handle, 1);
}

void milesStream::Resume()
{
    if (!m_handle || (m_state != sndStreamPaused && m_state != sndStreamPausedLoop))
        return;
    m_state = m_state == sndStreamPaused ? sndStreamPlaying : sndStreamLooping;
    AIL_pause_stream(m_handle, 0);
}

void milesStream::SetVolume(std::int32_t volume)
{
    m_volume = volume;
    ApplyVolume();
}

void milesStream::ApplyVolume()
{
    // Volume 0 gives 5000 x 0.0002 = 1.0, and -5000 gives silence.
    if (m_handle)
        AIL_set_stream_volume_pan(m_handle, static_cast<float>(m_volume + 5000) * 0.0002f, 0.5f);
}

void milesStream::Update()
{
    // Paused streams are skipped, so a status other than playing cannot close them.
    if (!m_handle || (m_state != sndStreamPlaying && m_state != sndStreamLooping))
        return;
    const std::uint32_t status = AIL_stream_status(m_handle);
    if (status != SMP_PLAYING && status != SMP_PLAYINGBUTRELEASED)
        Close();
}
