/*
 * Reads sets of named sounds from tokenized data and plays one of them at a time on a single
 * control that the set owns. `Read` fills the slots and settings, `PickSound` chooses a name, and
 * `Bind` attaches it with the set's volume and frequency before the control is started. When no
 * name can be picked, the control is still started with the binding it already has, if any. The 3D
 * classes add a range and a position, and depend on being built with a matching control type.
 */
#include "racing/vlaudio/soundfx/SoundFx.h"

#include "racing/vlaudio/AudioRandom.h"
#include "racing/vlaudio/soundfx/TimedControl3D.h"
#include "racing/vleffects/Random.h"
#include "racing/zel/src/core/NumberCheck.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/controls/Control3D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// The keyword's value when it is the next token; the default otherwise.
int OptionalInt(datAsciiTokenizer& tokens, const char* keyword, int fallback)
{
    return tokens.CheckToken(keyword, true) ? tokens.GetInt() : fallback;
}
float OptionalFloat(datAsciiTokenizer& tokens, const char* keyword, float fallback)
{
    return tokens.CheckToken(keyword, true) ? tokens.GetFloat() : fallback;
}
}  // namespace

void vlSoundFxList::Resize(int capacity)
{
    // Empties the old names as well as changing the number of slots; `m_count` keeps its value.
    m_names.assign(static_cast<std::size_t>(std::clamp(capacity, 0, kMaxCapacity)), std::string());
}

void vlSoundFxList::SetNumSounds(int n, const char* name)
{
    if (name && *name) {
        if (datAssetManager* assets = datAssetManager::GetCurrent()) {
            // A data file that opens wins over `n`, which then goes unused.
            if (StreamHolder stream{assets->Open(nullptr, name, "sndDat")}) {
                datAsciiTokenizer tokens(name, stream.get());
                Read(tokens);
                return;
            }
        }
    }
    Resize(n);
}

void vlSoundFxList::AddSound(const char* name)
{
    if (m_count >= GetMaxSounds())
        return;
    // A null name still takes up a slot, whose text stays as it was.
    if (name)
        m_names[static_cast<std::size_t>(m_count)].assign(name, std::min<std::size_t>(std::strlen(name), kNameSize - 1));
    ++m_count;
}

const char* vlSoundFxList::GetSound(int index) const
{
    return index >= 0 && index < GetMaxSounds() ? m_names[static_cast<std::size_t>(index)].c_str() : "";
}

void vlSoundFxList::Read(datAsciiTokenizer& tokens)
{
    // A keyword is looked for only as the next token, so the data must keep the order of these
    // reads. Slots are emptied only when the capacity changes; otherwise an earlier name stays
    // wherever the data has no "SoundN" for it.
    const int capacity = std::clamp(OptionalInt(tokens, "MaxSounds", 1), 1, kMaxCapacity);
    if (capacity != GetMaxSounds())
        Resize(capacity);
    // MaxSounds 3 with NumSounds 5 gives a count of 3.
    m_count = std::clamp(OptionalInt(tokens, "NumSounds", 0), 0, capacity);
    char keyword[24];
    char name[kNameSize];
    // Runs over the capacity, not `m_count`, so names beyond NumSounds are also consumed and do
    // not stand in front of the keywords that follow.
    for (int i = 0; i < capacity; ++i) {
        std::snprintf(keyword, sizeof keyword, "Sound%d", i + 1);
        if (tokens.CheckToken(keyword, true)) {
            tokens.GetToken(name, sizeof name);
            m_names[static_cast<std::size_t>(i)] = name;
        }
    }
}

void vlSoundFxSelector::Read(datAsciiTokenizer& tokens)
{
    vlSoundFxList::Read(tokens);
    PickMethod = OptionalInt(tokens, "PickMethod", 0);
}

int vlSoundFxSelector::Pick()
{
    // Goes round in order: with three sounds and a last index of 2, the step to 3 wraps to 0.
    if (PickMethod == 1) {
        if (++m_lastIndex >= m_count)
            m_lastIndex = 0;
        return m_lastIndex;
    }
    if (m_count < 2)
        return 0;
    // The low bit picks either one, so the same sound can come twice running.
    if (m_count == 2)
        return vlAudioRandom().Next() & 1;
    int r;
    // At least three sounds are left here, so a redraw has another index to find.
    do
        r = vlAudioRandom().Next() % m_count;
    while (r == m_lastIndex);
    m_lastIndex = r;
    return r;
}

const char* vlSoundFxSelector::PickSound()
{
    if (m_count == 0)
        return nullptr;
    const char* name = GetSound(Pick());
    return *name ? name : nullptr;
}

vlSoundFx::vlSoundFx() : vlSoundFx(std::make_unique<sndControl>()) {}

