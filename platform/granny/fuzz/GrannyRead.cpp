// Reads arbitrary bytes as a ".GR2" file: a file is either refused with an error message or
// read, and a read file answers sound counts, and every model of it poses under every
// animation and skins its meshes without reading out of range.
// Inputs up to 1 MiB: models with many bones, meshes and animation keys.
#include "platform/granny/Granny.h"
#include "platform/granny/MemoryFileReader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Set by the log callback and cleared before each input, so a null file that came without a
// message can be told from a proper refusal.
bool g_logged = false;

void PoseAndSkin(granny_model* model, const granny_file_info& info)
{
    const granny_int32 bones = model->Skeleton->BoneCount;
    granny_model_instance* instance = GrannyInstantiateModel(model);
    granny_local_pose* local = GrannyNewLocalPose(bones);
    granny_world_pose* world = GrannyNewWorldPose(bones);
    for (granny_int32 a = 0; a < info.AnimationCount; ++a) {
        granny_control* control = GrannyPlayControlledAnimation(0.0f, info.Animations[a], instance);
        // Half the duration puts the clock between the ends: keys at 0 and 1 second are sampled at
        // 0.5, where two keys have to be blended.
        GrannySetControlRawLocalClock(control, info.Animations[a]->Duration * 0.5f);
    }
    GrannySampleModelAnimations(instance, 0, bones, local);
    GrannyBuildWorldPose(model->Skeleton, 0, bones, local, nullptr, world);
    std::vector<float> out;
    for (granny_int32 m = 0; m < model->MeshBindingCount; ++m) {
        const granny_mesh* mesh = model->MeshBindings[m].Mesh;
        // Eight floats a vertex, three of position, three of normal and two of texture
        // coordinates: 10 vertices need 80 floats, or 320 bytes.
        out.assign(static_cast<std::size_t>(GrannyGetMeshVertexCount(mesh)) * 8, 0.0f);
        granny_mesh_deformer* deformer =
            GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), GrannyPNT332VertexType, GrannyDeformPositionNormal);
        granny_mesh_binding* binding = GrannyNewMeshBinding(mesh, model->Skeleton, model->Skeleton);
        // Without a deformer the vertices are converted and copied instead, so both ways of
        // filling the buffer are run.
        if (deformer)
            GrannyDeformVertices(deformer, GrannyGetMeshBindingToBoneIndices(binding),
                                 GrannyGetWorldPoseComposite4x4Array(world), GrannyGetMeshVertexCount(mesh),
                                 GrannyGetMeshVertices(mesh), out.data());
        else
            GrannyCopyMeshVertices(mesh, GrannyPNT332VertexType, out.data());
        GrannyFreeMeshBinding(binding);
        GrannyFreeMeshDeformer(deformer);
    }
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(local);
    GrannyFreeModelInstance(instance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The limit is 1,048,576 bytes. Larger inputs return before any global state is touched.
    if (size > (1u << 20)) return 0;
    SetGrannyMemoryFile(data, size);
    g_logged = false;
    GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
    const granny_log_callback log{[](granny_log_message_type, granny_int32, const char*, void*) { g_logged = true; },
                                  nullptr};
    GrannySetLogCallback(&log);
    granny_file* file = GrannyReadEntireFile("input.GR2");
    // Aborting is how a broken promise reaches the fuzzer, which records the input as a crash.
    if (!file && !g_logged) std::abort();
    if (file) {
        const granny_file_info* info = GrannyGetFileInfo(file);
        // The name is text taken from the input, so it cannot be longer than the input itself.
        if (info->ModelCount < 0 || info->AnimationCount < 0 || std::strlen(info->ArtToolName) > size) std::abort();
        // Posing comes before the file is freed, since the models and animations belong to it.
        for (granny_int32 m = 0; m < info->ModelCount; ++m) PoseAndSkin(info->Models[m], *info);
        GrannyFreeFile(file);
    }
    return 0;
}
