#pragma once
// sndSystem: the engine's sound library. It owns the command list to the back end, finds the
// audio folders under the audio root (option "audiopath", else the engine's base path), and
// keeps the 3-D providers the back end offers. The game's audio manager derives from it; one
// instance exists at a time (`GetInstance`).
//
// Constructed disabled, or with a back end that does not start, it queues nothing and the
// game runs silent. Main thread only.

#include "racing/zel/src/snd_control/DriverQueue.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/snd_control/voices/VoicePool.h"

#include <memory>
#include <string>
#include <vector>

class sndVolumeGroup;

class sndSystem {
public:
    static constexpr int kSfxVoices = 64;
    static constexpr int kSongVoices = 4;
    static constexpr int kStreamVoices = 4;
    static constexpr int kMaxPath = 256;
    static constexpr int kStopAllWaits = 500;

    // `driverMemory` is what the console back ends needed; this one ignores it.
    sndSystem(bool enabled, bool useStreamArchive, int driverMemory);
    virtual ~sndSystem();
    sndSystem(const sndSystem&) = delete;
    sndSystem& operator=(const sndSystem&) = delete;

    static sndSystem* GetInstance();

    virtual void PauseAll();
    virtual void ResumeAll();
    // Stops everything and waits until the back end is idle: at most kStopAllWaits pumps
    // 20 ms apart for each of the songs loading, the songs unloading and the streams stopping.
    virtual void StopAll();
    // Once per frame from the game's update.
    virtual void Update();

    void        SetSpeakerMode(int mode);
    const char* GetProviderName(int index) const;
    int         FindProvider(const char* name) const;
    bool        SelectProvider(int index);
    bool        SelectProviderByName(const char* name);

    bool IsEnabled() const { return m_enabled; }
    bool UsesStreamArchive() const { return m_streamArchive; }
    bool Is3DAvailable() const { return m_3dAvailable; }
    sndDriverQueue& Queue() { return m_queue; }
    sndBankMgr&     BankMgr() { return *m_banks; }

    // The audio folders, each ending in a backslash ("" for the stream folder when streams
    // come from the archive).
    const std::string& BankFolder() const { return m_bankFolder; }
    const std::string& StreamFolder() const { return m_streamFolder; }
    const std::string& SongFolder() const { return m_songFolder; }

private:
    void Reset();

    bool                     m_enabled;
    bool                     m_useStreamArchive;
    bool                     m_streamArchive = false;
    bool                     m_3dAvailable = false;
    bool                     m_masterVolumeSent = false;
    sndDriverQueue           m_queue;
    std::unique_ptr<sndBankMgr> m_banks;
    std::unique_ptr<sndVoicePool> m_voices;
    sndVolumeGroup*          m_defaultGroup = nullptr;   // the creator's reference
    std::vector<std::string> m_providerNames;
    std::vector<std::uint32_t> m_providerIds;
    std::string              m_bankFolder;
    std::string              m_streamFolder;
    std::string              m_songFolder;
};
