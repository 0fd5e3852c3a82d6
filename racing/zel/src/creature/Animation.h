#pragma once
// crAnimation: an animation clip, a run of crFrame poses read from an ".anim" file ("cmp"
// compressed, "ani", "ANI1" or a bare header) and shared by name with a reference count.
//
// A file is refused (Load false, Create null) when its counts do not fit its size, when a frame
// or channel count is 0 or the channel count is not a multiple of 3, when a compressed word
// index lies outside its frame, or when a value is NaN or infinite. Values are packed with the
// crTranslationRange in force at load. Clips from a preloaded "ANI0" resource are built once
// into native clips that Release never frees. Main thread only.

#include "racing/zel/src/creature/Frame.h"
#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Stream;
struct datResourceInfo;

class crAnimation {
public:
    enum : std::uint8_t { kLooping = 0x1, kSecondTable = 0x4 };

    std::uint16_t frameCount = 0;
    std::uint8_t  channelCount = 0;
    std::uint8_t  flags = kLooping;
    float         motionDistance = 0.0f;
    crFrame*      frames = nullptr;   // owned (tag "animation"), over one value block
    int           refCount = 1;
    Vector3       motionVector{0, 0, 0};

    crAnimation() = default;
    ~crAnimation();
    crAnimation(const crAnimation&) = delete;
    crAnimation& operator=(const crAnimation&) = delete;

    static crAnimation* Create(const char* name, int flags = 0);
    static crAnimation* CreateFrom(const char* folder, const char* name, int flags = 0);
    // Drops one reference; at zero the clip leaves its name table and is freed.
    void Release();
    // Empties the name tables (shut-down), freeing the resource clips.
    static void ShutdownTables();

    bool Load(const char* folder, const char* name, int flags = 0);
    bool Load(Stream& stream, const char* name);

    // The frame at phase p: a stored frame, or `out` filled by interpolation.
    const crFrame* GetFrame(crFrame& out, float phase) const;

    static std::int16_t Pack(float x, int channel);
    static void         RelocateResource(const datResourceInfo& resource);

    bool IsLooping() const { return (flags & kLooping) != 0; }

private:
    bool AllocateFrames();
    std::int16_t* m_block = nullptr;   // owned: every frame's values
    bool          m_permanent = false;
};
