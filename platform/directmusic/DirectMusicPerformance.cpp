// The DirectMusic stand-in's segments, plays, audio paths and performance over the mixer.

#include "platform/directmusic/internal/Objects.h"

#include "platform/audio/AudioOutput.h"
#include "platform/win32/system/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- segments -------------------------------------------------------------------------------

HRESULT DmSegment::Download(IUnknown* performance)
{
    // A null performance fails here too, as dynamic_cast of null yields null. The performance is
    // only checked for its type; the decoded sound is stored in the segment, so one download
    // serves any performance.
    if (!dynamic_cast<DmPerformance*>(performance))
        return E_INVALIDARG;
    {
        std::lock_guard hold(DirectMusicLock());
        if (m_pcm)
            return S_OK;
    }
    // The slow part, outside the lock: the file is not changed after loading.
    auto pcm = std::make_shared<std::vector<std::uint8_t>>();
    AudioPcmFormat format;
    std::string error;
    if (!m_file.Decode(*pcm, format, error))
        return DMUS_E_UNSUPPORTED_STREAM;
    // Two threads may both have got past the first check and decoded. The first to arrive here
    // stores its result and the other's copy is dropped, so m_pcm and m_format never change once
    // set.
    std::lock_guard hold(DirectMusicLock());
    if (!m_pcm) {
        m_pcm = std::move(pcm);
        m_format = format;
    }
    return S_OK;
}

// The caller must hold the lock. The result is 0 until the segment is downloaded. Ten seconds at
// tempo 120 give 10 * 120 / 60 * 768 = 15360 ticks.
MUSIC_TIME DmSegment::LengthLocked() const
{
    if (!m_pcm)
        return 0;
    const double seconds = static_cast<double>(m_pcm->size() / m_format.FrameBytes()) / m_format.rate;
    // The cap of 2.0e9 keeps the value within a 32-bit MUSIC_TIME, where an oversized double could
    // not be converted validly.
    return static_cast<MUSIC_TIME>(std::min(seconds * m_file.tempo / 60.0 * DMUS_PPQ, 2.0e9));
}

HRESULT DmSegment::GetLength(MUSIC_TIME* length)
{
    if (!length)
        return E_POINTER;
    std::lock_guard hold(DirectMusicLock());
    if (!m_pcm)
        return DMUS_E_NOT_DOWNLOADED;
    *length = LengthLocked();
    return S_OK;
}

HRESULT DmSegment::SetStartPoint(MUSIC_TIME start)
{
    std::lock_guard hold(DirectMusicLock());
    // Zero is accepted even before the download. Any other start needs decoded sound, because the
    // length is 0 until then, and a start equal to the length is refused.
    if (start < 0 || (start > 0 && start >= LengthLocked()))
        return E_INVALIDARG;
    m_start = start;
    return S_OK;
}

HRESULT DmSegment::GetStartPoint(MUSIC_TIME* start)
{
    if (!start)
        return E_POINTER;
    std::lock_guard hold(DirectMusicLock());
    *start = m_start;
    return S_OK;
}

// Turns the start point back into a byte offset, the reverse of LengthLocked. With tempo 120, 1536
// ticks are 1 second; at 44100 Hz with 4-byte frames that is byte 176400. The frame number is
// truncated before the multiplication, so the offset falls on a frame boundary.
std::size_t DmSegment::StartByte() const
{
    const double seconds = static_cast<double>(m_start) * 60.0 / (m_file.tempo * DMUS_PPQ);
    return static_cast<std::size_t>(seconds * m_format.rate) * m_format.FrameBytes();
}

// ---- plays and audio paths ------------------------------------------------------------------

DmSegmentState::DmSegmentState(DmSegment* segment, DmAudioPath* path, AudioVoiceId voice)
    : m_segment(segment), m_path(path), m_voice(voice)
{
    // A play holds its segment and its path, so both outlive it even if the program releases them
    // while it sounds. A null path means full volume.
    m_segment->AddRef();
    if (m_path)
        m_path->AddRef();
}

DmSegmentState::~DmSegmentState()
{
    // The voice goes before the references, so the segment is still held while the mixer drops the
    // voice.
    if (AudioMixer* mixer = AudioOutput())
        mixer->DestroyVoice(m_voice);
    m_segment->Release();
    if (m_path)
        m_path->Release();
}

// The back pointer is not counted; CloseDown detaches the paths, and the methods here check it for
// null before use.
DmAudioPath::DmAudioPath(DmPerformance* performance) : m_performance(performance) {}

