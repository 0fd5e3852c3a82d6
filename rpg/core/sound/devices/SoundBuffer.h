#pragma once
// CSoundBuffer
//
// One sound effect held whole in a sound buffer of the device (GetSoundSystem). A sound may be
// created without its data and loaded on first use (a pending file name, possibly a memory
// pseudo path after Preload, or a pending prototype to duplicate); it keeps a chain of
// duplicate instances so that the effect can overlap itself; and it carries a group (sounds of
// one group share the device's voice limit), a volume, a pan, a loop flag and a pause flag.
// CDirectSoundBuffer plays it through DirectSound.
//
// The volume handed to the device is the sound's volume plus the device's duck offset (unless
// the sound is exempt), scaled by the device's effects scale over the range -3333 … 0; at or
// below -3333 it is silence.
//
// Contract: main thread only. Failures are results: a sound whose data cannot be loaded has no
// buffer, never plays, and answers false. The owner destroys a sound; destroying it unloads it.

#include "platform/win32/Win32Types.h"
#include "rpg/core/memory/PooledAllocator.h"

#include <cstdint>

class CSoundBuffer : public CPooledObject {
public:
    // Flags.
    static constexpr DWORD kExempt    = 0x01;   // not ducked, no voice limit; ends ducking when taken off the active list
    static constexpr DWORD kStereo    = 0x04;
    static constexpr DWORD kLoop      = 0x08;
    static constexpr DWORD kLoaded    = 0x10;
    static constexpr DWORD kPaused    = 0x20;
    static constexpr DWORD kSixteenBit = 0x40;

    // Play flags: start another instance when this one already plays.
    static constexpr UINT kPlayOverlap = 0x1;

    static constexpr DWORD kDefaultFrequency = 22050;
    // The bottom of the range the effects scale applies to; at or below it is silence.
    static constexpr LONG kQuietestVolume = -3333;

    CSoundBuffer() = default;
    CSoundBuffer(const CSoundBuffer&) = delete;
    CSoundBuffer& operator=(const CSoundBuffer&) = delete;

    virtual bool Reset();
    // Becomes a duplicate of a loaded sound; of one not loaded yet, remembers it as the pending
    // prototype and answers false.
    virtual bool CopyFrom(CSoundBuffer& other);
    // Starts the sound when the device lets it (kPlayOverlap: another instance when it plays).
    virtual void Play(UINT flags) = 0;
    // The final device volume (see VolumeFor).
    virtual bool SetVolume(LONG attenuation) = 0;
    // Loads the data; a sound always plays at its data's own rate, so nothing changes.
    virtual bool SetFrequency(DWORD frequency);
    virtual bool SetPan(LONG pan);
    // True when it was playing.
    virtual bool Stop();
    virtual bool Unload();
    virtual ~CSoundBuffer();
    virtual bool IsPlaying() = 0;
    // Reads the whole file into a new sound buffer.
    virtual bool LoadData(const char* path, UINT streamFlags) = 0;

    // Deferred: stores only the name, reading nothing until first use.
    bool Load(const char* path, bool loop, bool deferred, UINT streamFlags);
    void EnsureLoaded();
    // Now: loads the data. Otherwise reads a pending file into memory for the later load.
    void Preload(bool now);
    void SetPaused(bool paused);
    void SetLoop(bool loop);
    void SetExempt(bool exempt);
    void SetGroup(int group)         { m_nGroup = group; }
    // Stores the volume and applies it as the device computes it.
    void SetVolumeLevel(LONG volume);
    void SetListIndex(int index)     { m_nListIndex = index; }
    // The instance of the duplicate chain to start now, or null (one new start per object and
    // frame).
    CSoundBuffer* GetFreeInstance();

    // The device volume of this sound at its own volume.
    LONG VolumeFor(LONG volume) const;

    int           GetGroup() const        { return m_nGroup; }
    int           GetDataSize() const     { return m_nDataSize; }
    DWORD         GetFlags() const        { return m_nFlags; }
    bool          IsLoaded() const        { return m_nFlags & kLoaded; }
    bool          IsPending() const       { return m_pPendingName || m_pPendingPrototype; }
    const char*   GetPendingName() const  { return m_pPendingName; }
    DWORD         GetFrequency() const    { return m_nFrequency; }
    LONG          GetPan() const          { return m_nPan; }
    LONG          GetVolume() const       { return m_nVolume; }
    int           GetListIndex() const    { return m_nListIndex; }
    CSoundBuffer* GetNextDuplicate() const { return m_pNextDuplicate; }
    CSoundBuffer* GetNextActive() const   { return m_pNextActive; }
    void          SetNextActive(CSoundBuffer* next) { m_pNextActive = next; }

protected:
    // The base's part of Play: true when the device lets this object start now.
    bool AdmitPlay(UINT flags);
    // Stops, takes the data off the device's statistics and deletes the duplicate chain.
    void DropData();
    // Frees the pending name, destroying the memory it names when it is a pseudo path.
    void DropPendingName();

    int           m_nGroup            = 0;
    int           m_nDataSize         = 0;
    char*         m_pPendingName      = nullptr;  // owned
    CSoundBuffer* m_pPendingPrototype = nullptr;  // borrowed: its own chain's, or dropped on unload
    DWORD         m_nFlags            = 0;
    DWORD         m_nFrequency        = kDefaultFrequency;
    std::uint32_t m_nLastUseTick      = 0;
    CSoundBuffer* m_pNextDuplicate    = nullptr;  // owned
    CSoundBuffer* m_pNextActive       = nullptr;  // borrowed: the sound system's active list
    DWORD         m_nInitialFrequency = kDefaultFrequency;
    LONG          m_nPan              = 0;
    int           m_nListIndex        = -1;
    LONG          m_nVolume           = 0;

private:
    void DeleteDuplicates();
    void SetPendingName(const char* path);
    void LoadPendingPrototype();
    // The steps of AdmitPlay after the sound has left the active list.
    bool DecidePlay(UINT flags);
};
