/*
 * Builds two small GLB files in memory: a textured, skinned cylinder as a hero model, and a
 * one-second walk for the same skeleton. Both functions start with AddHeroBones, because the bone
 * names are what ties the animation to the model. Nodes, textures and materials are added before
 * whatever refers to them, since each call returns the index that the next ones need.
 */
#include "platform/granny/GlbSamples.h"

#include "platform/granny/GlbWriter.h"

#include <cmath>

namespace {

// The three bones every sample file names, so that animations find the hero's bones.
void AddHeroBones(GlbWriter& writer, std::uint32_t bones[3])
{
    // Each offset is relative to the parent, so the bones stand at heights 0, 20 and 40.
    const float origin[3] = {0, 0, 0}, up[3] = {0, 0, 20};
    bones[0] = writer.AddNode("Bip01", origin);
    bones[1] = writer.AddNode("Bip01 Spine", up, static_cast<std::int32_t>(bones[0]));
    bones[2] = writer.AddNode("Bip01 Head", up, static_cast<std::int32_t>(bones[1]));
}

}  // namespace

std::vector<std::uint8_t> MakeSampleHeroModel()
{
    GlbWriter writer;
    std::uint32_t bones[3];
    AddHeroBones(writer, bones);
    const std::uint32_t skin = writer.AddSkin({bones[0], bones[1], bones[2]}, "Hero");

    std::vector<std::uint32_t> pixels(16 * 16);
    // A checkerboard of 4-pixel squares, four to a side.
    for (std::uint32_t y = 0; y < 16; ++y)
        for (std::uint32_t x = 0; x < 16; ++x)
            pixels[y * 16 + x] = ((x / 4 + y / 4) % 2) ? 0xFFC08040u : 0xFF3050A0u;
    const std::uint32_t texture = writer.AddTexture("hero.tga", 16, 16, pixels);
    const auto material = static_cast<std::int32_t>(writer.AddMaterial("Hero Skin", static_cast<std::int32_t>(texture)));

    constexpr int kAround = 10, kRings = 5;
    std::vector<GlbWriter::Vertex> vertices;
    for (int ring = 0; ring <= kRings; ++ring)
        for (int step = 0; step <= kAround; ++step) {
            const float angle = 6.2831855f * static_cast<float>(step) / kAround;
            const float z = 60.0f * static_cast<float>(ring) / kRings;
            GlbWriter::Vertex vertex{};
            vertex.position[0] = 10.0f * std::cos(angle);
            vertex.position[1] = 10.0f * std::sin(angle);
            vertex.position[2] = z;
            vertex.normal[0] = std::cos(angle);
            vertex.normal[1] = std::sin(angle);
            vertex.uv[0] = static_cast<float>(step) / kAround;
            vertex.uv[1] = static_cast<float>(ring) / kRings;
            // Each vertex follows one bone fully, numbered in the order given to AddSkin: rings at
            // 0 and 12 take bone 0, 24 and 36 bone 1, 48 and 60 bone 2.
            vertex.bones[0] = static_cast<std::uint8_t>(z < 20.0f ? 0 : z < 40.0f ? 1 : 2);
            vertex.weights[0] = 1.0f;
            vertices.push_back(vertex);
        }
    GlbWriter::Primitive body;
    body.material = material;
    for (int ring = 0; ring < kRings; ++ring)
        for (int step = 0; step < kAround; ++step) {
            // A row is kAround + 1 vertices long because of the repeated one. Both triangles of
            // each square run counter-clockwise seen from outside, matching the outward normals.
            const auto at = [&](int r, int s) { return static_cast<std::uint32_t>(r * (kAround + 1) + s); };
            body.indices.insert(body.indices.end(), {at(ring, step), at(ring, step + 1), at(ring + 1, step + 1)});
            body.indices.insert(body.indices.end(), {at(ring, step), at(ring + 1, step + 1), at(ring + 1, step)});
        }
    writer.AddMesh("Hero Body", vertices, {body}, static_cast<std::int32_t>(skin));
    writer.SetArtName("C:\\art\\hero\\hero.max");
    return writer.Write();
}

std::vector<std::uint8_t> MakeSampleWalkAnimation()
{
    GlbWriter writer;
    std::uint32_t bones[3];
    AddHeroBones(writer, bones);
    const std::uint32_t walk = writer.AddAnimation("Walk01");
    // Three values for each key: the root moves 10 units along negative Y in one second.
    writer.AddChannel(walk, bones[0], "translation", {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    const float half = 0.70710678f;
    // Four values for each key, a quaternion as x, y, z, w: from no rotation to 90 degrees about
    // Z, as half is the sine and cosine of 45 degrees.
    writer.AddChannel(walk, bones[1], "rotation", {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0, half, half});
    writer.SetArtName("C:\\art\\hero\\walk01.max");
    return writer.Write();
}
