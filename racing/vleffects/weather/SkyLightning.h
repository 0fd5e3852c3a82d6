#pragma once
// vlSkyLightning: the storm over a rainy race. Every few seconds (4 to 12, from the effects'
// random stream) a bolt strikes from the clouds to the ground at a random bearing some way off
// around the viewer and shows for a quarter of a second; each strike draws a fresh seed, so every
// bolt has its own shape, steady while it shows. The race layer makes it for rainy weather and
// deletes it at unload; the game frame updates it; each view draws it with the effects.
// Main thread only; nothing allocates after Create.

#include <cstdint>

class vlSkyLightning {
public:
    static constexpr float kMinGap = 4.0f;      // seconds between strikes
    static constexpr float kMaxGap = 12.0f;
    static constexpr float kFlashSeconds = 0.25f;
    static constexpr float kDistance = 150.0f;  // of the strike from the viewer
    static constexpr float kHeight = 120.0f;    // of the cloud end above the viewer's ground
    static constexpr int   kDepth = 5;

    static vlSkyLightning* Create();
    static void            Destroy();
    static vlSkyLightning* GetInstance();

    // `seconds`: this frame's step.
    void Update(float seconds);
    // The bolt while it flashes, placed around the current camera.
    void Draw() const;

    bool          IsFlashing() const { return m_flash > 0.0f; }
    std::uint32_t GetSeed() const { return m_seed; }

private:
    vlSkyLightning();

    float         m_untilStrike;
    float         m_flash = 0.0f;      // seconds of the flash left
    float         m_bearing = 0.0f;    // radians about the up axis
    std::uint32_t m_seed = 0;
    int           m_branches = 3;
};
