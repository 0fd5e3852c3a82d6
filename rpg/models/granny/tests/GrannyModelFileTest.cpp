/*
 * Loads Granny models from a mounted archive, poses them and draws them into a small picture whose
 * pixels are then examined. The tests mount the hero with any extra files, fetch a model through
 * the list, and pass it to Render, which sets up the view and runs the deform step before the draw
 * step. Further cases cover settings files beside a model, the shared bone name list, the choice
 * of textures and the messages for bad files. The model lists and the renderer are global, so
 * TearDown unloads the lists and a test that changes renderer state has to restore it.
 */
#include "rpg/models/granny/GrannyModelFile.h"

#include "platform/granny/GlbSamples.h"
#include "platform/granny/GlbWriter.h"
#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/pixo/PixoRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The hero and its walk in a mounted archive "Resources.zip", both lists on "Resources|Models3D".
class GrannyModelFileTest : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        BuildMathTables();
        std::filesystem::create_directories("Data/Resources/Models3D");
    }
    void TearDown() override
    {
        GetGrannyModelList().UnloadAll();
        GetGrannyAnimationList().UnloadAll();
        DataFolderTest::TearDown();
    }
    // Callers pass whole archive entries, with path and bytes. They must be given here, because
    // the archive is written once and mounted straight afterwards.
    void MountHero(std::vector<std::pair<std::string, std::string>> extra = {})
    {
        const std::vector<std::uint8_t> hero = MakeSampleHeroModel(), walk = MakeSampleWalkAnimation();
        extra.push_back({"Models3D/Hero.MODEL.GR2", std::string(hero.begin(), hero.end())});
        extra.push_back({"Models3D/Walk01.ANIMATION.GR2", std::string(walk.begin(), walk.end())});
        WriteStoredZip("Data/Resources.zip", extra);
        UnmountAll();
        MountArchives("Data", true, false);
        GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
        GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
    }
    // A model is loaded on this look-up, not when the folder is set, so a bad file ends the
    // process here.
    static CGrannyModelFile* Model(const char* name)
    {
        return GetGrannyModelList().GetAt(GetGrannyModelList().FindIndexByName(name, 0));
    }
    static CGrannyAnimationFile* Animation(const char* name)
    {
        return GetGrannyAnimationList().GetAt(GetGrannyAnimationList().FindIndexByName(name, 0));
    }

    // Draws the model into a cleared 96 x 96 view, standing up (Z up), seen from the front.
    void Render(CGrannyModelFile& model, std::uint32_t pass)
    {
        m_view.Create(96, 96, 32);
        // The pitch counts pixels, hence the factor 4 for bytes. After clearing to 0, a pixel
        // other than 0 is one that was drawn, and the tests count on that.
        std::memset(m_view.GetPixels(), 0, static_cast<std::size_t>(m_view.GetPitch()) * 4 * 96);
        CPixoRenderer& renderer = *GetPixoRenderer();
        renderer.SetView(&m_view, 96, 96, 48, 80, 1.0f);
        renderer.SetupZBuffer();
        renderer.PushMatrix();
        // Swaps Y and Z: the point (x, y, z) becomes (x, z, y), so the model's height runs along
        // the screen's vertical axis. The matrix is symmetric, so it reads the same by rows or by
        // columns.
        renderer.MultMatrix({{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}});
        renderer.SaveTransform();
        renderer.SetLightDirection(0.0f, -0.6f, 0.8f);
        CGrannyModelFile::ResetScreenVertexCounter();
        model.DeformAndTransform(pass);
        // Cleared again between the two steps, so the count a test reads after Render comes from
        // DrawMeshes alone.
        CGrannyModelFile::ResetScreenVertexCounter();
        model.DrawMeshes(pass);
        renderer.PopMatrix();
        // Saved once more after the pop, so that the renderer isn't left with this view's matrix
        // as its saved transform.
        renderer.SaveTransform();
    }
    std::vector<std::uint32_t> Pixels() const
    {
        std::vector<std::uint32_t> pixels(96 * 96);
        // Copied row by row because the frame's pitch may be wider than 96 pixels; the result is
        // tightly packed and can be compared as a whole.
        for (int y = 0; y < 96; ++y) std::memcpy(&pixels[static_cast<std::size_t>(y) * 96], m_view.GetPixels() + y * m_view.GetPitch() * 4, 96 * 4);
        return pixels;
    }

    CFrame m_view;
};

// An FNV-1a style hash that takes a whole 32-bit pixel per step instead of a byte. The order of
// the pixels counts, so a shifted picture gives another value as well.
std::uint64_t Fingerprint(const std::vector<std::uint32_t>& pixels)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint32_t pixel : pixels) hash = (hash ^ pixel) * 1099511628211ull;
    return hash;
}

