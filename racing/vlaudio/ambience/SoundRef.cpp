/*
 * Reads named ambiences from a level's token stream and drives their sound areas frame by frame.
 * Each reference builds its own area, asks the audio manager to load the area's sequences, and
 * releases them when it is destroyed. The list owns the references and holds borrowed area
 * pointers plus a flat copy of the spheres, so loading must come before updating.
 */
#include "racing/vlaudio/ambience/SoundRef.h"

#include "racing/vlaudio/VolumeGroup.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/snd_control/SoundSystem.h"

#include "platform/win32/files/paths/WindowsPath.h"

#include <algorithm>
#include <cstring>

namespace {
// Matched as a prefix: the compared length leaves out the terminating zero, so 9 characters count.
constexpr const char kSequence[] = "Sequence:";
constexpr float      kFirstInner = 10.0f;
constexpr float      kFirstOuter = 11.0f;

// Applies `action` to every "Sequence:" sound of the area.
template <typename Action>
void ForEachSequence(const vlSoundFxArea& area, Action action)
{
    for (int i = 0; i < area.GetNumSounds(); ++i)
        if (std::strncmp(area.GetSound(i), kSequence, sizeof kSequence - 1) == 0)
            action(area.GetSound(i));
}
}  // namespace

vlSoundRef::~vlSoundRef()
{
    // The manager may be gone by now. The area still exists here, because members are destroyed
    // after this body.
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (m_area && audio)
        ForEachSequence(*m_area, [audio](const char* name) { audio->ReleaseSequence(name); });
}

void vlSoundRef::Read(datAsciiTokenizer& tokens, const char* folder)
{
    tokens.MatchToken("sound_ref");
    char name[kNameSize + 1];
    tokens.GetToken(name, sizeof name);
    m_name = name;
    m_dataPath = std::string(folder ? folder : "") + "\\" + m_name;
    tokens.MatchToken("{");
    int count = tokens.CheckToken("numBounds:", true) ? tokens.GetInt() : 1;
    // A negative count becomes 0 and reads no records.
    count = std::clamp(count, 0, kMaxBounds);
    for (int i = 0; i < count; ++i) {
        float v[4];
        tokens.MatchToken("bounds:");
        for (float& f : v)
            f = tokens.GetFloat();
        m_bounds.push_back({v[0], v[1], v[2], v[3]});
    }
    tokens.MatchToken("}");

    // Checked after the closing brace, so a rejected name still leaves the tokenizer at the next
    // block.
    if (!IsPlainFileName(m_name.c_str()))
        return;
    m_area = std::make_unique<vlSoundFxArea>();
    for (const Bound& bound : m_bounds)
        m_area->GetControl().AddSphere({bound.x, bound.y, bound.z}, kFirstInner, kFirstOuter);
    m_area->SetNumSounds(0, m_dataPath.c_str());
    // Dropping the area makes GetArea return null, and the list then adds no entry for it.
    if (m_area->GetMaxSounds() == 0) {
        m_area.reset();
        return;
    }
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    m_area->SetVolumeGroup(audio->GetGroup(vlAudioManager::kAmbientEffectsGroup));
    ForEachSequence(*m_area, [audio](const char* sound) { audio->EnsureSequence(sound); });
}

void vlSoundRefList::Load(datAsciiTokenizer& tokens, const char* folder, int count)
{
    // Returns without consuming a token, so the blocks stay unread.
    if (!sndSystem::GetInstance())
        return;
    for (int i = 0; i < count && GetCount() < kMaxRefs; ++i) {
        auto ref = std::make_unique<vlSoundRef>();
        ref->Read(tokens, folder);
        if (vlSoundFxArea* area = ref->GetArea()) {
            const vlSoundFxAreaControl& control = area->GetControl();
            // An index, since m_spheres may reallocate as it grows. Areas of 3 and 2 spheres get
            // the ranges (0, 3) and (3, 2).
            m_areas.push_back({area, m_spheres.size(), static_cast<std::size_t>(control.GetSphereCount()),
                               area->WaitsUnheard()});
            for (int s = 0; s < control.GetSphereCount(); ++s)
                m_spheres.push_back(control.GetSphere(s));
        }
        // A reference without an area is kept too and counts towards GetCount.
        m_refs.push_back(std::move(ref));
    }
}

void vlSoundRefList::StopAll()
{
    for (AreaEntry& entry : m_areas) {
        entry.area->Stop();
        // Stopping can change the waiting state, and the next UpdateAll relies on this copy.
        entry.waitsUnheard = entry.area->WaitsUnheard();
    }
}

void vlSoundRefList::UpdateAll()
{
    // An area waiting unheard whose spheres still cannot be heard would only find its gain 0
    // again; without listeners its gain stays 0. Either way its Update would change nothing.
    Vector3 hearings[kMaxListeners];
    const int listeners = vlSoundFxAreaControl::GatherHearings(hearings);
    for (AreaEntry& entry : m_areas) {
        if (entry.waitsUnheard &&
            (listeners == 0 ||
             vlSoundFxAreaControl::Gain(m_spheres.data() + entry.firstSphere, entry.sphereCount, hearings, listeners) == 0.0f))
            continue;
        entry.area->Update();
        entry.waitsUnheard = entry.area->WaitsUnheard();
    }
}
