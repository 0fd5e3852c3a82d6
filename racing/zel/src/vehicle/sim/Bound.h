#pragma once
// vehBound: the collision shape of a car body: a polygon-mesh bound whose every material slot
// points at one surface that the bound owns, so the car's friction and elasticity are set for
// the whole body at once (and two cars never share them).
//
// Files in the folder "bound" under the bound's name (a car's: "<model>_bound"):
// - binary "bbnd": a little-endian int32 110, then the mesh's binary body (no kind number);
// - text "bnd": "version:" 1.01, 1.1 or 1.10; for 1.1/1.10 "type:" and one word follow, then
//   the mesh's text body; 1.01 files are read whole by the mesh's own 1.01 reader.
// A binary file is preferred. A loaded resource of type "VBN0" under the name holds the same
// bytes as a "bbnd" file; it is decoded into a new bound (every count checked by the mesh's
// reader), never used in place. Main thread only.

#include <cstdint>
#include <memory>

#include "racing/zel/src/phbound/BoundGeometry.h"
#include "racing/zel/src/phcore/materials/Surface.h"

struct datResourceInfo;

class vehBound : public phBoundGeometry {
public:
    static constexpr int kVersion = 110;

    vehBound();
    ~vehBound() override;

    // A new bound from the "VBN0" resource or the files (caller owns); none, with an error,
    // when neither gives one.
    static std::unique_ptr<vehBound> Load(const char* name);
    // A closed box over the two corners (caller owns).
    static std::unique_ptr<vehBound> MakeBox(const Vector3& boxMin, const Vector3& boxMax);
    // The resource handler of "VBN0" entries: reports an image that does not start as a
    // vehicle bound.
    static void FixUp(const datResourceInfo& resource);

    // Whether the files hold the bound, binary ("bbnd") or text ("bnd"), in the folder "bound".
    static bool InFiles(const char* name);
    bool LoadFromFile(const char* name);
    // The bytes of a "bbnd" file, from memory.
    bool LoadImage(const std::uint8_t* bytes, std::uint32_t size);
    void SetSurface(const phSurface& surface);
    void SetFriction(float friction) { m_surface->SetFriction(friction); }
    void SetElasticity(float elasticity) { m_surface->SetElasticity(elasticity); }
    const phSurface& GetSurface() const { return *m_surface; }

private:
    bool ReadBinary(datAsciiTokenizer& tokenizer, const char* name);
    // Points every material slot at the own surface.
    void UseOwnSurface();

    std::unique_ptr<phSurface> m_surface;
};