TEST_F(GrannyModelFileTest, TheHeroLoadsPosesAndDrawsLitAndAsAShadow)
{
    MountHero();
    CGrannyModelFile* hero = Model("Models3D/Hero");
    CGrannyAnimationFile* walk = Animation("Models3D/Walk01");
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(hero->m_nNumMeshes, 1);
    EXPECT_EQ(hero->m_nNumTextures, 1);
    EXPECT_NE(hero->GetTextureIndex(0), 0u);
    EXPECT_EQ(hero->GetBoneWorldMatrix("Bip01 Head"), nullptr) << "not posed yet";

    ASSERT_TRUE(hero->UpdatePose(*walk, 7));
    const float* head = hero->GetBoneWorldMatrix("Bip01 Head");
    ASSERT_NE(head, nullptr);
    // The matrix holds its translation in elements 12 to 14. Element 14 is the height, 40 for the
    // head, and element 13 is the direction of travel, which stays 0 although the clip walks
    // forward.
    EXPECT_FLOAT_EQ(head[14], 40.0f);
    EXPECT_FLOAT_EQ(head[13], 0.0f) << "forward travel is taken out of the root";
    EXPECT_EQ(hero->GetBoneWorldMatrix("Bip01 Tail"), nullptr);

    Render(*hero, CGrannyModelFile::kLitPass);
    EXPECT_EQ(CGrannyModelFile::GetScreenVertexCounter(), 66u);
    const std::vector<std::uint32_t> lit = Pixels();
    std::size_t drawn = 0;
    for (std::uint32_t pixel : lit) drawn += pixel != 0;
    EXPECT_GT(drawn, 600u);
    // A second run over the same pose must match the first pixel for pixel, which shows that
    // drawing leaves nothing behind that alters the next picture.
    Render(*hero, CGrannyModelFile::kLitPass);
    EXPECT_EQ(Pixels(), lit) << "the same in two runs";
    // This value stands for the exact picture. A change to the sample hero, the pose, the light,
    // the view or the rasterising changes it, even by a single pixel.
    EXPECT_EQ(Fingerprint(lit), 16396589175548353904ull) << "the reference picture";

    Render(*hero, CGrannyModelFile::kShadowPass);
    std::size_t shadow = 0;
    for (std::uint32_t pixel : Pixels()) {
        if (pixel == 0) continue;
        ++shadow;
        // The shadow is opaque black. Its alpha bits keep it apart from the cleared background,
        // which is 0.
        EXPECT_EQ(pixel, 0xFF000000u);
    }
    // The shadow covers as many pixels as the lit figure: the pass changes the colour, not the
    // outline.
    EXPECT_EQ(shadow, drawn);
}

TEST_F(GrannyModelFileTest, SettingsNamesAndRenderability)
{
    // A second model sharing the hero's bones, whose settings switch drawing off, and settings of
    // another class, which are dropped.
    const std::vector<std::uint8_t> hero = MakeSampleHeroModel();
    const std::string bytes(hero.begin(), hero.end());
    // A settings text belongs to the model with the same base name. Ghost's is of the right class,
    // so its scaling becomes 2.5; Other's describes a CConstant, so its scaling stays at 1.
    MountHero({{"Models3D/Ghost.MODEL.GR2", bytes},
               {"Models3D/Ghost.MODEL.TXT", "CGrannyModelFile\n{\nIs Renderable=0\nRender Scaling=2.5\n}\n"},
               {"Models3D/Other.MODEL.GR2", bytes},
               {"Models3D/Other.MODEL.TXT", "CConstant\n{\nConstant Value=3\n}\n"}});
    CGrannyModelFile* ghost = Model("Models3D/Ghost");
    CGrannyModelFile* other = Model("Models3D/Other");
    ASSERT_NE(ghost, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_FLOAT_EQ(ghost->GetRenderScaling(), 2.5f);
    EXPECT_FLOAT_EQ(other->GetRenderScaling(), 1.0f);
    // A model that isn't renderable refuses the pose, and the two drawing steps then add no
    // vertices.
    EXPECT_FALSE(ghost->UpdatePose(*Animation("Models3D/Walk01"), 0));
    CGrannyModelFile::ResetScreenVertexCounter();
    ghost->DeformAndTransform(CGrannyModelFile::kLitPass);
    ghost->DrawMeshes(CGrannyModelFile::kLitPass);
    EXPECT_EQ(CGrannyModelFile::GetScreenVertexCounter(), 0u);

    const CNamedValueArray& bones = GetGrannyBoneNameList();
    EXPECT_STREQ(bones.GetItemName(0), "!None");
    std::uint32_t heads = 0;
    // Ghost and Other carry the same bones, yet the name appears once: models share one list,
    // whose entry 0 is "!None".
    for (std::uint32_t i = 0; i < bones.GetCount(); ++i) heads += std::strcmp(bones.GetItemName(i), "Bip01 Head") == 0;
    EXPECT_EQ(heads, 1u);
}

// A rigid quad in two triangle groups: the upper one's material names the second of two
// textures that share a name, the lower one has no material.
std::vector<std::uint8_t> TwoGroupQuad()
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0};
    writer.AddSkin({writer.AddNode("Bip01", origin)});
    writer.AddTexture("skin.tga", 1, 1, {0xFFFF0000u});
    const std::uint32_t green = writer.AddTexture("skin.tga", 1, 1, {0xFF00FF00u});
    // The material is tied to the second texture, the green one, although both are called
    // "skin.tga". This lets the test tell a choice by name from a choice by index.
    const auto material = static_cast<std::int32_t>(writer.AddMaterial("Skin", static_cast<std::int32_t>(green)));
    std::vector<GlbWriter::Vertex> corners;
    const float places[4][2] = {{-20.0f, 60.0f}, {20.0f, 60.0f}, {20.0f, 0.0f}, {-20.0f, 0.0f}};
    for (const auto& p : places) {
        GlbWriter::Vertex vertex{};
        vertex.position[0] = p[0];
        vertex.position[2] = p[1];
        // The normals point along negative Y, towards the viewer in Render.
        vertex.normal[1] = -1.0f;
        corners.push_back(vertex);
    }
    // Corners run from top left round to bottom left. Triangle 0, 1, 2 is the upper right half
    // with the material; 0, 2, 3 is the lower left half, where -1 means none.
    writer.AddMesh("Quad", corners, {{{0, 1, 2}, material}, {{0, 2, 3}, -1}}, -1);
    return writer.Write();
}

