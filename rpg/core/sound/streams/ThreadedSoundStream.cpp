/*
 * Plays one sound through a looping DirectSound ring buffer. Start opens the source, creates and
 * fills the ring, arms the timer when threaded, and sets the buffer playing; from then on
 * SStreamState::Refill, called by the timer or by Update, keeps the ring supplied. Both threads
 * share the SStreamState, so code here that replaces the sources or the buffer first takes a
 * CExclusiveRefill. Ending a sound is a request: the ending flag is raised, and Update is repeated
 * until a refill has cleared playing.
 */
#include "rpg/core/sound/streams/ThreadedSoundStream.h"

#include "platform/mmtimer/MmTimer.h"
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/devices/DirectSoundSystem.h"
#include "rpg/core/sound/streams/StreamState.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kDescriptionBytes = 36;
// DirectSound grants only the controls asked for at creation: without these flags, setting the
// volume or pan of the ring would fail.
constexpr DWORD kRingCaps = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
// The timer thread reads the file while the main thread may read its archive: a member gets a
// file stream of its own.
constexpr UINT kStreamOpenFlags = kOpenOwnStream | kOpenArchiveFile;
constexpr UINT kRefillPeriod = 50;       // milliseconds
constexpr UINT kRefillResolution = 5;    // milliseconds

// The user value is the address Start hands to timeSetEvent, so the state has to outlive the
// timer.
void RefillOnTimer(UINT /*timerId*/, UINT /*message*/, DWORD_PTR state, DWORD_PTR, DWORD_PTR)
{
    reinterpret_cast<SStreamState*>(state)->Refill();
}

bool SameFormat(const WAVEFORMATEX& a, const WAVEFORMATEX& b)
{
    return a.nAvgBytesPerSec == b.nAvgBytesPerSec && a.nChannels == b.nChannels
        && a.wBitsPerSample == b.wBitsPerSample && a.nSamplesPerSec == b.nSamplesPerSec;
}

} // namespace

// The option is read once per object: a later change reaches only streams constructed after it.
CThreadedSoundStream::CThreadedSoundStream()
    : m_pState(GetDirectSound() ? std::make_unique<SStreamState>() : nullptr),
      m_bThreaded(IniGetInt(ConfigFileName, ConfigSection, "Use Threaded Stream", 1) != 0)
{
}

CThreadedSoundStream::~CThreadedSoundStream()
{
    if (!m_pState) return;
    Stop();
    // Stop returns at once for a sound that has already ended by itself, and its timer may still
    // be running then.
    KillTimer();
    // A callback that began before the timer was killed may still be inside Refill, so the buffer
    // and sources go only under the hold. The hold is a local and ends before m_pState is
    // destroyed.
    CExclusiveRefill hold(*m_pState);
    m_pState->ReleaseBuffer();
    m_pState->blend.reset();
    m_pState->source.reset();
}

// The raised flag lets the next Update clear away a source that a failed Start left behind, as
// happens when CreateRing fails.
bool CThreadedSoundStream::Refuse()
{
    m_pState->ending = true;
    return false;
}

bool CThreadedSoundStream::Start(const char* path, DWORD startOffset, bool loop)
{
    // A null or empty path is turned down before anything is touched, so a sound already playing
    // carries on.
    if (!m_pState || !path || !*path) return false;
    SStreamState& state = *m_pState;
    if (state.playing) {
        state.ending = true;
        while (state.playing) Update();
    }
    state.ending = false;
    if (!GetDirectSound()) return Refuse();

    // Opening reads the file's header: done before the refill is held off.
    std::unique_ptr<CSoundSource> source(CSoundSource::Open(path, kStreamOpenFlags));
    {
        // The timer of a sound that ended by itself may still fire, so the new source and its
        // counters are put in place together under the hold.
        CExclusiveRefill hold(state);
        state.blend.reset();
        state.source = std::move(source);
        if (!state.source) return Refuse();
        state.total = state.source->GetOutputSize();
        // The test keeps the unsigned subtraction from wrapping: of 40000 bytes, offset 10000
        // leaves 30000, and offset 40000 or more leaves 0.
        state.remaining = startOffset < state.total ? state.total - startOffset : 0;
        state.loop = loop;
        state.dataEnded = false;
        state.tail = 0;
        state.lastPlayCursor = 0;
        if (!CreateRing()) return Refuse();
        if (!FillRing(startOffset)) {
            state.source.reset();
            return Refuse();
        }
    }

    // A timer left from the previous sound is kept, since it already points at this same state.
    if (m_bThreaded && state.timerId == 0) {
        state.timerId = timeSetEvent(kRefillPeriod, kRefillResolution, RefillOnTimer,
                                     reinterpret_cast<DWORD_PTR>(&state), TIME_PERIODIC | TIME_CALLBACK_FUNCTION);
        if (state.timerId == 0) ExitProcess(static_cast<UINT>(-1));
    }
    // The ring is newly created, so a volume set before Start has to be handed to it now.
    state.ApplyVolume();
    state.buffer->Play(0, 0, DSBPLAY_LOOPING);
    state.playing = true;
    return true;
}

// Needs state.source in place, as the ring takes its format from it. That format is also what
// StartBlend compares against.
bool CThreadedSoundStream::CreateRing()
{
    SStreamState& state = *m_pState;
    state.ReleaseBuffer();
    state.source->GetFormat(state.format);
    const DSBUFFERDESC description{kDescriptionBytes, kRingCaps, SStreamState::kRingBytes, 0, &state.format, {}};
    if (GetDirectSound()->CreateSoundBuffer(&description, &state.buffer, nullptr) == DS_OK) return true;
    state.buffer = nullptr;
    return false;
}

