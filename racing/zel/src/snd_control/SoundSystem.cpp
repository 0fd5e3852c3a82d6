#include "racing/zel/src/snd_control/SoundSystem.h"

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/snd_control/DriverCommands.h"
#include "racing/zel/src/snd_control/backend/MilesSystem.h"
#include "racing/zel/src/snd_control/controls/Control.h"
#include "racing/zel/src/snd_control/controls/VolumeGroup.h"

#include "platform/win32/system/Clock.h"

namespace {
sndSystem* g_system = nullptr;
}  // namespace

sndSystem* sndSystem::GetInstance() { return g_system; }

sndSystem::sndSystem(bool enabled, bool useStreamArchive, int)
    : m_enabled(enabled), m_useStreamArchive(useStreamArchive)
{
    g_system = this;
    if (m_enabled && !m_queue.Start(kSfxVoices, kSongVoices, kStreamVoices))
        m_enabled = false;

    const char* root = datAssetManager::GetBasePath();
    argGetString("audiopath", 0, &root);
    const std::string base = root ? root : "";
    m_streamArchive = argIsSet("archive") || m_useStreamArchive;
    if (m_enabled)
        Reset();
    if (m_streamArchive && m_enabled) {
        const std::string archive = base + "streams_pc.dat";
        const std::int32_t words[2] = {1, 0};
        m_queue.QueueText(sndTypeStream, sndCmdStreamPushZip, words, 2, archive.c_str());
        m_streamFolder.clear();
    } else {
        m_streamFolder = base + "AUDIO\\STREAMS\\";
    }
    m_songFolder = base + "AUDIO\\DirectMusic\\PC\\";
    m_bankFolder = base + "AUDIO\\WBANKS\\";
    m_banks = std::make_unique<sndBankMgr>();
    m_voices = std::make_unique<sndVoicePool>(m_queue, m_songFolder, m_streamFolder);

    m_defaultGroup = memNew sndVolumeGroup(true, "Default", false);
    if (m_enabled) {
        const std::int32_t environment[4] = {0, 4, 0, 0};
        m_queue.Queue(sndTypeSystem, sndCmdReverbEnv, environment, 4);
        m_queue.Queue(sndTypeSystem, sndCmdReverbLevel, 0, 0, 0);
        m_queue.Pump();
        m_queue.Pump();
    }
    const milesSystem& backEnd = milesSystem::Instance();
    m_3dAvailable = true;
    for (int i = 0; i < backEnd.ProviderCount(); ++i) {
        m_providerNames.emplace_back(backEnd.ProviderName(i));
        m_providerIds.push_back(backEnd.ProviderId(i));
    }
}

sndSystem::~sndSystem()
{
    if (m_defaultGroup)
        m_defaultGroup->Release();
    // Controls belong to their owners, which may outlive the system.
    while (sndControl* control = sndControl::First())
        control->Detach();
    // Voices hold bank users and banks unload through the command list: both go before it
    // stops.
    m_voices.reset();
    m_banks.reset();
    if (m_enabled)
        m_queue.Stop();
    if (g_system == this)
        g_system = nullptr;
}

void sndSystem::Reset()
{
    m_queue.Queue(sndTypeSystem, sndCmdMasterVolume, sndGainToCommand(0.0f), sndGainToCommand(0.0f));
    m_queue.Queue(sndTypeSystem, sndCmdReverbLevel, 0, 0, 0);
    const std::int32_t environment[4] = {0, 0, 0, 0};
    m_queue.Queue(sndTypeSystem, sndCmdReverbEnv, environment, 4);
    m_queue.Pump();
    m_queue.Queue(sndTypeSystem, sndCmdMasterVolume, sndGainToCommand(1.0f), sndGainToCommand(1.0f));
    m_queue.Pump();
    for (int i = 0; i < m_queue.SongCount(); ++i)
        *m_queue.Song(i) = {sndSongStopped, i};
    for (int i = 0; i < m_queue.StreamCount(); ++i)
        *m_queue.Stream(i) = {sndStreamIdle, i, 0};
    for (int i = 0; i < m_queue.SfxCount(); ++i) {
        m_queue.Sfx(i)->voiceId = i;
        m_queue.Sfx(i)->slot = -1;
    }
}

void sndSystem::PauseAll()
{
    for (sndVolumeGroup* group = sndVolumeGroup::First(); group; group = group->Next())
        group->SetPaused(true);
}

void sndSystem::ResumeAll()
{
    for (sndVolumeGroup* group = sndVolumeGroup::First(); group; group = group->Next())
        group->SetPaused(false);
}

void sndSystem::StopAll()
{
    if (!m_enabled)
        return;
    // A back end that never answers must not hang the game: each wait gives up after a while.
    const auto wait = [this](bool (sndVoicePool::*busy)()) {
        for (int i = 0; i < kStopAllWaits && (m_voices.get()->*busy)(); ++i) {
            Sleep(20);
            m_queue.Pump();
        }
    };
    wait(&sndVoicePool::UpdateSongsLoading);
    for (sndControl* control = sndControl::First(); control; control = control->Next())
        control->Stop();
    wait(&sndVoicePool::UpdateSongsUnloading);
    wait(&sndVoicePool::UpdateStreamsStopping);
}

void sndSystem::Update()
{
    for (sndControl* control = sndControl::First(); control; control = control->Next())
        control->Update();
    if (!m_masterVolumeSent && m_enabled) {
        m_queue.Queue(sndTypeSystem, sndCmdMasterVolume, sndGainToCommand(1.0f), sndGainToCommand(1.0f));
        m_masterVolumeSent = true;
    }
    for (sndVolumeGroup* group = sndVolumeGroup::First(); group; group = group->Next())
        group->ClearChanges();
    m_voices->UpdateStreamsStopping();
    m_voices->UpdateSongsUnloading();
    m_voices->UpdateSongsLoading();
    if (m_enabled)
        m_queue.Pump();
}

void sndSystem::SetSpeakerMode(int mode)
{
    if (m_enabled)
        m_queue.Queue(sndTypeSystem, sndCmdSpeakerMode, mode);
}

const char* sndSystem::GetProviderName(int index) const
{
    return index >= 0 && index < static_cast<int>(m_providerNames.size()) ? m_providerNames[index].c_str() : "";
}

int sndSystem::FindProvider(const char* name) const
{
    for (std::size_t i = 0; i < m_providerNames.size(); ++i)
        if (m_providerNames[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool sndSystem::SelectProvider(int index)
{
    if (index < 0 || index >= static_cast<int>(m_providerIds.size()))
        return false;
    if (m_enabled)
        m_queue.Queue(sndTypeSfx, sndCmdSfxProvider, 0, 0, static_cast<std::int32_t>(m_providerIds[index]));
    return true;
}

bool sndSystem::SelectProviderByName(const char* name) { return SelectProvider(FindProvider(name)); }
