#include "racing/zel/src/snd_control/DriverQueue.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"

#include <cstring>

namespace {
std::uint32_t Header(std::uint32_t type, std::uint32_t id, int words)
{
    return (type & 0xFF) | static_cast<std::uint32_t>(words) << 8 | id << 16;
}
}  // namespace

sndDriverQueue::~sndDriverQueue() { FreeTables(); }

bool sndDriverQueue::Start(int sfx, int songs, int streams)
{
    m_status[0].Reset();
    m_status[1].Reset();
    m_index = 0;
    m_read = &m_status[0];
    m_write = 0;
    Queue(sndTypeSystem, sndCmdStart);
    int level = 0;
    if (argGetInt("debugsnd", 0, &level))
        Queue(sndTypeSystem, sndCmdDebugLevel, level);
    FreeTables();
    m_sfx = memNew sndSfx[sfx];
    m_songs = memNew sndSong[songs];
    m_streams = memNew sndStream[streams];
    m_sfxCount = sfx;
    m_songCount = songs;
    m_streamCount = streams;
    Flush(true);
    m_running = m_read->Status() == 1;
    return m_running;
}

void sndDriverQueue::Stop()
{
    Queue(sndTypeSystem, sndCmdStop);
    // The back end reports the stopped code once it has shut down; a back end that never
    // started reports it at once.
    do
        Flush(true);
    while (m_read->Code() != sndDriverStatus::kCodeStopped);
    FreeTables();
    m_running = false;
}

void sndDriverQueue::FreeTables()
{
    delete[] m_sfx;
    delete[] m_songs;
    delete[] m_streams;
    m_sfx = nullptr;
    m_songs = nullptr;
    m_streams = nullptr;
    m_sfxCount = m_songCount = m_streamCount = 0;
}

bool sndDriverQueue::Reserve(int words)
{
    // One word always stays free for the closing zero.
    if (words > kMaxCommandWords || m_write + words >= kWords) {
        coreWarningf("sndDriverQueue::Queue - command of %d words does not fit (%d of %d used)", words, m_write, kWords);
        return false;
    }
    return true;
}

bool sndDriverQueue::Queue(std::uint32_t type, std::uint32_t id, std::int32_t w0, std::int32_t w1, std::int32_t w2)
{
    const std::int32_t words[3] = {w0, w1, w2};
    return Queue(type, id, words, 3);
}

bool sndDriverQueue::Queue(std::uint32_t type, std::uint32_t id, const std::int32_t* words, int count)
{
    if (count < 0 || !Reserve(count + 1))
        return false;
    std::uint32_t* out = m_buffers[m_index] + m_write;
    out[0] = Header(type, id, count + 1);
    for (int i = 0; i < count; ++i)
        out[1 + i] = static_cast<std::uint32_t>(words[i]);
    m_write += count + 1;
    return true;
}

bool sndDriverQueue::QueueText(std::uint32_t type, std::uint32_t id, const std::int32_t* words, int count, const char* text)
{
    const std::size_t length = std::strlen(text);
    if (count < 0 || length / 4 + 1 > kMaxCommandWords)
        return Reserve(kMaxCommandWords + 1);
    const int textWords = static_cast<int>(length / 4) + 1;
    const int total = 1 + count + textWords;
    if (!Reserve(total))
        return false;
    std::uint32_t* out = m_buffers[m_index] + m_write;
    out[0] = Header(type, id, total);
    for (int i = 0; i < count; ++i)
        out[1 + i] = static_cast<std::uint32_t>(words[i]);
    std::memset(out + 1 + count, 0, static_cast<std::size_t>(textWords) * 4);
    std::memcpy(out + 1 + count, text, length);
    m_write += total;
    return true;
}

void sndDriverQueue::Flush(bool wait)
{
    m_buffers[m_index][m_write++] = 0;
    milesSystem::Instance().Flush(m_buffers[m_index], m_write, m_status[m_index]);
    if (!wait)
        m_index ^= 1;
    m_read = &m_status[m_index];
    m_write = 0;
}

void sndDriverQueue::Pump()
{
    if (!m_running)
        return;
    Flush(false);
    ApplyStatus();
}

void sndDriverQueue::ApplyStatus()
{
    const sndDriverStatus& status = *m_read;
    if (status.Status() != 1) {
        if (status.Status() != sndDriverStatus::kNotRunning)
            return;
        if (status.Code() == sndDriverStatus::kCodeStopped)
            coreDisplayf("Zavuri: Driver Stopped");
        else
            coreFatalf("ZavUri : Error : Something Broke in the Sound System.\nSystemError = %d\n", status.Code());
        return;
    }
    for (int i = 0; i < m_sfxCount; ++i)
        m_sfx[i].state = m_sfx[i].state == sndSfxRequested ? sndSfxPlaying : sndSfxStopped;
    for (int k = 0; k < sndDriverStatus::kSfxVoices; ++k) {
        const std::uint16_t owner = status.SfxOwner(k);
        if (owner < sndDriverStatus::kNoOwner && owner < m_sfxCount) {
            m_sfx[owner].slot = k;
            m_sfx[owner].state = status.SfxState(k);
        }
    }
    for (int i = 0; i < m_songCount && i < sndDriverStatus::kSongs; ++i)
        m_songs[i].state = m_songs[i].state == sndSongRequested ? sndSongPlaying : status.SongState(i);
    for (int i = 0; i < m_streamCount && i < sndDriverStatus::kStreams; ++i)
        m_streams[i].state = m_streams[i].state == sndStreamRequested ? sndStreamPlaying : status.StreamState(i);
}
