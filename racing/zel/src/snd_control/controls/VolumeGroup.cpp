/*
 * Keeps the groups on one linked list and turns changes of volume and pause into a cached
 * effective volume, a silenced state and change bits. Volume changes pass through FlagChanged,
 * while SetPaused works out the same cached values itself.
 */
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"

#include "racing/zel/src/parse/Parser.h"

namespace {
sndVolumeGroup* g_groups = nullptr;
}  // namespace

sndVolumeGroup::sndVolumeGroup(bool muteOnPause, const char* name, bool pauseOnSilence)
    : m_muteOnPause(muteOnPause), m_pauseOnSilence(pauseOnSilence), m_name(name ? name : "")
{
    // New groups go to the front, so Find returns the newest of two with the same name.
    m_next = g_groups;
    g_groups = this;
}

sndVolumeGroup::~sndVolumeGroup()
{
    // Walking the links rather than the groups lets the head be removed like any other entry.
    for (sndVolumeGroup** link = &g_groups; *link; link = &(*link)->m_next)
        if (*link == this) {
            *link = m_next;
            break;
        }
}

sndVolumeGroup* sndVolumeGroup::First() { return g_groups; }

sndVolumeGroup* sndVolumeGroup::Find(const char* name)
{
    for (sndVolumeGroup* group = g_groups; group; group = group->m_next)
        if (group->m_name == name)
            return group;
    return nullptr;
}

void sndVolumeGroup::Release()
{
    if (--m_refs <= 0)
        delete this;
}

void sndVolumeGroup::AddFields(datParser& parser)
{
    for (sndVolumeGroup* group = g_groups; group; group = group->m_next)
        if (datParser* block = parser.AddParser(group->m_name.c_str()))
            group->AddGroupFields(*block);
}

void sndVolumeGroup::AddGroupFields(datParser& parser)
{
    parser.AddField(parFloat, "Volume", &m_volume);
    parser.AddField(parBool, "MuteOnPause", &m_muteOnPause);
    parser.AddField(parBool, "PauseOnSilence", &m_pauseOnSilence);
}

void sndVolumeGroup::PostLoad()
{
    // Loading writes m_volume directly, so setting it to itself brings the cached volume and the
    // change bits up to date.
    for (sndVolumeGroup* group = g_groups; group; group = group->m_next)
        group->SetVolume(group->m_volume);
}

float sndVolumeGroup::GetVolume() const { return m_paused && m_muteOnPause ? 0.0f : m_volume; }

void sndVolumeGroup::FlagChanged(int bits)
{
    // While muted by a pause, the cached values stay put and SetPaused refreshes them on resume.
    if (!(m_paused && m_muteOnPause)) {
        m_effective = GetVolume();
        if (m_pauseOnSilence)
            m_silenced = m_effective < kSilent;
    }
    m_changes |= bits;
}

void sndVolumeGroup::SetVolume(float volume)
{
    m_volume = volume;
    FlagChanged(kChangeVolume);
}

void sndVolumeGroup::SetSendLevel(float level)
{
    if (level > 0.0f || level != m_sendLevel) {
        m_sendLevel = level;
        m_changes |= kChangeSendLevel;
    }
}

void sndVolumeGroup::SetPaused(bool paused)
{
    if (paused == m_paused)
        return;
    m_paused = paused;
    if (!m_muteOnPause)
        return;
    m_changes |= kChangeVolume;
    m_effective = GetVolume();
    // On resume, a group with pauseOnSilence and a volume of 0.001 stays silenced, while one at
    // 0.5 is heard again.
    m_silenced = m_pauseOnSilence && m_effective < kSilent ? true : paused;
}