vlSoundFx::vlSoundFx(std::unique_ptr<sndControl> control) : m_control(std::move(control)) {}

vlSoundFx::~vlSoundFx() = default;

void vlSoundFx::Read(datAsciiTokenizer& tokens)
{
    vlSoundFxSelector::Read(tokens);
    m_volume = OptionalFloat(tokens, "Volume", 1.0f);
    m_frequency = OptionalFloat(tokens, "Frequency", 1.0f);
    // A pitch ratio: the voice takes its logarithm.
    coreCheckFloat(m_frequency, 1.0f, kCoreDivisorMin, kCoreValueLimit, "vlSoundFx", "Frequency");
}

void vlSoundFx::Bind(const char* name, sndVolumeGroup* group)
{
    m_control->SetVolumeGroup(group);
    m_control->AttachByName(name);
    // Set from the members at each bind, so a value given earlier to `SetVolume` or `SetFrequency`
    // carries over to the next sound picked.
    m_control->SetFrequency(m_frequency);
    m_control->SetVolume(m_volume);
}

void vlSoundFx::Play(sndVolumeGroup* group)
{
    if (!m_control)
        return;
    if (const char* name = PickSound())
        Bind(name, group);
    m_control->Play();
}

void vlSoundFx::Restart(sndVolumeGroup* group)
{
    // `Play` picks anew, so a restart can bring a different sound of the set.
    Stop();
    Play(group);
}

void vlSoundFx::Stop()
{
    if (m_control && m_control->IsActive())
        m_control->Stop();
}

bool vlSoundFx::IsPlaying() const { return m_control && m_control->IsActive(); }

void vlSoundFx::SetVolume(float volume)
{
    m_volume = volume;
    if (m_control)
        m_control->SetVolume(volume);
}

void vlSoundFx::SetFrequency(float ratio)
{
    m_frequency = ratio;
    if (m_control)
        m_control->SetFrequency(ratio);
}

vlSoundFx3D::vlSoundFx3D() : vlSoundFx3D(std::make_unique<sndControl3D>()) {}

vlSoundFx3D::vlSoundFx3D(std::unique_ptr<sndControl3D> control) : vlSoundFx(std::move(control)) {}

// The cast has no run-time check; it relies on the constructors, which take nothing but a
// `sndControl3D`.
sndControl3D* vlSoundFx3D::GetControl3D() const { return static_cast<sndControl3D*>(m_control.get()); }

void vlSoundFx3D::Read(datAsciiTokenizer& tokens)
{
    vlSoundFx::Read(tokens);
    RadiusInner = OptionalFloat(tokens, "RadiusInner", 10.0f);
    RadiusOuter = OptionalFloat(tokens, "RadiusOuter", 40.0f);
}

// A positioned set only plays at a position.
void vlSoundFx3D::Play(sndVolumeGroup*) {}
void vlSoundFx3D::Restart(sndVolumeGroup*) {}

void vlSoundFx3D::Play(const Vector3& position, sndVolumeGroup* group)
{
    if (!m_control)
        return;
    if (const char* name = PickSound()) {
        GetControl3D()->SetRange(RadiusInner, RadiusOuter);
        Bind(name, group);
    }
    SetPosition(position);
    m_control->Play();
}

void vlSoundFx3D::Restart(const Vector3& position, sndVolumeGroup* group)
{
    Stop();
    Play(position, group);
}

void vlSoundFx3D::SetPosition(const Vector3& position) { GetControl3D()->SetPosition(position); }

void vlSoundFx3D::PlayAt(const Vector3& position, sndVolumeGroup* group, bool restart)
{
    if (restart)
        Stop();
    if (const char* name = PickSound()) {
        GetControl3D()->SetRange(RadiusInner, RadiusOuter);
        Bind(name, group);
    }
    // Goes straight to the control, so the time-out that `vlSustainedSoundFx::SetPosition` sets is
    // not renewed on this path.
    GetControl3D()->SetPosition(position);
    m_control->Play();
}

void vlSoundFx3D::SetRadii(float inner, float outer)
{
    // Only stored: the control gets the new range at the next play that picks a name.
    RadiusInner = inner;
    RadiusOuter = outer;
}

vlSustainedSoundFx::vlSustainedSoundFx() : vlSoundFx3D(std::make_unique<vlTimedControl3D>()) {}

void vlSustainedSoundFx::SetPosition(const Vector3& position)
{
    // The time-out is set to 1.0 again with each position given. The cast holds because the
    // constructor above creates a `vlTimedControl3D`.
    static_cast<vlTimedControl3D*>(m_control.get())->SetTimeOut(1.0f);
    vlSoundFx3D::SetPosition(position);
}