DmAudioPath::~DmAudioPath()
{
    // The performance lists its paths by plain pointer, so a dying path has to take itself off
    // that list under the lock.
    std::lock_guard hold(DirectMusicLock());
    if (m_performance)
        m_performance->Forget(this);
}

HRESULT DmAudioPath::SetVolume(long volume, DWORD)
{
    std::lock_guard hold(DirectMusicLock());
    // The new volume is stored before ApplyVolume, which reads it back from the path. Without a
    // performance it is just kept.
    m_volume = std::clamp(volume, DMUS_VOLUME_MIN, 0L);
    if (m_performance)
        m_performance->ApplyVolume(this);
    return S_OK;
}

// ---- the performance ------------------------------------------------------------------------

DmPerformance::~DmPerformance() { CloseDown(); }

HRESULT DmPerformance::InitAudio(void**, void**, HWND, DWORD, DWORD, DWORD, void*)
{
    if (!AudioOutput())
        return E_FAIL;
    std::lock_guard hold(DirectMusicLock());
    m_initialised = true;
    // GetTime counts from this moment, so a second InitAudio restarts the clock.
    m_startTicks = GetTickCount();
    return S_OK;
}

HRESULT DmPerformance::CreateStandardAudioPath(DWORD, DWORD, BOOL, IDirectMusicAudioPath** path)
{
    if (!path)
        return E_POINTER;
    std::lock_guard hold(DirectMusicLock());
    *path = nullptr;
    if (!m_initialised)
        return DMUS_E_NOT_INIT;
    auto* created = new DmAudioPath(this);
    // The list takes no reference: the caller owns the only one, and the path's destructor removes
    // the entry through Forget.
    m_paths.push_back(created);
    *path = created;
    return S_OK;
}

HRESULT DmPerformance::PlaySegmentEx(IUnknown* source, const char*, IUnknown*, DWORD, std::int64_t,
                                     IDirectMusicSegmentState** state, IUnknown*, IUnknown* audioPath)
{
    auto* segment = dynamic_cast<DmSegment*>(source);
    auto* path = audioPath ? dynamic_cast<DmAudioPath*>(audioPath) : nullptr;
    AudioMixer* mixer = AudioOutput();
    std::lock_guard hold(DirectMusicLock());
    if (state)
        *state = nullptr;
    if (!m_initialised || !mixer)
        return DMUS_E_NOT_INIT;
    if (!segment || (audioPath && !path))
        return E_INVALIDARG;
    if (!segment->IsDownloaded())
        return DMUS_E_NOT_DOWNLOADED;
    // Plays that ended on their own go now, so the list stays as long as what sounds.
    std::erase_if(m_plays, [&](DmSegmentState* play) {
        if (mixer->IsPlaying(play->Voice()))
            return false;
        // This gives up the list's reference. Releasing inside the predicate works because
        // erase_if calls it once for each element.
        play->Release();
        return true;
    });
    const AudioVoiceId voice = mixer->CreateVoice(segment->Pcm(), segment->Format());
    if (!voice)
        return E_FAIL;
    auto* play = new DmSegmentState(segment, path, voice);
    // Position, volume and rate are set before Play, so the voice does not start at the wrong
    // place, loudness or speed.
    mixer->SetPosition(voice, segment->StartByte());
    mixer->SetVolume(voice, path ? path->Volume() : 0);
    ApplyRate(*play);
    mixer->Play(voice, segment->Loops());
    // The list takes over the reference from creation; a caller that asked for the state gets one
    // of its own, so the play can end while the caller still holds it.
    m_plays.push_back(play);
    if (state) {
        play->AddRef();
        *state = play;
    }
    return S_OK;
}

// The caller must hold the lock. Two nulls match every play; otherwise a play matches if it is the
// given one or belongs to the given segment.
void DmPerformance::StopMatching(const DmSegment* segment, const DmSegmentState* state)
{
    AudioMixer* mixer = AudioOutput();
    std::erase_if(m_plays, [&](DmSegmentState* play) {
        const bool matches = (!segment && !state) || play == state || (segment && play->Segment() == segment);
        if (!matches)
            return false;
        // The voice is stopped explicitly because Release destroys it only with the last
        // reference, and the program may still hold the state.
        if (mixer)
            mixer->Stop(play->Voice());
        play->Release();
        return true;
    });
}