bool CThreadedSoundStream::FillRing(DWORD startOffset)
{
    SStreamState& state = *m_pState;
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (state.buffer->Lock(0, SStreamState::kRingBytes, &first, &firstBytes, &second, &secondBytes, DSBLOCK_ENTIREBUFFER)
        != DS_OK)
        return false;
    int read = 0;
    // A newly opened source already stands at its beginning, so offset 0 needs no seek. When the
    // seek fails, read stays 0 and the whole ring becomes silence.
    if (state.remaining > 0 && (startOffset == 0 || state.source->Seek(static_cast<int>(startOffset))))
        read = state.source->Read(first, static_cast<int>(std::min<long long>(firstBytes, state.remaining)));
    state.remaining -= read;
    DWORD written = static_cast<DWORD>(read);
    // With a 100000-byte ring and 30000 bytes remaining, read is 30000, tail becomes 30000, the
    // other 70000 bytes are silence and written counts the full ring.
    if (state.remaining <= 0 || read == 0) {
        state.dataEnded = true;
        state.tail = read;
        std::memset(static_cast<std::uint8_t*>(first) + read, state.SilenceByte(), firstBytes - read);
        written = firstBytes;
    }
    state.buffer->Unlock(first, written, second, 0);
    // A completely filled ring wraps to offset 0; a shorter read leaves the offset just behind its
    // last byte.
    state.writeOffset = written % SStreamState::kRingBytes;
    return true;
}

void CThreadedSoundStream::Update()
{
    if (!m_pState) return;
    SStreamState& state = *m_pState;
    if (!m_bThreaded) state.Refill();
    // While playing is set the source must stay in place: without it a threaded Update returns
    // here, and the loops in Start and Stop would depend on the timer's refill alone.
    if (!state.ending || !state.source) return;
    // Stop the buffer here rather than wait for the timer; a refill running on the timer's
    // thread meanwhile has either stopped it already or leaves the stop to the one after the
    // timer is gone.
    state.Refill();
    KillTimer();
    CExclusiveRefill hold(state);
    state.RefillHeld();
    state.source.reset();
    state.blend.reset();
}

void CThreadedSoundStream::KillTimer()
{
    // Id 0 means no timer, so repeated calls do nothing, and Start sees from it that a new one is
    // needed.
    if (m_pState->timerId != 0) timeKillEvent(m_pState->timerId);
    m_pState->timerId = 0;
}

void CThreadedSoundStream::Stop()
{
    if (!m_pState || !m_pState->playing) return;
    m_pState->ending = true;
    while (m_pState->playing) Update();
}

bool CThreadedSoundStream::StartBlend(const char* path, float factor, bool freeRunning)
{
    if (!m_pState || !path || !*path) return false;
    SStreamState& state = *m_pState;
    std::unique_ptr<CSoundSource> blend(CSoundSource::Open(path, kStreamOpenFlags));
    if (!blend) return false;
    WAVEFORMATEX format{};
    blend->GetFormat(format);
    // The file was opened before this point, so slow reading does not hold off the refill. On
    // refusal the hold, declared last, is released before the rejected source is destroyed.
    CExclusiveRefill hold(state);
    if (!state.source || !SameFormat(format, state.format)) return false;
    state.blend = std::move(blend);
    state.blendFactor = factor;
    state.blendFreeRunning = freeRunning;
    // The new source stands at its own beginning, so an alignment made for the previous one no
    // longer counts.
    state.blendAligned = false;
    return true;
}

// StartBlend overwrites the factor, so a value set before it is lost.
bool CThreadedSoundStream::SetBlendFactor(float factor)
{
    if (!m_pState) return false;
    m_pState->blendFactor = factor;
    return true;
}

bool CThreadedSoundStream::SwapToBlend()
{
    if (!m_pState) return false;
    SStreamState& state = *m_pState;
    CExclusiveRefill hold(state);
    if (!state.blend) return false;
    // The move destroys the old source, which a refill could otherwise still be reading, and
    // leaves no blend behind: a second call answers false.
    state.source = std::move(state.blend);
    state.source->GetFormat(state.format);
    return true;
}

void CThreadedSoundStream::SetVolume(LONG volume)
{
    if (!m_pState || m_pState->volume == volume) return;
    m_pState->volume = volume;
    m_pState->ApplyVolume();
}

LONG CThreadedSoundStream::GetVolume() const { return m_pState ? m_pState->volume : 0; }

void CThreadedSoundStream::SetPan(LONG pan)
{
    if (!m_pState) return;
    m_pState->pan = pan;
    if (m_pState->buffer) m_pState->buffer->SetPan(pan);
}

bool CThreadedSoundStream::IsPlaying() const { return m_pState && m_pState->playing; }

float CThreadedSoundStream::GetDuration()
{
    // One exchange tries to take the busy flag without waiting. Once taken it must be given back
    // through ReleaseBusy on the way out.
    if (!m_pState || m_pState->busy.exchange(true)) return 0.0f;
    const float seconds = m_pState->source ? m_pState->source->GetDuration() : 0.0f;
    m_pState->ReleaseBusy();
    return seconds;
}
