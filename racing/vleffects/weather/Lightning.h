#pragma once
// vlLightning: a jagged bolt between two points, built by recursive midpoint displacement,
// coloured from its start outwards and drawn as two crossed ribbons facing the camera, with
// random side branches that branch again. Drawing is deterministic: the same points, seed and
// arguments give the same bolt, branches included (the generator is the game's LCG, seeded per
// bolt, so it never disturbs other streams).
//
// Bounds: the depth is held to 0..kMaxDepth (2^depth + 1 points fit the kMaxPoints table) and
// the branch count to 0..kMaxBranches; each branch level lowers both, so the recursion ends.
// Main thread only; nothing allocates.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class Matrix34;

class vlLightning {
public:
    static constexpr int kMaxPoints = 64;
    static constexpr int kMaxDepth = 5;
    static constexpr int kMaxBranches = 4;

    // "fx_lightning", loaded with the race and released when it unloads.
    static void LoadTexture();
    static void ReleaseTexture();

    // Builds and draws one bolt from `start` to `end` (placed by `placement`) and its branches.
    // `growth` moves the colour front along the bolt (0: the first colour at the start only);
    // `jitter` scatters the branch ends around the bolt's end.
    static void Draw(const Vector3& start, const Vector3& end, const Matrix34& placement, const Vector4& first,
                     const Vector4& second, int depth, std::uint32_t seed, int branches, const Vector3& bend,
                     float growth, bool jitter, float width);

    // The points of the last bolt drawn (the last branch's, after branches) (tests).
    static int            PointCount();
    static const Vector3* Points();
    // The colour of the last bolt at point i.
    static Vector4 ColourAt(int i);
};