HRESULT DmPerformance::Stop(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state, MUSIC_TIME, DWORD)
{
    std::lock_guard hold(DirectMusicLock());
    StopMatching(dynamic_cast<DmSegment*>(segment), dynamic_cast<DmSegmentState*>(state));
    return S_OK;
}

HRESULT DmPerformance::StopEx(IUnknown* object, std::int64_t, DWORD)
{
    std::lock_guard hold(DirectMusicLock());
    auto* segment = dynamic_cast<DmSegment*>(object);
    auto* state = dynamic_cast<DmSegmentState*>(object);
    // A foreign object leaves both casts null, which StopMatching would take as a request to stop
    // everything, so it is refused here.
    if (object && !segment && !state)
        return E_INVALIDARG;
    StopMatching(segment, state);
    return S_OK;
}

HRESULT DmPerformance::IsPlaying(IDirectMusicSegment8* segment, IDirectMusicSegmentState* state)
{
    auto* wantedSegment = dynamic_cast<DmSegment*>(segment);
    auto* wantedState = dynamic_cast<DmSegmentState*>(state);
    if (!wantedSegment && !wantedState)
        return E_POINTER;
    AudioMixer* mixer = AudioOutput();
    std::lock_guard hold(DirectMusicLock());
    // Being listed is not enough: a play that ended on its own stays in m_plays until the next
    // PlaySegmentEx or a stop, so the mixer is asked as well.
    for (const DmSegmentState* play : m_plays)
        if ((play == wantedState || (wantedSegment && play->Segment() == wantedSegment)) && mixer &&
            mixer->IsPlaying(play->Voice()))
            return S_OK;
    return S_FALSE;
}

HRESULT DmPerformance::GetTime(REFERENCE_TIME* reference, MUSIC_TIME* music)
{
    std::lock_guard hold(DirectMusicLock());
    if (!m_initialised)
        return DMUS_E_NOT_INIT;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms.
    const DWORD elapsed = GetTickCount() - m_startTicks;
    if (reference)
        *reference = static_cast<REFERENCE_TIME>(elapsed) * 10000;
    // One second at master tempo 1 is 1000 * 120 / 60000 * 768 = 1536 ticks.
    if (music)
        *music = static_cast<MUSIC_TIME>(static_cast<double>(elapsed) * 120.0 / 60000.0 * DMUS_PPQ * m_masterTempo);
    return S_OK;
}

HRESULT DmPerformance::SetGlobalParam(const GUID& type, void* data, DWORD size)
{
    if (!(type == GUID_PerfMasterTempo) || !data || size != sizeof(float))
        return E_INVALIDARG;
    float tempo = 1;
    std::memcpy(&tempo, data, sizeof tempo);
    // The finiteness test catches NaN, which would slip through both range comparisons because
    // they are false for it.
    if (!std::isfinite(tempo) || tempo < 0.01f || tempo > 100.0f)
        return E_INVALIDARG;
    std::lock_guard hold(DirectMusicLock());
    m_masterTempo = tempo;
    // Plays already sounding change speed at once; later ones pick up the factor in PlaySegmentEx.
    for (const DmSegmentState* play : m_plays)
        ApplyRate(*play);
    return S_OK;
}

// The rate is worked out from the segment's own rate, not the voice's current one, so repeated
// changes do not accumulate: 44100 Hz at factor 1.5 gives 66150.
void DmPerformance::ApplyRate(const DmSegmentState& play) const
{
    if (AudioMixer* mixer = AudioOutput())
        mixer->SetRate(play.Voice(), static_cast<int>(static_cast<float>(play.Segment()->Format().rate) * m_masterTempo));
}

HRESULT DmPerformance::CloseDown()
{
    std::lock_guard hold(DirectMusicLock());
    // Plays go first: releasing one may destroy its path, which then calls Forget and alters
    // m_paths. That must not happen during the loop below.
    StopMatching(nullptr, nullptr);
    for (DmAudioPath* path : m_paths)
        path->Detach();
    m_paths.clear();
    m_initialised = false;
    return S_OK;
}

void DmPerformance::ApplyVolume(const DmAudioPath* path)
{
    AudioMixer* mixer = AudioOutput();
    for (const DmSegmentState* play : m_plays)
        if (play->Path() == path && mixer)
            mixer->SetVolume(play->Voice(), path->Volume());
}

// Called by ~DmAudioPath with the lock held; a path that is not listed changes nothing.
void DmPerformance::Forget(const DmAudioPath* path) { std::erase(m_paths, path); }
