// Text model files through the silhouette-mesh reader (with adjacency), then silhouettes found
// and drawn from a few points, also with the mesh scaled and flattened, with the tokenizer's
// fatal reports caught.
// Inputs up to 64 KiB: a mesh of a few thousand triangles in text.

#include "racing/vleffects/shadows/ShadowMesh.h"
#include "racing/zel/src/gfx/model/fuzz/ModelFileFuzz.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzModelFile("f.mod", std::string(reinterpret_cast<const char*>(data), size), [] {
        vlShadowMesh mesh;
        if (!mesh.Load("f", true))
            return;
        for (const Vector3& eye : {Vector3{5, 0, 0}, Vector3{-3, 4, 2}, Vector3{0, 0, 0}}) {
            mesh.FindSilhouette(eye);
            mesh.DrawSilhouette();
        }
        // Placed scaled, then flattened to nothing.
        for (const float height : {3.0f, 0.0f}) {
            mesh.world = Matrix34{{2, 0, 0}, {0, height, 0}, {0, 0, 0.5f}, {1, 2, 3}};
            mesh.FindSilhouette({4, 1, -2});
            mesh.DrawSilhouette();
        }
    });
    return 0;
}