TEST_F(GrannyModelFileTest, GroupsTakeTheFirstTextureOfTheirNameOrTextureZero)
{
    const std::vector<std::uint8_t> quad = TwoGroupQuad();
    MountHero({{"Models3D/Quad.MODEL.GR2", std::string(quad.begin(), quad.end())}});
    CGrannyModelFile* model = Model("Models3D/Quad");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetTextureCount(), 2u);
    // With culling off, the winding of the two triangles doesn't matter. It is switched on again
    // because later tests use the same renderer.
    GetPixoRenderer()->DisableState(CPixoRenderer::kStateCull);
    Render(*model, CGrannyModelFile::kLitPass);
    GetPixoRenderer()->EnableState(CPixoRenderer::kStateCull);
    const std::vector<std::uint32_t> pixels = Pixels();
    // With the origin at column 48, row 80 and a scale of 1, the quad spans columns 28 to 68 and
    // rows 20 to 80. Column 60, row 40 lies in the upper right triangle, and column 36, row 70 in
    // the lower left one.
    const std::uint32_t upper = pixels[40 * 96 + 60], lower = pixels[70 * 96 + 36];
    // Lighting can darken a colour, so only the channels are tested, not an exact value.
    EXPECT_NE(upper & 0x00FF0000u, 0u) << std::hex << upper << ": red, the first texture named skin.tga";
    EXPECT_EQ(upper & 0x0000FF00u, 0u) << std::hex << upper;
    EXPECT_NE(lower, 0u);
    // Having neither red nor green, this pixel comes from neither of the model's own textures.
    // Texture 0 is therefore the global one, not the model's first.
    EXPECT_EQ(lower & 0x00FFFF00u, 0u) << std::hex << lower << ": texture 0";
}

TEST_F(GrannyModelFileTest, FaultsEndTheProgramWithTheirTexts)
{
    GlbWriter two;
    const float origin[3] = {0, 0, 0};
    // Each skin counts as a model, so two skins on separate root bones make a file that holds two.
    // The walk clip stored under a model's name gives the opposite fault, a file with none.
    const std::uint32_t a = two.AddNode("Bip01", origin), b = two.AddNode("Bip01", origin);
    two.AddSkin({a});
    two.AddSkin({b});
    const std::vector<std::uint8_t> twoBytes = two.Write();
    const std::vector<std::uint8_t> walk = MakeSampleWalkAnimation();
    MountHero({{"Models3D/Two.MODEL.GR2", std::string(twoBytes.begin(), twoBytes.end())},
               {"Models3D/Walk02.MODEL.GR2", std::string(walk.begin(), walk.end())}});
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"Models3D/Two", "Granny model file contains more than one model"},
        {"Models3D/Walk02", "Granny model file does not contain any model data"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(CatchProcessExit([&] { Model(test.name); }), static_cast<UINT>(-1)) << test.name;
        EXPECT_EQ(LastMessageBox().text.rfind(test.text, 0), 0u) << LastMessageBox().text;
        EXPECT_NE(LastMessageBox().text.find(std::string("File in error:\n\nResources/") + test.name), std::string::npos);
    }
    // Calls the loader directly, since the list is filled from files that exist and has no entry
    // for a missing one.
    EXPECT_EQ(CatchProcessExit([] { LoadGrannyModel("Resources/Models3D", "Missing"); }), static_cast<UINT>(-1));
    EXPECT_EQ(LastMessageBox().text, "Unable to open Granny file:\n\n    Resources/Models3D/Missing.MODEL.GR2");
}

}  // namespace
