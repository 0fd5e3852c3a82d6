/*
 * Turns calls on a voice into driver commands that carry the id or index of the voice's record.
 * Effects queue their commands directly, streams go through their record's own methods, and songs
 * first pass through a loading phase that the pool steps once per frame. What a voice is doing is
 * read back from its record, which the back end's reports and some methods here both change. A
 * voice comes from the static Get...Ref methods and goes back with Release, which for a busy
 * stream or a song finishes in a later frame.
 */
#include "racing/zel/src/snd_control/voices/Voice.h"

#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/DriverQueue.h"
#include "racing/zel/src/snd_control/SoundSystem.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/voices/VoicePool.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
// Needs a live pool, as the instance is not checked for null. Voices are created and deleted by
// the pool, so their methods can rely on it.
sndDriverQueue& Queue() { return sndVoicePool::GetInstance()->Queue(); }
// Decides only whether an empty pool deserves a message: with sound off there are no voices, and
// getting none is normal.
bool Enabled()
{
    const sndSystem* system = sndSystem::GetInstance();
    return system && system->IsEnabled();
}
// A ratio that is not a positive number (a sound file's "Frequency 0") has no pitch and plays
// unshifted; others are held to the driver's range.
std::int32_t Cents(float ratio)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends up unshifted.
    if (!(ratio > 0.0f))
        return 0;
    // 1200 cents make an octave: a ratio of 2 gives 1200, 0.5 gives -1200. Saturating before the
    // clamp keeps the conversion to int defined for huge values.
    return std::clamp(coreSaturateToInt(std::log2(ratio) * 1200.0f), -sndMaxPitchCents, sndMaxPitchCents);
}
}  // namespace

// The base answers what no kind should ask of it.
void sndVoice::PlayFile(const char*, float, float, float, bool) {}
// Every kind overrides Play, Stop, Release and IsPlaying, so these messages show a call that
// reached the base. PlayFile stays silent because effects and songs inherit it.
void sndVoice::Play(sndSound*, float, float, float, bool) { coreErrorf("virtual sndVoice::Play used"); }
void sndVoice::Stop() { coreErrorf("virtual sndVoice::Stop used"); }
void sndVoice::Release() { coreErrorf("virtual sndVoice::Release used"); }
bool sndVoice::IsPlaying() const
{
    coreErrorf("virtual sndVoice::IsPlaying used");
    return false;
}

// Sound effects.

sndVoiceSfx* sndVoiceSfx::GetSfxRef()
{
    sndVoicePool* pool = sndVoicePool::GetInstance();
    sndVoice* voice = pool ? pool->Take(kSfx) : nullptr;
    if (!voice && Enabled())
        coreWarningf("sndVoiceSfx::GetSfxRef out of free sounds");
    return static_cast<sndVoiceSfx*>(voice);
}

void sndVoiceSfx::Play(sndSound* sound, float level, float pan, float frequency, bool positional)
{
    const auto* sample = static_cast<const sndSoundSample*>(sound);
    // Tested before the bank's state is looked up, so -1 is not used as a slot there.
    if (sample->Slot() == -1) {
        coreErrorf("sndVoiceSfx::Play - delayed bank loading not supported for sfx (%s)", sample->GetName());
        return;
    }
    // Level 0 gives 1, 0.5 gives 1 + 63 = 64 and 1 gives 127. Pan is centred on 64: -1 gives 1 and
    // 1 gives 127.
    const std::int32_t volume = 1 + coreSaturateToInt(126.0f * std::clamp(level, -1.0f, 1.0f));
    const std::int32_t panByte = 64 + coreSaturateToInt(63.0f * std::clamp(pan, -1.0f, 1.0f));
    if (Queue().Status().BankState(sample->Slot()) != sndBankLoaded) {
        coreErrorf("sndSfx: Bank[%d] Not loaded", sample->Slot());
        return;
    }
    // Queued only after both checks, so a refused play leaves whatever the voice is playing alone.
    Queue().Queue(sndTypeSfx, sndCmdSfxStop, m_record->voiceId);
    // The pitched form puts the cents before the positional flag, which moves the flag from the
    // seventh word to the eighth.
    if (frequency == 1.0f) {
        const std::int32_t words[7] = {m_record->voiceId, sample->Slot(), sample->Program(), sample->Key(),
                                       volume, panByte, positional ? 1 : 0};
        Queue().Queue(sndTypeSfx, sndCmdSfxPlay, words, 7);
    } else {
        const std::int32_t words[8] = {m_record->voiceId, sample->Slot(), sample->Program(), sample->Key(),
                                       volume, panByte, Cents(frequency), positional ? 1 : 0};
        Queue().Queue(sndTypeSfx, sndCmdSfxPlayPitch, words, 8);
    }
    // Set at once, so the voice counts as playing before the back end has seen the command.
    m_record->state = sndSfxRequested;
}

