/*
 * Turns a control's sound and settings into calls on a voice that it holds while playing. Play
 * picks the voice by the kind of sound, or a stream voice for a direct file, and hands it the
 * current settings. Later changes just set flags; Update adds the group's changes to them and
 * ApplyChanges passes the values on. The voice is given back on a stop, or when Update finds that
 * it has ended.
 */
#include "racing/zel/src/snd_control/controls/Control.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/banks/Sound.h"
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"
#include "racing/zel/src/snd_control/voices/Voice.h"

#include <cmath>
#include <cstring>

namespace {
sndControl* g_controls = nullptr;
// An array, not a pointer, so that sizeof gives the prefix length plus its terminator: 8 - 1 = 7
// characters to compare and skip.
constexpr const char kDirect[] = "Direct:";
}  // namespace

sndControl* sndControl::First() { return g_controls; }

sndControl::sndControl(const char* name)
{
    m_next = g_controls;
    if (g_controls)
        g_controls->m_prev = this;
    g_controls = this;
    m_group = sndVolumeGroup::Find("Default");
    if (m_group)
        m_group->AddRef();
    if (name && *name)
        AttachByName(name);
}

sndControl::~sndControl()
{
    // After a Detach these steps find no voice, no group and no link, so deleting a detached
    // control is harmless.
    StopVoice();
    if (m_group)
        m_group->Release();
    Unlink();
}

void sndControl::Detach()
{
    StopVoice();
    if (m_group)
        m_group->Release();
    m_group = nullptr;
    // Its sound goes with the banks: a later Play finds nothing to play.
    m_sound = nullptr;
    m_samplePath = nullptr;
    m_direct.clear();
    Unlink();
}

void sndControl::Unlink()
{
    // Guards a second call: with both links already null, it would set g_controls to null and lose
    // the whole list.
    if (!m_linked)
        return;
    if (m_prev)
        m_prev->m_next = m_next;
    else
        g_controls = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    m_prev = m_next = nullptr;
    m_linked = false;
}

void sndControl::SetVolume(float volume)
{
    // Compared with the stored value, so small steps add up: from 1.0, a call with 0.997 is
    // ignored but 0.994 is taken.
    if (std::fabs(volume - m_volume) < 0.005f)
        return;
    if (volume < 0.0f) {
        coreDisplayf("sndControl::SetVolume < 0 attempted");
        volume = 0.0f;
    } else if (volume > 1.0f) {
        coreDisplayf("sndControl::SetVolume > 1 attempted");
        volume = 1.0f;
    }
    m_volume = volume;
    m_flags |= kVolume;
}

void sndControl::SetFrequency(float ratio)
{
    if (std::fabs(ratio - m_frequency) < 0.001f)
        return;
    m_frequency = ratio;
    m_flags |= kFrequency;
}

void sndControl::SetPan(float pan)
{
    m_pan = pan;
    m_flags |= kPan;
}

void sndControl::SetSendLevel(float level)
{
    m_sendLevel = level;
    m_flags |= kSendLevel;
}

void sndControl::SetVolumeGroup(sndVolumeGroup* group)
{
    if (m_group)
        m_group->Release();
    m_group = group;
    if (m_group)
        m_group->AddRef();
    m_flags |= kGroup;
}

bool sndControl::SetSound(sndSound* sound)
{
    if (!sound)
        return false;
    m_sound = sound;
    sound->AddRef();
    if (sound->GetKind() == sndSound::kSample)
        m_samplePath = static_cast<sndSoundSample*>(sound)->SamplePath();
    return true;
}

bool sndControl::AttachByName(const char* name)
{
    if (m_sound && std::strcmp(m_sound->GetName(), name) == 0)
        return true;
    sndBankMgr* banks = sndBankMgr::GetInstance();
    // With no manager or no such sound, SetSound changes nothing and the former sound stays
    // attached.
    const bool found = SetSound(banks ? banks->FindSound(name) : nullptr);
    m_direct.clear();
    // "Direct:music/a.mp3" leaves "music/a.mp3" in m_direct, which Play tries before m_sound.
    // Whether the file exists is not checked here.
    if (!found && std::strncmp(name, kDirect, sizeof kDirect - 1) == 0) {
        m_direct = name + sizeof kDirect - 1;
        return true;
    }
    return found;
}

float sndControl::GetSendLevel() const
{
    // Group and own level add up, with a cap at 1: 0.7 + 0.6 gives 1.
    const float level = (m_group ? m_group->GetSendLevel() : 0.0f) + m_sendLevel;
    return level > 1.0f ? 1.0f : level;
}

float sndControl::Level() const
{
    // A volume of 0.25 in a group at full volume gives a level of 0.5.
    return std::sqrt(GetVolume() * (m_group ? m_group->GetEffectiveVolume() : 1.0f));
}

