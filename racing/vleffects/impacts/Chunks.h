#pragma once
// Debris and tracers. vlChunkSet is one ring of 127 model chunks that tumble under gravity,
// turning by their own spin every update, until their life runs out, when they are parked far
// below the world; spawning overwrites the oldest chunk. vlTracerSet is the same ring without a
// model: glowing streaks that fly along their velocity and light the city around them.
// vlChunks holds the five chunk rings (models "chunk0" to "chunk4") and the tracers.
//
// The city layer creates the one vlChunks when it loads and destroys it when it unloads; the
// game frame updates it, the race's view draws it, entering the game or a replay resets the
// chunks (tracers keep their lives). A set whose model is missing moves its chunks but draws
// none; a spawn mask without any of the bits 0 to 4 does nothing. Random draws come from the
// effects stream. Main thread only; nothing allocates after Create.

#include "racing/zel/src/gfx/model/ModelHolder.h"
#include "racing/zel/src/math/Quaternion.h"
#include "racing/zel/src/math/Vector.h"

class gfxTexture;

class vlChunkSet {
public:
    static constexpr int kCount = 127;

    struct Chunk {
        Quaternion orientation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3    position{0, 0, 0};
        Vector3    velocity{0, 0, 0};
        Quaternion spin{1.0f, 0.0f, 0.0f, 0.0f};
        float      life = 0.0f;
    };

    void Spawn(int count, float life, const Vector3& position, const Vector3& velocity, const Vector3& spread);
    void Update(float dt);
    // Every life 0.
    void Kill();
    // The chunks with the model; nothing without one or without live chunks.
    void Draw() const;

    gfxModelHolder model;
    const Chunk& Get(int i) const { return m_chunks[i]; }
    int  Cursor() const { return m_cursor; }
    int  LiveCount() const { return m_live; }

protected:
    // Moves every chunk one step; false for a parked one.
    bool Move(Chunk& chunk, float dt);

    Chunk m_chunks[kCount];
    int   m_cursor = 0;
    int   m_live = 0;
};

class vlTracerSet : public vlChunkSet {
public:
    // Turns each tracer to look along its velocity instead of spinning it.
    void Update(float dt);
    void Draw() const;

    gfxTexture* texture = nullptr;   // one reference
};

class vlChunks {
public:
    static constexpr int kSets = 5;

    static vlChunks* Create();
    static void      Destroy();
    static vlChunks* GetInstance();

    // Loads the five models and the tracer texture.
    void Init();
    void SpawnChunks(int count, float life, const Vector3& position, const Vector3& velocity, const Vector3& spread,
                     unsigned mask);
    void SpawnTracers(int count, float life, const Vector3& position, const Vector3& velocity);
    void Reset();
    void Update(float dt);
    void Draw() const;

    vlChunkSet&  Set(int i) { return m_sets[i]; }
    vlTracerSet& Tracers() { return m_tracers; }

private:
    vlChunks() = default;
    ~vlChunks();

    vlChunkSet  m_sets[kSets];
    vlTracerSet m_tracers;
};