void sndVoiceSfx::Stop() { Queue().Queue(sndTypeSfx, sndCmdSfxStop, m_record->voiceId); }
// Frees the voice at once and queues no stop; a caller that wants silence calls Stop first. The
// next Play on the voice queues a stop of its own.
void sndVoiceSfx::Release() { sndVoicePool::GetInstance()->Free(this); }
void sndVoiceSfx::SetVolume(float level) { Queue().Queue(sndTypeSfx, sndCmdSfxVolume, m_record->voiceId, sndGainToCommand(level)); }
void sndVoiceSfx::SetFrequency(float ratio) { Queue().Queue(sndTypeSfx, sndCmdSfxPitch, m_record->voiceId, Cents(ratio)); }

// Takes 0 to 1 here, where Play takes -1 to 1: 0.5 becomes 63, and a negative pan becomes 0.
void sndVoiceSfx::SetPan(float pan)
{
    Queue().Queue(sndTypeSfx, sndCmdSfxPan, m_record->voiceId,
                  static_cast<std::int32_t>(std::clamp(pan, 0.0f, 1.0f) * 127.0f));
}

void sndVoiceSfx::SetSendLevel(float level)
{
    Queue().Queue(sndTypeSfx, sndCmdSfxSendLevel, m_record->voiceId, sndGainToCommand(level));
}

// Coordinates travel as whole thousandths, cut toward zero: 1.5 is sent as 1500. The last word
// tells relative from absolute.
void sndVoiceSfx::Position(float x, float y, float z, int relative)
{
    const std::int32_t words[5] = {m_record->voiceId, static_cast<std::int32_t>(x * 1000.0f),
                                   static_cast<std::int32_t>(y * 1000.0f), static_cast<std::int32_t>(z * 1000.0f),
                                   relative};
    Queue().Queue(sndTypeSfx, sndCmdSfxPosition, words, 5);
}

void sndVoiceSfx::SetAbsolutePosition(float x, float y, float z) { Position(x, y, z, 0); }
void sndVoiceSfx::SetRelativePosition(float x, float y, float z) { Position(x, y, z, 1); }

void sndVoiceSfx::SetRange(float minimum, float maximum)
{
    Queue().Queue(sndTypeSfx, sndCmdSfxDistances, m_record->voiceId, static_cast<std::int32_t>(minimum * 1000.0f),
                  static_cast<std::int32_t>(maximum * 1000.0f));
}

void sndVoiceSfx::PrepareByName(const char* name)
{
    const std::int32_t words[2] = {m_record->voiceId, 0};
    Queue().QueueText(sndTypeSfx, sndCmdSfxAllocate, words, 2, name);
}

bool sndVoiceSfx::IsPlaying() const { return m_record->IsPlaying() || m_record->IsPaused(); }

// Streams.

sndVoiceStream* sndVoiceStream::GetStreamRef()
{
    sndVoicePool* pool = sndVoicePool::GetInstance();
    sndVoice* voice = pool ? pool->Take(kStream) : nullptr;
    if (!voice && Enabled())
        coreWarningf("sndVoiceStream::GetStreamRef out of free streams");
    return static_cast<sndVoiceStream*>(voice);
}

