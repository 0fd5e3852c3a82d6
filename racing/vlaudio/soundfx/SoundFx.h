#pragma once
// The game's sound-effect sets: names of interchangeable sounds, one picked per play.
//
// vlSoundFxList      names (capacity `MaxSounds`, count `NumSounds`); data from a "sndDat" file.
// vlSoundFxSelector  picks in order (`PickMethod` 1) or at random without an immediate repeat.
// vlSoundFx          plays the pick on its own control with a volume and a frequency ratio.
// vlSoundFx3D        the same at a position, heard between `RadiusInner` and `RadiusOuter`.
// vlSustainedSoundFx a 3-D set whose sound stops 1 s after its owner last gave a position.
//
// "sndDat" files are text tokens in a fixed order, each keyword optional:
//   MaxSounds n   NumSounds n   Sound1 name .. Sound<MaxSounds> name   PickMethod n
//   Volume f   Frequency f   RadiusInner f   RadiusOuter f
// Each class reads the keywords of its own level after those of the level below. Bad data is
// mended where it is read: `MaxSounds` is kept within 1..kMaxCapacity (0 counts as 1) and the
// count within the capacity, so a pick always names a slot; a `Frequency` ratio of 0 or less, or
// beyond any pitch, is reported and read as 1. Malformed numbers stop the game through the
// tokenizer's fatal report.
//
// A set owns its control; the sounds belong to their banks (a missing name plays nothing).
// Random picks draw from the sound effects' own stream. Main thread only; `Play` allocates
// nothing once a control has its sound.

#include "racing/zel/src/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

class datAsciiTokenizer;
class sndControl;
class sndControl3D;
class sndVolumeGroup;

class vlSoundFxList {
public:
    static constexpr int kNameSize = 101;   // a sound name of up to 100 characters
    static constexpr int kMaxCapacity = 256;

    vlSoundFxList() = default;
    virtual ~vlSoundFxList() = default;
    vlSoundFxList(const vlSoundFxList&) = delete;
    vlSoundFxList& operator=(const vlSoundFxList&) = delete;

    // With a name whose "sndDat" file opens, the set reads itself from it; otherwise the old
    // names go and `n` empty slots are made. The count stays.
    void SetNumSounds(int n, const char* name = nullptr);
    // Fills the slot at the count (an empty name leaves it empty); beyond capacity, nothing.
    virtual void AddSound(const char* name);
    virtual void Update() = 0;
    virtual void Read(datAsciiTokenizer& tokens);

    int         GetMaxSounds() const { return static_cast<int>(m_names.size()); }
    int         GetNumSounds() const { return m_count; }
    // The slot's name, "" for an empty slot or an index outside the slots.
    const char* GetSound(int index) const;

protected:
    void Resize(int capacity);

    std::vector<std::string> m_names;
    int                      m_count = 0;
};

class vlSoundFxSelector : public vlSoundFxList {
public:
    void Update() override {}
    void Read(datAsciiTokenizer& tokens) override;

    // Index of the next sound: in order, or at random never repeating the last of 3 or more.
    int Pick();
    // The next pick is `index`, and picks go on in order from there.
    void SetNextPick(int index)
    {
        PickMethod = 1;
        m_lastIndex = index - 1;
    }
    // The name at `Pick`; null when the count is 0 or the slot is empty.
    const char* PickSound();

    int PickMethod = 0;

protected:
    int m_lastIndex = 0;
};

class vlSoundFx : public vlSoundFxSelector {
public:
    vlSoundFx();
    ~vlSoundFx() override;

    void Read(datAsciiTokenizer& tokens) override;
    // Binds the control to the next pick and starts it; with no pick it replays its last sound.
    virtual void Play(sndVolumeGroup* group);
    virtual void Restart(sndVolumeGroup* group);
    void         Stop();
    bool         IsPlaying() const;
    void         SetVolume(float volume);
    void         SetFrequency(float ratio);

    float       GetVolume() const { return m_volume; }
    float       GetFrequency() const { return m_frequency; }
    sndControl* GetControl() const { return m_control.get(); }

protected:
    explicit vlSoundFx(std::unique_ptr<sndControl> control);
    // Binds the control to a picked name with the set's volume, frequency and group.
    void Bind(const char* name, sndVolumeGroup* group);

    float                       m_volume = 1.0f;
    float                       m_frequency = 1.0f;
    std::unique_ptr<sndControl> m_control;
};

class vlSoundFx3D : public vlSoundFx {
public:
    vlSoundFx3D();

    void Read(datAsciiTokenizer& tokens) override;
    void Play(sndVolumeGroup* group) override;
    void Restart(sndVolumeGroup* group) override;
    virtual void Play(const Vector3& position, sndVolumeGroup* group);
    virtual void Restart(const Vector3& position, sndVolumeGroup* group);
    virtual void SetPosition(const Vector3& position);
    // As Play at a position; `restart`: an active sound of the set stops first.
    void PlayAt(const Vector3& position, sndVolumeGroup* group, bool restart);
    void SetRadii(float inner, float outer);

    float         GetRadiusInner() const { return RadiusInner; }
    float         GetRadiusOuter() const { return RadiusOuter; }
    sndControl3D* GetControl3D() const;

protected:
    explicit vlSoundFx3D(std::unique_ptr<sndControl3D> control);

    float RadiusInner = 10.0f;
    float RadiusOuter = 40.0f;
};

class vlSustainedSoundFx : public vlSoundFx3D {
public:
    vlSustainedSoundFx();
    // Each position keeps the sound alive for another second.
    void SetPosition(const Vector3& position) override;
};
