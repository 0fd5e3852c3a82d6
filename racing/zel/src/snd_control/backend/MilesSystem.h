#pragma once
// milesSystem: the sound library's back end on the PC. It executes a command list of the upper
// half (sndDriverQueue) at once, over the Miles stand-in, and fills the status record.
//
// Bad lists are survived, not trusted: a command whose length is 0 or runs past the list ends
// the walk; unknown types and ids are reported and skipped. A failed Miles start-up leaves the
// back end inert, so every status reads "driver stopped" and the upper half runs silent.
// One per process (`Instance`); main thread only, inside the flush.

#include "racing/zel/src/snd_control/DriverStatus.h"
#include "racing/zel/src/snd_control/backend/DxSong.h"
#include "racing/zel/src/snd_control/backend/MilesBank.h"
#include "racing/zel/src/snd_control/backend/MilesSfx.h"
#include "racing/zel/src/snd_control/backend/MilesStream.h"

#include "platform/miles/Miles.h"

#include <cstdint>
#include <memory>

struct FileDevice;
class zipFile;

class milesSystem {
public:
    static constexpr int kMaxProviders = 8;
    static constexpr int kMaxArchives = 32;

    static milesSystem& Instance();

    milesSystem();
    ~milesSystem();
    milesSystem(const milesSystem&) = delete;
    milesSystem& operator=(const milesSystem&) = delete;

    // Runs `words` words of `list` (up to its closing zero), then fills `status`.
    void Flush(const std::uint32_t* list, int words, sndDriverStatus& status);

    bool  IsInitialised() const { return m_initialised; }
    // The digital output driver; 0 before start-up or when it failed.
    HDIGDRIVER GetDigitalDriver() const { return m_digital; }
    int   DebugLevel() const { return m_debugLevel; }
    float MasterGain() const { return m_masterGain; }
    int   ReverbLevel() const { return m_reverbLevel; }
    float StreamMasterLeft() const { return m_streamLeft; }
    float StreamMasterRight() const { return m_streamRight; }
    HPROVIDER CurrentProvider() const { return m_currentProvider; }
    HPROVIDER FallbackProvider() const { return m_fallbackProvider; }

    const milesSfx&    Voice(int k) const { return m_voices[k]; }
    const milesStream& StreamPlayer(int i) const { return m_streams[i]; }
    int                ArchiveCount() const { return m_archiveCount; }
    dxSong&            Songs() { return m_songs; }
    int              BankState(int slot) const { return m_bankStates[slot]; }
    const milesBank* Bank(int slot) const { return m_banks[slot].get(); }

    // The 3-D providers found at start-up, in enumeration order.
    int         ProviderCount() const { return m_providerCount; }
    const char* ProviderName(int i) const { return m_providerNames[i]; }
    HPROVIDER   ProviderId(int i) const { return m_providerIds[i]; }

private:
    void Dispatch(std::uint32_t type, std::uint32_t id, const std::int32_t* payload, int count);
    void SystemCommand(std::uint32_t id, const std::int32_t* payload, int count);
    void SongCommand(std::uint32_t id, const std::int32_t* payload, int count);
    void SfxCommand(std::uint32_t id, const std::int32_t* payload, int count);
    void StreamCommand(std::uint32_t id, const std::int32_t* payload, int count);
    void LoadBank(int slot, const char* headerPath);
    void UnLoadBank(int slot);
    // Pushes an archive that the file callbacks look into before the ordinary files: 1, or -1
    // when it cannot be mounted or 32 are pushed.
    int  SetZipFile(const char* path);
    void PopZipFile();
    void DropArchives();
    void Init();
    void Shutdown();
    void SelectProvider(HPROVIDER provider);
    void FillStatus(sndDriverStatus& status);
    milesSfx* AllocateVoice(std::uint16_t owner);
    milesSfx* FindVoice(std::int32_t owner);
    milesStream* StreamFor(const std::int32_t* payload, int count);

    // The file callbacks Miles reads streams through.
    static std::uint32_t OpenFile(const char* name, std::uintptr_t* handle);
    static void          CloseFile(std::uintptr_t handle);
    static std::int32_t  SeekFile(std::uintptr_t handle, std::int32_t offset, std::uint32_t kind);
    static std::uint32_t ReadFile(std::uintptr_t handle, void* buffer, std::uint32_t bytes);

    bool        m_initialised = false;
    HDIGDRIVER  m_digital = 0;
    int         m_debugLevel = 1;
    float       m_masterGain = 1.0f;
    int         m_reverbLevel = -10000;
    float       m_streamLeft = 1.0f;
    float       m_streamRight = 1.0f;
    std::uint8_t m_bankStates[sndDriverStatus::kBankSlots] = {};
    std::unique_ptr<milesBank> m_banks[sndDriverStatus::kBankSlots];
    dxSong      m_songs;
    milesStream m_streams[sndDriverStatus::kStreams];
    std::unique_ptr<zipFile> m_archives[kMaxArchives];
    int         m_archiveCount = 0;
    const FileDevice* m_firstDevice = nullptr;   // the archive device while any is pushed
    milesSfx    m_voices[sndDriverStatus::kSfxVoices];
    HPROVIDER   m_fallbackProvider = 0;
    HPROVIDER   m_currentProvider = 0;
    const char* m_providerNames[kMaxProviders] = {};   // borrowed: the Miles layer's texts
    HPROVIDER   m_providerIds[kMaxProviders] = {};
    int         m_providerCount = 0;
};
