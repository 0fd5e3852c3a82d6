#pragma once
// CSoundSystem
//
// The game's sound device: the master volume, the mute state and the volume scale of sound
// effects, the limit of sounds of one group playing at once, ducking of ordinary sounds while a
// voice-over plays, and the list of sounds started and not yet known to have finished. It hands
// out sound objects (CreateBuffer). One device object exists for the life of the process
// (GetSoundSystem); its implementation over DirectSound is CDirectSoundSystem.
//
// Units: volumes are attenuations in hundredths of a decibel (0 full, -10000 silence), pans run
// from -10000 (left) to 10000 (right).
//
// Contract: main thread only. Failures are results; a device that could not be initialised
// makes sounds that never play.

#include "platform/win32/Win32Types.h"
#include "rpg/core/memory/PooledArray.h"

#include <cstdint>

class CSoundBuffer;

class CSoundSystem {
public:
    using ShutdownCallback = void (*)();

    // Below this master volume nothing plays, and setting it stops every active sound.
    static constexpr LONG kAudibleMasterVolume = -3000;
    // The duck offset while a voice-over plays.
    static constexpr LONG kDuckOffset = -400;

    CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;

    virtual bool Init() = 0;
    // Calls every registered callback in registration order and empties the list.
    virtual void Shutdown();
    virtual void RegisterShutdownCallback(ShutdownCallback callback);
    virtual ~CSoundSystem();
    // A new, reset sound object; the caller owns it (Unload, then delete).
    virtual CSoundBuffer* CreateBuffer() = 0;
    // Reads the system's current volume, to be put back by RestorePrimaryVolume.
    virtual bool SavePrimaryVolume() = 0;
    virtual bool SetStereo(bool stereo) = 0;
    virtual bool SetMasterVolume(LONG volume) = 0;
    virtual bool SetMuted(bool muted) = 0;
    // Muted: mutes again and answers false. Otherwise applies the master volume.
    virtual bool ApplyMasterVolume() = 0;
    virtual bool RestorePrimaryVolume() = 0;

    // One game frame has passed.
    void AdvanceTick() { ++m_nTick; }
    // The active sounds of `group` (-1: every group) that still play; finished ones leave the
    // active list on the way.
    int  CountPlaying(int group);
    // Puts a sound at the head of the active list.
    void PushActive(CSoundBuffer* sound);
    // Takes a sound off the active list; false when it was not there. Taking off an exempt
    // sound ends ducking.
    bool RemoveActive(CSoundBuffer* sound);
    bool IsActive(const CSoundBuffer* sound) const;
    // Lowers every sound that is not exempt while on, and gives the volume back when off.
    void SetDuck(bool on);
    // Stops every active sound.
    void StopAll();

    void SetStereoFlag(bool stereo)   { m_bStereo = stereo; }
    void SetMaxVoices(int voices)     { m_nMaxVoices = voices; }
    void SetMutedFlag(bool muted)     { m_bMuted = muted; }
    void SetEffectsScale(float scale) { m_fEffectsScale = scale; }

    LONG          GetMasterVolume() const     { return m_nMasterVolume; }
    int           GetMaxVoices() const        { return m_nMaxVoices; }
    bool          IsMuted() const             { return m_bMuted; }
    std::uint32_t GetTick() const             { return m_nTick; }
    bool          IsStereo() const            { return m_bStereo; }
    LONG          GetDuckOffset() const       { return m_nDuckOffset; }
    float         GetEffectsScale() const     { return m_fEffectsScale; }
    int           GetLoadedCount() const      { return m_nLoadedCount; }
    int           GetLoadedBytes() const      { return m_nLoadedBytes; }
    int           GetPeakLoadedCount() const  { return m_nPeakLoadedCount; }
    int           GetPeakLoadedBytes() const  { return m_nPeakLoadedBytes; }
    CSoundBuffer* GetFirstActive() const      { return m_pFirstActive; }

    // Statistics of loaded sounds; duplicates are not counted.
    void AddLoaded(int bytes);
    void RemoveLoaded(int bytes);

protected:
    LONG          m_nMasterVolume       = 0;
    int           m_nMaxVoices          = 16;
    bool          m_bMuted              = false;
    LONG          m_nSavedPrimaryVolume = 0;
    std::uint32_t m_nTick               = 1;
    int           m_nPeakLoadedCount    = 0;
    int           m_nPeakLoadedBytes    = 0;
    CSoundBuffer* m_pFirstActive        = nullptr;  // borrowed
    int           m_nLoadedCount        = 0;
    float         m_fEffectsScale       = 1.0f;
    int           m_nLoadedBytes        = 0;
    bool          m_bStereo             = false;
    LONG          m_nDuckOffset         = 0;
    CPooledArray<ShutdownCallback> m_ShutdownCallbacks;

private:
    void SetDuckOffset(LONG offset);
};

// The process's sound device, set when the global device object is constructed.
CSoundSystem* GetSoundSystem();
