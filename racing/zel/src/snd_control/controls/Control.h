#pragma once
// sndControl: the only way game code plays a sound: a named sound with the volume, frequency,
// pan and send level the game wants, in a volume group, holding a voice only while it plays.
// Settings accumulate as change flags that the per-frame `Update` turns into voice calls.
// Every control is on one library-wide list (new ones in front) that the sound system updates;
// the system detaches the controls left at its end (their owners still delete them).
// `sndControl3D` adds a position and range heard from the nearest listener.
// Main thread only; a control holds a reference on its group and none on its sound's bank.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>
#include <string>

class sndSound;
class sndVoice;
class sndVolumeGroup;

class sndControl {
public:
    enum Flag : std::uint16_t {
        kVolume = 1, kFrequency = 2, kPan = 4, kSendLevel = 8, kGroup = 16, kPosition = 32, kRange = 64,
    };
    enum State { kStopped = 0, kStarted = 1, kPlaying = 2, kPaused = 3 };
    static constexpr float kSilent = 0.005f;

    explicit sndControl(const char* name = nullptr);
    virtual ~sndControl();
    sndControl(const sndControl&) = delete;
    sndControl& operator=(const sndControl&) = delete;

    static sndControl* First();
    sndControl*        Next() const { return m_next; }
    // Stops the control, lets go of its group and takes it off the library's list; its owner
    // still deletes it. The sound system does this to the controls left at its end.
    void Detach();

    virtual bool  SetSound(sndSound* sound);
    virtual bool  AttachByName(const char* name);
    virtual void  Play();
    virtual void  Pause();
    virtual void  Resume();
    virtual void  Stop();
    virtual float GetVolume() const { return m_volume; }
    virtual float GetFrequency() const { return m_frequency; }
    virtual float GetPan() const { return m_pan; }
    virtual float GetSendLevel() const;
    virtual void  Update();
    virtual void  ApplyChanges(int flags);
    virtual bool  IsActive() const { return m_state != kStopped; }

    void SetVolume(float volume);
    void SetFrequency(float ratio);
    void SetPan(float pan);
    void SetSendLevel(float level);
    void SetVolumeGroup(sndVolumeGroup* group);
    bool IsPlaying() const;

    int             GetState() const { return m_state; }
    sndVoice*       GetVoice() const { return m_voice; }
    sndSound*       GetSound() const { return m_sound; }
    sndVolumeGroup* GetVolumeGroup() const { return m_group; }
    int             GetFlags() const { return m_flags; }
    const char*     GetDirectPath() const { return m_direct.empty() ? nullptr : m_direct.c_str(); }

protected:
    // The base Stop, which a 3-D control's own Stop extends.
    void StopVoice();
    // Volume x group volume, as a level (its root).
    float Level() const;

    sndSound*       m_sound = nullptr;   // borrowed: its bank's
    sndVolumeGroup* m_group = nullptr;   // one reference held
    int             m_state = kStopped;
    sndVoice*       m_voice = nullptr;   // borrowed from the pool while playing
    int             m_flags = 0;
    bool            m_positional = false;
    std::string     m_direct;            // "Direct:" file path
    const char*     m_samplePath = nullptr;   // borrowed: the sound's, for display
    float           m_volume = 1.0f;
    float           m_frequency = 1.0f;
    float           m_pan = 0.0f;
    float           m_sendLevel = 0.0f;

private:
    void Unlink();

    sndControl* m_prev = nullptr;
    sndControl* m_next = nullptr;
    bool        m_linked = true;
};
