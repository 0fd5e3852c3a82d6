// Skinning a 3,000-vertex mesh over 4 bones with GrannyDeformVertices against a plain GLM loop
// over the same vertices and matrices (positions and normals, four weights a vertex).
#include "platform/granny/GlbWriter.h"
#include "platform/granny/Granny.h"
#include "platform/granny/MemoryFileReader.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kVertices = 3000, kBones = 4;

// Builds one posed mesh through the runtime's whole path: a file written in memory, read, played,
// sampled and posed, with its binding and deformer. The constructor's order matters, as later
// steps use the pointers of earlier ones.
struct Skinned {
    std::vector<std::uint8_t> bytes;
    granny_file*              file = nullptr;
    granny_model_instance*    instance = nullptr;
    granny_local_pose*        local = nullptr;
    granny_world_pose*        world = nullptr;
    granny_mesh_binding*      binding = nullptr;
    granny_mesh_deformer*     deformer = nullptr;
    const granny_mesh*        mesh = nullptr;
    std::vector<GlbWriter::Vertex> vertices;

    Skinned()
    {
        GlbWriter writer;
        std::vector<std::uint32_t> joints;
        const float up[3] = {0, 0, 10}, origin[3] = {0, 0, 0};
        // A chain of bones: bone 0 at the origin with parent -1, each next one 10 up from the one
        // before.
        for (int b = 0; b < kBones; ++b)
            joints.push_back(writer.AddNode("Bone" + std::to_string(b), b ? up : origin, b ? static_cast<std::int32_t>(b - 1) : -1));
        const std::uint32_t skin = writer.AddSkin(joints);
        for (int v = 0; v < kVertices; ++v) {
            GlbWriter::Vertex vertex{};
            // Points on a cylinder wall of radius 10, with z running 0 to 39 over and over; the
            // normals are unit length and point straight out.
            const float a = static_cast<float>(v) * 0.01f;
            vertex.position[0] = 10.0f * std::cos(a);
            vertex.position[1] = 10.0f * std::sin(a);
            vertex.position[2] = static_cast<float>(v % 40);
            vertex.normal[0] = std::cos(a);
            vertex.normal[1] = std::sin(a);
            for (int w = 0; w < 4; ++w) {
                // Vertex 5 gets bones 1, 2, 3, 0. Four nonzero weights that sum to 1 make each
                // vertex use all the bones.
                vertex.bones[w] = static_cast<std::uint8_t>((v + w) % kBones);
                vertex.weights[w] = 0.25f;
            }
            vertices.push_back(vertex);
        }
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i + 2 < kVertices; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
        writer.AddMesh("Body", vertices, {{indices, -1}}, static_cast<std::int32_t>(skin));
        const std::uint32_t turn = writer.AddAnimation("Turn");
        // Bone 1 turns from no rotation at time 0 to 45 degrees about z at time 1; 0.38268343 and
        // 0.92387953 are the sine and cosine of 22.5 degrees.
        writer.AddChannel(turn, joints[1], "rotation", {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0, 0.38268343f, 0.92387953f});
        bytes = writer.Write();
        // Must come before the read; bytes is a member, so the served image stays in place after
        // the constructor.
        SetGrannyMemoryFile(bytes.data(), bytes.size());
        GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
        file = GrannyReadEntireFile("skinned.GR2");
        granny_file_info* info = GrannyGetFileInfo(file);
        granny_model* model = info->Models[0];
        mesh = model->MeshBindings[0].Mesh;
        instance = GrannyInstantiateModel(model);
        local = GrannyNewLocalPose(kBones);
        world = GrannyNewWorldPose(kBones);
        granny_control* control = GrannyPlayControlledAnimation(0.0f, info->Animations[0], instance);
        // Half way between the keys, so bone 1 and the bones below it are posed with a 22.5 degree
        // turn.
        GrannySetControlRawLocalClock(control, 0.5f);
        GrannySampleModelAnimations(instance, 0, kBones, local);
        GrannyBuildWorldPose(model->Skeleton, 0, kBones, local, nullptr, world);
        binding = GrannyNewMeshBinding(mesh, model->Skeleton, model->Skeleton);
        deformer = GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), GrannyPNT332VertexType, GrannyDeformPositionNormal);
    }
    ~Skinned()
    {
        GrannyFreeMeshDeformer(deformer);
        GrannyFreeMeshBinding(binding);
        GrannyFreeWorldPose(world);
        GrannyFreeLocalPose(local);
        GrannyFreeModelInstance(instance);
        // Last, because the mesh, model and animation used above belong to the file.
        GrannyFreeFile(file);
    }
};

void BM_DeformVerticesVersusGlm(benchmark::State& state)
{
    Skinned skinned;
    const float* composite = GrannyGetWorldPoseComposite4x4Array(skinned.world);
    // The same matrices for GLM: row-vector rows become column-vector columns.
    glm::mat4 matrices[kBones];
    for (int b = 0; b < kBones; ++b) std::memcpy(&matrices[b][0][0], composite + b * 16, 64);
    // Eight floats a vertex, as GrannyDeformVertices writes position, normal and texture
    // coordinates.
    std::vector<float> ours(kVertices * 8);
    std::vector<glm::vec3> positions(kVertices), normals(kVertices);
    using Clock = std::chrono::steady_clock;
    // Both loops run within one benchmark iteration, so each is timed by hand and the reported
    // iteration time covers both.
    double oursSeconds = 0, glmSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        GrannyDeformVertices(skinned.deformer, GrannyGetMeshBindingToBoneIndices(skinned.binding), composite, kVertices,
                             GrannyGetMeshVertices(skinned.mesh), ours.data());
        // Keeps the compiler from dropping work whose results are not read.
        benchmark::DoNotOptimize(ours.data());
        oursSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        for (int v = 0; v < kVertices; ++v) {
            const GlbWriter::Vertex& in = skinned.vertices[static_cast<std::size_t>(v)];
            glm::mat4 m(0.0f);
            // Uses the vertex's own bone numbers directly, which agrees with the binding, as it
            // maps bones inside the skeleton to themselves.
            for (int w = 0; w < 4; ++w) m += in.weights[w] * matrices[in.bones[w]];
            positions[static_cast<std::size_t>(v)] = glm::vec3(m * glm::vec4(in.position[0], in.position[1], in.position[2], 1.0f));
            normals[static_cast<std::size_t>(v)] = glm::mat3(m) * glm::vec3(in.normal[0], in.normal[1], in.normal[2]);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(normals.data());
        glmSeconds += std::chrono::duration<double>(Clock::now() - start).count();
    }
    // Above 1 means GrannyDeformVertices was faster: 6 ms of GLM against 3 ms gives 2. With no
    // time measured the result is 0, not a division by zero.
    state.counters["glm_time_over_ours"] = oursSeconds > 0 ? glmSeconds / oursSeconds : 0.0;
}
BENCHMARK(BM_DeformVerticesVersusGlm);

}  // namespace