void sndVoiceStream::Start(const char* path, float level, int mode)
{
    m_record->Start(Queue(), level, mode, path);
    // Two pumps: the start takes effect within the call.
    Queue().Pump();
    Queue().Pump();
}

// Builds the path from the stream folder and the sound's name; pan, frequency and the positional
// flag have no effect on a stream. A path of exactly 255 characters still passes.
void sndVoiceStream::Play(sndSound* sound, float level, float, float, bool)
{
    const std::string path = sndVoicePool::GetInstance()->StreamFolder() + sound->GetName() + ".mp3";
    if (path.size() > kMaxPath) {
        coreErrorf("sndVoiceStream::Play - path too long: %s", path.c_str());
        return;
    }
    Start(path.c_str(), level, sound->IsLooped() ? sndStreamLooping : sndStreamPlaying);
}

// Uses the path as given, with no folder or extension added, and plays it once, as there is no
// sound to ask about looping.
void sndVoiceStream::PlayFile(const char* path, float level, float, float, bool)
{
    if (std::strlen(path) > kMaxFilePath) {
        coreErrorf("sndVoiceStream::PlayFile - path too long: %s", path);
        return;
    }
    Start(path, level, sndStreamPlaying);
}

bool sndVoiceStream::Pause()
{
    m_record->Pause(Queue());
    return true;
}

void sndVoiceStream::Resume() { m_record->Resume(Queue()); }
void sndVoiceStream::Stop() { m_record->Stop(Queue()); }
void sndVoiceStream::SetVolume(float level) { m_record->SetVolume(Queue(), level); }
bool sndVoiceStream::IsBusy() const { return m_record->IsPlaying() || m_record->IsPaused(); }
bool sndVoiceStream::IsPlaying() const { return IsBusy(); }
std::int32_t sndVoiceStream::GetProgress() const { return m_record->progress; }

// A busy voice cannot go straight to the free list, or its next user would share a record that is
// still playing. It waits on the stopping list until UpdateStreamsStopping finds the record idle.
void sndVoiceStream::Release()
{
    sndVoicePool* pool = sndVoicePool::GetInstance();
    if (!IsBusy()) {
        pool->Free(this);
        return;
    }
    m_record->Stop(Queue());
    pool->MoveToStreamsStopping(this);
}

// Songs.

sndVoiceSong* sndVoiceSong::GetSongRef()
{
    sndVoicePool* pool = sndVoicePool::GetInstance();
    auto* voice = static_cast<sndVoiceSong*>(pool ? pool->Take(kSong) : nullptr);
    if (!voice) {
        if (Enabled())
            coreErrorf("sndVoiceSong::GetSongRef out of free songs");
        return nullptr;
    }
    // Clears what the last user left. m_stopRequested needs no reset, because each way out of
    // loading clears it.
    voice->m_wait = 0;
    voice->m_bank = nullptr;
    voice->m_paused = false;
    return voice;
}

// Only prepares the load; UpdateLoading queues it and later starts the song. A second Play while a
// load or start is pending is dropped, not remembered. Level and pan are ignored, so volume has to
// be set separately.
void sndVoiceSong::Play(sndSound* sound, float, float, float, bool)
{
    if (!sound || m_wait != 0 || m_record->state == sndSongLoading || m_record->state == sndSongRequested)
        return;
    const auto* song = static_cast<const sndSoundSequence*>(sound);
    const std::string path = sndVoicePool::GetInstance()->SongFolder() + song->GetName() + ".sgt";
    // The buffer also holds the terminator, so the longest path, folder and extension included, is
    // 63 characters.
    if (path.size() >= kPathSize) {
        coreErrorf("sndVoiceSong::Play - path too long: %s", path.c_str());
        return;
    }
    // Copied into the voice because the load command is built in a later frame, when the local
    // string is gone.
    std::snprintf(m_path, sizeof m_path, "%s", path.c_str());
    m_paused = false;
    // Playing again with the same instruments adds no second user, which matches the single
    // RemoveUser on release.
    if (song->Instruments() != m_bank) {
        if (song->Instruments())
            song->Instruments()->AddUser();
        m_bank = song->Instruments();
    }
    m_wait = 1;
    sndVoicePool::GetInstance()->MoveToSongsLoading(this);
}

