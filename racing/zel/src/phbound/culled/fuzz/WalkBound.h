#pragma once
// Shared by the culled-bound fuzz targets: puts the single-bound tests to a bound that a reader
// accepted, over the floor region the seeds use, and saves it as text, so that every tree or
// grid a reader lets through is walked.

#include <cstdint>
#include <vector>

#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phcore/ProbeHit.h"

inline void FuzzWalkBound(const phBound& bound)
{
    for (const phProbe& probe : {phProbe{0, {5, 5, 5}, {5, -5, 5}}, phProbe{0, {-50, 1, -40}, {60, -2, 30}},
                                 phProbe{0, {3, 0.5f, 3}, {3, 0.5f, 3}}}) {
        phProbeHit hit{};
        bound.TestProbe(probe, &hit, 1.0f);
    }
    Vector3 position, normal;
    float depth;
    bound.TestSphere({1, 0.5f, 1}, 2.0f, position, normal, depth);
    bound.TestHotdog({-1, 0.2f, 0}, {2, 0, 0}, 0.5f, 2.0f, position, normal, depth, true);
    bound.TestHotdog({-1, 0.2f, 0}, {2, 0, 0}, 0.5f, 2.0f, position, normal, depth, false);
}

// The text form, written into a buffer large enough for the biggest input's bound.
inline void FuzzSaveBound(const phBound& bound)
{
    std::vector<std::uint8_t> out(1 << 20);
    Stream* saved = Stream::OpenMemory(out.data(), static_cast<int>(out.size()), false);
    datAsciiTokenizer writer("out.bnd", saved);
    phBoundFile::Save(writer, bound, phBoundFile::kVersion);
    saved->Close();
}
