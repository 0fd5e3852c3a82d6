/*
 * Builds text models in memory, writes them to the scratch folder and lets a test load them by
 * name. ModelText gathers the sections as strings while counting their entries, and Text puts the
 * header in front of them. RigidPacket supplies packet bodies for it, and ModelTest prepares the
 * folder and the model table before a test and resets the loader's globals after it. Counts that
 * are not derived are left to the caller, so a test can also describe a broken model.
 */
#pragma once
// Model tests: the texture test's scratch folder with a "model" folder, and text model files
// built from their parts.

#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/texture/tests/TextureTestSupport.h"

#include <sstream>
#include <string>

// A text model: the header counts from the arrays given, then the arrays, materials and packets.
struct ModelText {
    // Set this before calling Material: both Material and Text compare it with the 1.10 header to
    // decide whether to write the attributes and reskins lines.
    std::string version = "version: 1.10\n";
    std::string positions, normals, colours, tex1, tex2;
    // The builder methods raise nv, nc and nt1. The other counts, matrices and reskins among them,
    // stay as the test sets them.
    int         nv = 0, nn = 0, nc = 0, nt1 = 0, nt2 = 0, matrices = 0, reskins = 0;
    std::string materials;
    int         materialCount = 0;
    std::string packets;

    ModelText& Position(float x, float y, float z)
    {
        positions += "v " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        ++nv;
        return *this;
    }
    ModelText& Tex(float u, float v)
    {
        tex1 += "t1 " + std::to_string(u) + " " + std::to_string(v) + "\n";
        ++nt1;
        return *this;
    }
    ModelText& Colour(const char* rgba)
    {
        colours += std::string("c ") + rgba + "\n";
        ++nc;
        return *this;
    }
    // A material block with its packet count, lighting mode, diffuse colour and textures.
    ModelText& Material(const std::string& name, int packetCount, const std::string& texture = "",
                        const char* illum = "diffuse", const char* diffuse = "1 1 1",
                        const std::string& attributes = "attributes: 0\n")
    {
        // The packet count is written as given and not checked against the Packet calls. A
        // non-empty texture name sets "textures: 1" and adds the texture line, so the two stay in
        // step.
        materials += "mtl " + name + " {\npackets: " + std::to_string(packetCount) +
                     "\nprimitives: 1\ntextures: " + std::string(texture.empty() ? "0" : "1") + "\nillum: " + illum +
                     "\nambient: 0.5 0.5 0.5\ndiffuse: " + diffuse + "\nspecular: 0 0 0\n" +
                     (texture.empty() ? "" : "texture: 0 " + texture + "\n") +
                     (version == "version: 1.10\n" ? attributes : "") + "}\n";
        ++materialCount;
        return *this;
    }
    ModelText& Packet(const std::string& body)
    {
        packets += body;
        return *this;
    }
    std::string Text() const
    {
        std::ostringstream out;
        // Adjuncts and primitives are written as 0 whatever the packets hold; the real numbers
        // stand in each packet's own header.
        out << version << "verts: " << nv << "\nnormals: " << nn << "\ncolors: " << nc << "\ntex1s: " << nt1
            << "\ntex2s: " << nt2 << "\ntangents: 0\nmaterials: " << materialCount
            << "\nadjuncts: 0\nprimitives: 0\nmatrices: " << matrices << "\n";
        if (version == "version: 1.10\n")
            out << "reskins: " << reskins << "\n";
        out << positions << normals << colours << tex1 << tex2 << materials << packets;
        return out.str();
    }
};

// A rigid packet over vertices 0 .. count - 1 (each adjunct naming position i, texture i) with
// the given primitives.
inline std::string RigidPacket(int vertices, int primitives, const std::string& body)
{
    // The primitive count is the caller's word and must match the lines in body. RigidPacket(3, 1,
    // "tri 0 1 2\n") starts with "packet 3 1 1 {", the last 1 being the single palette entry that
    // "mtx 0" fills.
    std::string text = "packet " + std::to_string(vertices) + " " + std::to_string(primitives) + " 1 {\n";
    for (int i = 0; i < vertices; ++i)
        text += "adj " + std::to_string(i) + " 0 0 " + std::to_string(i) + " 0 0\n";
    return text + body + "mtx 0\n}\n";
}

class ModelTest : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        std::filesystem::create_directories(scratch.Path() / "model");
        gfxModelInitTable();
    }
    // Tests may change these two globals, so they return to their defaults here, even after a
    // failed assertion has left the test early.
    void TearDown() override
    {
        gfxModelExtension = "mod";
        gfxModelDrawLastSuffix = nullptr;
        TextureTest::TearDown();
    }
    void WriteModel(const std::string& name, const std::string& text) const
    {
        scratch.WriteFile("model/" + name + ".mod", text.data(), text.size());
    }
    void WriteModel(const std::string& name, const Bytes& bytes) const
    {
        scratch.WriteFile("model/" + name + ".mod", bytes.data(), bytes.size());
    }
    // The indices a model's index buffer holds.
    static std::vector<std::uint16_t> Indices(const gfxModel& model)
    {
        // Length is in bytes and an index takes two, so a single triangle's 6 bytes give 3
        // indices.
        const auto* data = reinterpret_cast<const std::uint16_t*>(model.indexBuffer->Data());
        return {data, data + model.indexBuffer->Length() / 2};
    }
};
