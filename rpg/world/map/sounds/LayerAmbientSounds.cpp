// CLayer: the map's looping ambient sounds, heard while it is the active map.
#include "rpg/core/sound/devices/SoundBuffer.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/sounds/AmbientSound.h"

namespace {

// Lets callers pass on the -1 of a failed AddAmbientSound; unchecked, the cast would turn it into
// 4294967295.
CAmbientSound* SoundAt(CLayerSaveData& data, std::int32_t index)
{
    return index < 0 ? nullptr : data.GetAmbientSound(static_cast<std::uint32_t>(index));
}

}  // namespace

// Loads the buffer before subscribing or storing, so a failure has only the new object to delete.
std::int32_t CLayer::AddAmbientSound(std::int32_t sound, CLayerPart* parent)
{
    auto* ambient = new CAmbientSound;
    ambient->ResetToDefaults();
    if (!ambient->LoadBuffer(sound)) {
        delete ambient;
        return -1;
    }
    ambient->SetParentActor(parent);
    return static_cast<std::int32_t>(m_SaveData.AddAmbientSound(ambient));
}

// Taking the sound out of the save data passes ownership here, and its destructor gives back the
// buffer and unsubscribes.
void CLayer::DeleteAmbientSound(std::int32_t index)
{
    if (index >= 0) delete m_SaveData.TakeAmbientSound(static_cast<std::uint32_t>(index));
}

void CLayer::StartAmbientSound(std::int32_t index)
{
    if (CAmbientSound* sound = SoundAt(m_SaveData, index)) sound->Start();
}

// Ignored for a sound without a buffer, such as one just loaded and not yet updated. The squared
// radius is stored along with the plain one to keep the two in step.
void CLayer::SetAmbientSoundRadii(std::int32_t index, float ambient, float fullyPositional, float fadeOut)
{
    CAmbientSound* sound = SoundAt(m_SaveData, index);
    if (!sound || !sound->GetBuffer()) return;
    sound->m_fAmbientRadius = ambient;
    sound->m_fAmbientRadiusSquared = ambient * ambient;
    sound->m_fFullyPositionalRadius = fullyPositional;
    sound->m_fFadeOutRadius = fadeOut;
}

void CLayer::UpdateAmbientSounds()
{
    for (std::uint32_t i = 0; i < m_SaveData.GetAmbientSoundCount(); ++i)
        if (CAmbientSound* sound = m_SaveData.GetAmbientSound(i)) sound->Update();
}

// Stopped sounds keep their buffers, which is what lets StartAmbientSounds play them again.
void CLayer::StopAmbientSounds()
{
    for (std::uint32_t i = 0; i < m_SaveData.GetAmbientSoundCount(); ++i)
        if (CAmbientSound* sound = m_SaveData.GetAmbientSound(i)) sound->Stop();
}

void CLayer::StartAmbientSounds()
{
    for (std::uint32_t i = 0; i < m_SaveData.GetAmbientSoundCount(); ++i)
        if (CAmbientSound* sound = m_SaveData.GetAmbientSound(i); sound && sound->GetBuffer()) sound->Start();
}