bool sndControl::IsPlaying() const { return m_voice && m_voice->IsPlaying() && !m_voice->IsLoading(); }

void sndControl::Play()
{
    const float level = Level();
    // Too quiet to hear or nothing to play: no voice is taken and the state stays as it was.
    if (level < kSilent || (!m_sound && m_direct.empty()))
        return;
    const float frequency = GetFrequency();
    const float pan = GetPan();
    const float send = GetSendLevel();
    // The settings a play call already carries; their flags are cleared afterwards so that Update
    // does not send them twice. The send level is not among them.
    constexpr int kPlayed = kVolume | kFrequency | kPan | kGroup;
    if (!m_direct.empty()) {
        if (!m_voice)
            m_voice = sndVoiceStream::GetStreamRef();
        if (!m_voice)
            return;
        m_voice->PlayFile(m_direct.c_str(), level, pan, frequency, m_positional);
        m_flags &= ~kPlayed;
        m_state = kStarted;
        return;
    }
    switch (m_sound->GetKind()) {
    case sndSound::kStream:
        if (!m_voice)
            m_voice = sndVoiceStream::GetStreamRef();
        if (!m_voice)
            return;
        m_voice->Play(m_sound, level, pan, frequency, m_positional);
        m_flags &= ~kPlayed;
        break;
    // The flags are left alone here, so settings changed before Play are sent to the song voice
    // again by the next Update.
    case sndSound::kSequence:
        if (!m_voice)
            m_voice = sndVoiceSong::GetSongRef();
        if (!m_voice)
            return;
        m_voice->Play(m_sound, level, pan, frequency, m_positional);
        break;
    default:
        if (!m_voice)
            m_voice = sndVoiceSfx::GetSfxRef();
        if (!m_voice)
            return;
        // Folds a pan above 1 back into range: 1.3 becomes 0.7. Streams and songs get the value
        // unfolded.
        m_voice->Play(m_sound, level, pan > 1.0f ? 2.0f - pan : pan, frequency, m_positional);
        m_flags &= ~kPlayed;
        if (send > 0.0f)
            m_flags |= kSendLevel;
        break;
    }
    m_state = kStarted;
}

void sndControl::StopVoice()
{
    if (m_voice) {
        if (m_state != kStopped)
            m_voice->Stop();
        m_voice->Release();
        m_voice = nullptr;
    }
    m_state = kStopped;
}

void sndControl::Stop() { StopVoice(); }

void sndControl::Pause()
{
    if (m_voice && m_state != kStopped && m_voice->Pause())
        m_state = kPaused;
}

void sndControl::Resume()
{
    if (m_voice && m_state == kPaused) {
        m_voice->Resume();
        m_state = kPlaying;
    }
}

void sndControl::Update()
{
    if (m_voice) {
        // The first Update after Play just moves the state on. The voice is not asked yet whether
        // it plays, so one that has not begun is not taken for one that has ended.
        if (m_state == kStarted) {
            m_state = kPlaying;
        } else if ((m_state == kPlaying || m_state == kPaused) && !m_voice->IsPlaying()) {
            m_voice->Release();
            m_voice = nullptr;
            m_state = kStopped;
        }
    }
    // Without a voice the flags stay set and wait for a later Play or Update.
    if (!m_voice)
        return;
    if (m_group) {
        if (m_group->GetChanges() & sndVolumeGroup::kChangeVolume)
            m_flags |= kGroup;
        if (m_group->GetChanges() & sndVolumeGroup::kChangeSendLevel)
            m_flags |= kSendLevel;
    }
    if (m_flags) {
        ApplyChanges(m_flags);
        m_flags = 0;
    }
}

void sndControl::ApplyChanges(int flags)
{
    if (flags & (kVolume | kGroup)) {
        const float level = Level();
        if (flags & kGroup) {
            if (m_group && m_group->IsSilenced())
                Pause();
            else
                Resume();
        }
        if (level < 0.0f || level > 1.0f)
            coreErrorf("sndControl::Update - invalid volume %f", static_cast<double>(level));
        if (level >= kSilent) {
            m_voice->SetVolume(level);
        } else if (m_state != kPaused) {
            // A looped sound so stopped keeps its 3-D control active, to start again when heard.
            if (m_sound && m_sound->IsLooped())
                sndControl::Stop();
            else
                Stop();
            return;
        }
    }
    if (!m_voice)
        return;
    if (flags & kPan)
        m_voice->SetPan(GetPan());
    if (flags & kFrequency)
        m_voice->SetFrequency(GetFrequency());
    if (flags & kSendLevel)
        m_voice->SetSendLevel(GetSendLevel());
}
