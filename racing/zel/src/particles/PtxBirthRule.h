#pragma once
// swPtxBirthRule: the tunable rule ("ptx" tune files) behind every software particle: how long a
// particle lives, how it spreads at birth, falls, slows, grows, fades, spins and animates. Rules
// are loaded once per name, cached and reference counted (Get adds a reference, Release drops
// one and deletes the rule at zero). Sizes, colours, forces and angles are precomputed into a
// 128-step life table so that particles look them up instead of computing them each frame.
//
// Bad data: numbers that are not finite stop at the tune reader (the default stays); a tile
// range whose end lies below its start is clamped to the start, frames are clamped to the
// texture grid (more than 256 frames warns), and a grid wider than 8 draws with the 8 by 8
// frame table. Main thread only; Get and Release allocate, the lookups do not.

#include "racing/zel/src/math/Vector.h"
#include "racing/zel/src/parse/FileIO.h"

#include <cstdint>

class gfxTexture;
class vlRandom;

struct swPtxLifeStep {
    float         sizeX, sizeY;
    std::uint32_t colour;   // A8R8G8B8
    Vector3       acceleration;
    Vector3       damping;
    float         angle, sine, cosine;
};

// Per channel a + (b - a) t, alpha times s; clamped to 0..255, rounded to nearest.
std::uint32_t swPtxLerpColor(std::uint32_t a, std::uint32_t b, float t, float s);
// A colour of 0..1 channels packed A8R8G8B8, each channel x 255 truncated (low 8 bits).
std::uint32_t swPtxPackColor(const Vector4& colour);

class swPtxBirthRule : public parFileIO {
public:
    static constexpr int kSteps = 128;
    static constexpr int kNameSize = 40;

    // The cached rule of that name with one more reference (loaded on first use).
    static swPtxBirthRule* Get(const char* name);
    // Drops one reference; at zero the rule leaves the cache and is deleted. Null is ignored.
    static void Release(swPtxBirthRule* rule);
    // One more reference to a rule already held (buffer particles keep their rule alive).
    void AddRef() { ++m_refs; }
    // Rules alive in the cache.
    static int CacheCount();
    // Sizes the cache's name table for at least `slots` names while it holds no rule (the game
    // does so at start-up); its slot array is still made by the first Get.
    static void SizeCache(int slots);
    static int  CacheSlotCount();

    // Takes the caller's texture reference (none: untextured) and the frame grid (at least 1).
    void SetTexture(gfxTexture* texture, int columns, int rows);
    void SetTextureByName(const char* name, int columns, int rows);
    void BuildTables();
    void OnRadius();
    void OnColor();
    void OnGravity();
    void OnDamping();
    void OnRotateSpeed();
    void CheckFrames();

    const swPtxLifeStep& Step(int k) const { return m_steps[k]; }
    // Effects that shape their particles themselves rewrite steps of the table.
    swPtxLifeStep&       Step(int k) { return m_steps[k]; }
    // The life-table step of a life fraction: rounded (or truncated), at most 127.
    static int StepOf(float lifeFraction, bool truncate);
    // A frame to be born with: StartTextureTile + r mod (tile range).
    int   PickFrame(int r) const;
    // The frame drawn at game time T for a particle born with `birthFrame`.
    int   FrameAt(int birthFrame, float time) const;
    // Life (seconds) of a newly born particle, drawn from `random`.
    float DrawLife(vlRandom& random) const;

    gfxTexture* Texture() const { return m_texture; }
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int References() const { return m_refs; }

    void        AddFields(datParser& parser) override;
    void        PostLoad() override {}
    void        PreSave() override {}
    const char* GetDirectory() const override { return m_directory; }
    const char* GetClassName() const override { return "ptx"; }

    // The file's fields, read by name by the particle code of the game.
    char    TextureName[kNameSize] = {};
    Vector3 PositionVar{0, 0, 0};
    float   RadiusVar = 0.0f;
    Vector2 RadiusBirth{1, 1};
    float   RadiusDeathPercent = 1.0f;
    float   Life = 1.0f;
    float   LifeVar = 0.0f;
    Vector3 Velocity{0, 0, 0};
    Vector3 VelocityVar{0, 0, 0};
    Vector3 VelocityDamping{0, 0, 0};
    float   Gravity = -9.8f;
    std::int16_t StartTextureTile = 0;
    std::int16_t EndTextureTile = 0;
    bool    cycleFrames = false;
    Vector4 ColorBirth{1, 1, 1, 1};
    Vector4 ColorDeath{1, 1, 1, 1};
    int     NumInitialParticles = 0;
    float   Rate = 0.0f;
    int     Type = 0;
    float   FrameRate = 30.0f;
    Vector3 Freq{0, 0, 0};
    Vector3 FreqVar{0, 0, 0};
    int     BlendSet = 1;
    int     ColorRamp = 0;
    bool    RotatePtx = false;
    float   RotateSpeed = 0.0f;
    float   RotateVar = 0.0f;
    bool    ColorMod = false;
    float   MinShadowClamp = 0.0f;

protected:
    swPtxBirthRule() = default;
    ~swPtxBirthRule() override;
    // Reads the rule's tune file, takes its texture and builds its tables; answers whether the
    // file was read (the defaults stay otherwise).
    bool LoadAndBuild();

private:
    char          m_directory[64] = {};
    std::int32_t  m_refs = 0;
    gfxTexture*   m_texture = nullptr;   // counted by the texture table
    std::int16_t  m_columns = 1;
    std::int16_t  m_rows = 1;
    swPtxLifeStep m_steps[kSteps] = {};
};