bool sndVoiceSong::Pause()
{
    // Remembered as well as queued: if the song is still loading, UpdateLoading reads the flag
    // when the load ends and queues a pause in place of the play.
    m_paused = true;
    Queue().Queue(sndTypeSong, sndCmdSongPause, m_record->index);
    return true;
}

void sndVoiceSong::Resume()
{
    m_paused = false;
    Queue().Queue(sndTypeSong, sndCmdSongResume, m_record->index);
}

void sndVoiceSong::Stop()
{
    m_paused = false;
    Queue().Queue(sndTypeSong, sndCmdSongStop, m_record->index);
}

void sndVoiceSong::SetVolume(float level)
{
    Queue().Queue(sndTypeSong, sndCmdSongVolume, m_record->index, sndGainToCommand(level));
}

bool sndVoiceSong::IsPlaying() const
{
    return m_wait != 0 || m_record->IsPlaying() || m_record->state == sndSongLoading || m_record->IsPaused();
}

// During loading this only leaves a request, and UpdateLoading carries it out at a point where the
// load can be dropped or undone. Otherwise the voice stays on the unloading list until its record
// reports not loaded.
void sndVoiceSong::Release()
{
    if (m_wait != 0) {
        m_stopRequested = true;
        return;
    }
    Queue().Queue(sndTypeSong, sndCmdSongUnload, m_record->index);
    if (m_bank)
        m_bank->RemoveUser();
    m_bank = nullptr;
    sndVoicePool::GetInstance()->MoveToSongsUnloading(this);
}

// Ends a load that has left nothing to unload: the voice returns its bank user and goes directly
// to the free list, without the unload command that Release queues.
void sndVoiceSong::GiveUp()
{
    m_wait = 0;
    m_stopRequested = false;
    if (m_bank)
        m_bank->RemoveUser();
    m_bank = nullptr;
    sndVoicePool::GetInstance()->Free(this);
}

// m_wait is the step: 1 lets a frame pass, 2 queues the load, and from 3 up it counts frames until
// the record reports a result. False means the voice has moved itself to another list.
bool sndVoiceSong::UpdateLoading()
{
    if (m_wait == 1) {
        m_wait = 2;
        return true;
    }
    if (m_wait == 2) {
        // Last point where a release can cancel the song before any load is queued.
        if (m_stopRequested) {
            GiveUp();
            return false;
        }
        // Slot -1 stands for a song without an instrument bank.
        const std::int32_t words[2] = {m_record->index, m_bank ? m_bank->GetSlot() : -1};
        Queue().QueueText(sndTypeSong, sndCmdSongLoad, words, 2, m_path);
        Queue().Queue(sndTypeSong, sndCmdSongParam, m_record->index, 16, 38);
        m_wait = 3;
        return true;
    }
    const int state = m_record->state;
    if (state != sndSongLoading && state != sndSongNotLoaded) {
        // Must be zero before the Release below, which would otherwise just set the request again
        // and leave the voice loading.
        m_wait = 0;
        if (m_stopRequested) {
            m_stopRequested = false;
            Release();
            return false;
        }
        if (m_paused) {
            Queue().Queue(sndTypeSong, sndCmdSongPause, m_record->index);
        } else {
            Queue().Queue(sndTypeSong, sndCmdSongPlay, m_record->index);
            // Makes Play ignore further calls until the record's state changes.
            m_record->state = sndSongRequested;
        }
        sndVoicePool::GetInstance()->MoveToInUse(this);
        return false;
    }
    // Only a record still reporting not loaded is given up. One that reports loading may take
    // longer than the limit.
    if (m_wait > kGiveUpFrames && state == sndSongNotLoaded) {
        coreErrorf("sndVoiceSong : sequence not loaded");
        GiveUp();
        return false;
    }
    ++m_wait;
    return true;
}

bool sndVoiceSong::UpdateUnloading()
{
    if (m_record->state != sndSongNotLoaded)
        return true;
    sndVoicePool::GetInstance()->Free(this);
    return false;
}
