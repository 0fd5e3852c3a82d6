#pragma once
// sndVolumeGroup: a named volume that scales, pauses and silences a family of controls. Groups
// are reference counted (the creator holds the first reference; whoever drops the last deletes
// the group) and sit on one library-wide list that the tune file "tune\audio" reads and writes:
// one block per group with "Volume", "MuteOnPause" and "PauseOnSilence". Change bits tell the
// controls what to re-apply; the sound system clears them every frame. Main thread only.

#include "racing/zel/src/parse/FileIO.h"

#include <string>

class datParser;

class sndVolumeGroup : public parFileIO {
public:
    enum Change { kChangeVolume = 1, kChangeSendLevel = 2 };
    static constexpr float kSilent = 0.005f;

    sndVolumeGroup(bool muteOnPause, const char* name, bool pauseOnSilence);
    ~sndVolumeGroup() override;

    static sndVolumeGroup* First();
    sndVolumeGroup*        Next() const { return m_next; }
    static sndVolumeGroup* Find(const char* name);

    void        AddFields(datParser& parser) override;
    void        PostLoad() override;
    const char* GetDirectory() const override { return "tune\\audio"; }
    virtual float GetVolume() const;
    virtual void  AddGroupFields(datParser& parser);

    void SetVolume(float volume);
    void SetSendLevel(float level);
    void SetPaused(bool paused);
    void FlagChanged(int bits);
    void ClearChanges() { m_changes = 0; }

    void AddRef() { ++m_refs; }
    // Drops one reference and deletes the group at zero.
    void Release();

    float GetEffectiveVolume() const { return m_effective; }
    float GetSendLevel() const { return m_sendLevel; }
    int   GetChanges() const { return m_changes; }
    bool  IsSilenced() const { return m_silenced; }
    bool  IsPaused() const { return m_paused; }
    bool  MutesOnPause() const { return m_muteOnPause; }
    const std::string& GetGroupName() const { return m_name; }

private:
    float           m_effective = 1.0f;
    float           m_volume = 1.0f;
    float           m_sendLevel = 0.0f;
    int             m_changes = 0;
    bool            m_muteOnPause;
    bool            m_pauseOnSilence;
    bool            m_silenced = false;
    bool            m_paused = false;
    int             m_refs = 1;
    sndVolumeGroup* m_next = nullptr;
    std::string     m_name;
};
