/*
 * Files built in memory are read through the public functions and followed from their bytes to
 * posed and skinned vertices. The fixture installs a reader that serves the bytes last given to
 * SetGrannyMemoryFile and a log callback that gathers messages in g_log, so a test can check both
 * the result and what was reported. GlbWriter and the sample makers supply the bytes. Poses,
 * bindings and instances are made from a file's structures, so the tests free them before the
 * file.
 */
#include "platform/granny/GlbSamples.h"
#include "platform/granny/GlbWriter.h"
#include "platform/granny/Granny.h"
#include "platform/granny/MemoryFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// SetGrannyMemoryFile gets a bare pointer and size, so the bytes are held here, where they outlive
// the helper that read them. A new assignment may move the storage, so each one is followed by
// another SetGrannyMemoryFile call.
std::vector<std::uint8_t>                g_bytes;
// Type and text of each message since the last clear, oldest first. It stands outside the fixture
// because the callback captures nothing and could not reach a member.
std::vector<std::pair<int, std::string>> g_log;

class GrannyFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before it is replaced, so that TearDown can put it back for tests outside this
        // fixture.
        m_previous = GrannyGetDefaultFileReaderOpenCallback();
        GrannySetDefaultFileReaderOpenCallback(&OpenGrannyMemoryFileReader);
        const granny_log_callback log{[](granny_log_message_type type, granny_int32, const char* text, void*) {
                                          g_log.emplace_back(type, text);
                                      },
                                      nullptr};
        GrannySetLogCallback(&log);
        // Messages left by an earlier test would otherwise be counted in this one.
        g_log.clear();
    }
    void TearDown() override
    {
        GrannySetDefaultFileReaderOpenCallback(m_previous);
        GrannySetLogCallback(nullptr);
    }
    granny_open_file_reader_callback m_previous = nullptr;
};

// A root and a spine one unit above it, with an animation that moves only the root. It has neither
// mesh nor texture.
GlbWriter WalkingSkeleton()
{
    GlbWriter writer;
    const float origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    const std::uint32_t root = writer.AddNode("Bip01", origin);
    const std::uint32_t spine = writer.AddNode("Bip01 Spine", up, static_cast<std::int32_t>(root));
    writer.AddSkin({root, spine});
    // Two times and six values, three to a key: the root stands at (0, 0, 0) at 0 seconds and at
    // (0, -10, 0) at 1 second.
    writer.AddTranslationAnimation("Walk01", root, {0.0f, 1.0f}, {0, 0, 0, 0, -10, 0});
    writer.SetArtName("Hero art");
    return writer;
}

TEST_F(GrannyFileTest, ReadsModelsAnimationsAndTheArtName)
{
    g_bytes = WalkingSkeleton().Write();
    SetGrannyMemoryFile(g_bytes.data(), g_bytes.size());
    granny_file* file = GrannyReadEntireFile("Walk01.ANIMATION.GR2");
    ASSERT_NE(file, nullptr) << (g_log.empty() ? "" : g_log[0].second);
    const granny_file_info* info = GrannyGetFileInfo(file);
    EXPECT_EQ(info->ModelCount, 1);
    EXPECT_EQ(info->AnimationCount, 1);
    EXPECT_STREQ(info->ArtToolName, "Hero art");
    // The file has no rigid vertices (section 1) and no pixels (section 5). Freeing these sections
    // must still work, log nothing and leave the file to be freed as a whole.
    GrannyFreeFileSection(file, 1);
    GrannyFreeFileSection(file, 5);
    GrannyFreeFile(file);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(GrannyFileTest, BadFilesAreRefusedWithAnErrorMessage)
{
    std::vector<std::uint8_t> good = WalkingSkeleton().Write();
    // A GLB header states the total length, so with the last eight bytes gone it promises more
    // than is there.
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 8);
    struct Case {
        const char*               name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"empty", {}}, {"text", {'h', 'e', 'l', 'l', 'o'}}, {"cut", cut}};
    for (const Case& test : cases) {
        g_log.clear();
        g_bytes = test.bytes;
        // An empty vector may answer a null pointer, and null stands for no file at all, the case
        // tested at the end. A pointer that is not null with size zero keeps this a file that
        // exists but is empty.
        SetGrannyMemoryFile(g_bytes.data() ? g_bytes.data() : reinterpret_cast<const std::uint8_t*>(""), g_bytes.size());
        EXPECT_EQ(GrannyReadEntireFile(test.name), nullptr) << test.name;
        // One refusal gives exactly one message, and that message must contain the name the file
        // was asked for by.
        ASSERT_EQ(g_log.size(), 1u) << test.name;
        EXPECT_EQ(g_log[0].first, GrannyErrorLogMessage);
        EXPECT_NE(g_log[0].second.find(test.name), std::string::npos);
    }
    g_log.clear();
    SetGrannyMemoryFile(nullptr, 0);
    EXPECT_EQ(GrannyReadEntireFile("missing"), nullptr);
    EXPECT_TRUE(g_log.empty());  // no reader: the caller reports it
}

// Copies the bytes into g_bytes first, because callers pass temporaries that are gone once the
// call's statement ends. The next call overwrites them.
granny_file* ReadBytes(const std::vector<std::uint8_t>& bytes)
{
    g_bytes = bytes;
    SetGrannyMemoryFile(g_bytes.data(), g_bytes.size());
    return GrannyReadEntireFile("sample.GR2");
}

TEST_F(GrannyFileTest, UnsoundMeshesAndCurvesAreRefused)
{
    // Builds one triangle on a skin of one bone, with a single value open to spoil in each case.
    // There are three vertices, so `index` may be 0 to 2, and `bone` may only be 0. `x` goes into
    // the position.
    const auto hero = [](float x, std::uint32_t index, std::uint8_t bone) {
        GlbWriter writer;
        const float origin[3] = {0, 0, 0};
        const std::uint32_t root = writer.AddNode("Bip01", origin);
        const std::uint32_t skin = writer.AddSkin({root});
        GlbWriter::Vertex vertex{{x, 0, 0}, {0, 0, 1}, {0, 0}, {bone, 0, 0, 0}, {1, 0, 0, 0}};
        writer.AddMesh("m", {vertex, vertex, vertex}, {{{0, 1, index}, -1}}, static_cast<std::int32_t>(skin));
        return writer.Write();
    };
    GlbWriter backwards;
    const float origin[3] = {0, 0, 0};
    backwards.AddNode("Bip01", origin);
    // The second key, at 0.5, lies before the first, at 1.0.
    backwards.AddTranslationAnimation("Back", 0, {1.0f, 0.5f}, {0, 0, 0, 0, 1, 0});
    struct Case {
        const char*               name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"index past the vertices", hero(0, 3, 0)},
                 {"bone past the skin", hero(0, 2, 1)},
                 {"position not finite", hero(NAN, 2, 0)},
                 {"times running backwards", backwards.Write()}};
    // The same mesh with good values must be read first. Otherwise a fault in the shared part
    // could refuse the mesh cases below for the wrong reason.
    granny_file* sound = ReadBytes(hero(0, 2, 0));
    ASSERT_NE(sound, nullptr);
    GrannyFreeFile(sound);
    for (const Case& test : cases) {
        g_log.clear();
        EXPECT_EQ(ReadBytes(test.bytes), nullptr) << test.name;
        EXPECT_EQ(g_log.size(), 1u) << test.name;
    }
}

TEST_F(GrannyFileTest, TheHeroHasItsSkeletonMeshMaterialAndTexture)
{
    granny_file* file = ReadBytes(MakeSampleHeroModel());
    ASSERT_NE(file, nullptr);
    const granny_file_info& info = *GrannyGetFileInfo(file);
    ASSERT_EQ(info.ModelCount, 1);
    EXPECT_EQ(info.VertexDataCount, 1);
    const granny_model& model = *info.Models[0];
    ASSERT_EQ(model.Skeleton->BoneCount, 3);
    EXPECT_STREQ(model.Skeleton->Bones[2].Name, "Bip01 Head");
    EXPECT_EQ(model.Skeleton->Bones[2].ParentIndex, 1);
    // Matrices are four rows for row vectors, so elements 12 to 14 hold the translation. The head
    // rests at height 40, and its inverse moves by -40.
    EXPECT_FLOAT_EQ(model.Skeleton->Bones[2].InverseWorld4x4[14], -40.0f);
    ASSERT_EQ(model.MeshBindingCount, 1);
    const granny_mesh* mesh = model.MeshBindings[0].Mesh;
    EXPECT_EQ(GrannyGetMeshVertexCount(mesh), 66);
    EXPECT_FALSE(GrannyMeshIsRigid(mesh));
    EXPECT_EQ(GrannyGetMeshVertexType(mesh)[0].Type, GrannyReal32Member);
    ASSERT_EQ(GrannyGetMeshTriangleGroupCount(mesh), 1);
    EXPECT_EQ(GrannyGetMeshTriangleGroups(mesh)[0].TriCount, 100);
    ASSERT_EQ(GrannyGetMeshMaterialBindingCount(mesh), 1);
    const granny_texture* texture = GrannyGetMaterialTextureByType(GrannyGetMeshMaterialBindings(mesh)[0].Material, 2);
    ASSERT_NE(texture, nullptr);
    EXPECT_STREQ(texture->FromFileName, "hero.tga");
    std::vector<std::uint32_t> pixels(16 * 16);
    // The 64 is the length of a row in bytes: 16 pixels of 4 bytes.
    EXPECT_TRUE(GrannyCopyTextureImage(texture, 0, 0, GrannyBGRA8888PixelFormat, 16, 16, 64, pixels.data()));
    // The bytes lie in the order blue, green, red, alpha. Read as a little-endian number that is
    // alpha FF, red 30, green 50, blue A0.
    EXPECT_EQ(pixels[0], 0xFF3050A0u);
    // The image is 16 by 16 and the copy does not scale, so asking for 8 by 8 fails.
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 0, 0, GrannyBGRA8888PixelFormat, 8, 8, 32, pixels.data()));

    // At rest every composite is the identity, so skinning gives the stored vertices.
    granny_model_instance* instance = GrannyInstantiateModel(info.Models[0]);
    granny_local_pose* local = GrannyNewLocalPose(3);
    granny_world_pose* world = GrannyNewWorldPose(3);
    // No control is playing on this instance, so sampling gives the rest pose.
    GrannySampleModelAnimations(instance, 0, 3, local);
    GrannyBuildWorldPose(model.Skeleton, 0, 3, local, nullptr, world);
    granny_mesh_binding* binding = GrannyNewMeshBinding(mesh, model.Skeleton, model.Skeleton);
    granny_mesh_deformer* deformer = GrannyNewMeshDeformer(GrannyGetMeshVertexType(mesh), GrannyPNT332VertexType, 2);
    ASSERT_NE(deformer, nullptr);
    // Vertices already in the output layout get no deformer. Callers must take null as a sign to
    // copy them instead.
    EXPECT_EQ(GrannyNewMeshDeformer(GrannyPNT332VertexType, GrannyPNT332VertexType, 2), nullptr);
    std::vector<float> deformed(66 * 8), stored(66 * 8);
    GrannyDeformVertices(deformer, GrannyGetMeshBindingToBoneIndices(binding), GrannyGetWorldPoseComposite4x4Array(world),
                         66, GrannyGetMeshVertices(mesh), deformed.data());
    // The copy brings the skinned vertices into the same eight floats that the deformer writes, so
    // the two buffers can be compared one float at a time.
    GrannyCopyMeshVertices(mesh, GrannyPNT332VertexType, stored.data());
    for (std::size_t i = 0; i < stored.size(); ++i) EXPECT_NEAR(deformed[i], stored[i], 1e-4f) << i;

    // Freed sections are given back: the pixels no longer copy.
    GrannyFreeFileSection(file, GrannyStandardTextureSection);
    EXPECT_FALSE(GrannyCopyTextureImage(texture, 0, 0, GrannyBGRA8888PixelFormat, 16, 16, 64, pixels.data()));
    GrannyFreeMeshDeformer(deformer);
    GrannyFreeMeshBinding(binding);
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(local);
    GrannyFreeModelInstance(instance);
    GrannyFreeFile(file);
}

TEST_F(GrannyFileTest, RigidMeshesGiveUpTheirVerticesWithSectionOne)
{
    GlbWriter writer;
    GlbWriter::Vertex vertex{{1, 2, 3}, {0, 0, 1}, {0.5f, 0.5f}, {}, {}};
    // The skin number -1 leaves the mesh without a skeleton. No model is made for it, yet its
    // vertices are still counted in VertexDataCount.
    writer.AddMesh("Rock", {vertex, vertex, vertex}, {{{0, 1, 2}, -1}}, -1);
    granny_file* file = ReadBytes(writer.Write());
    ASSERT_NE(file, nullptr);
    const granny_file_info& info = *GrannyGetFileInfo(file);
    EXPECT_EQ(info.ModelCount, 0);
    EXPECT_EQ(info.VertexDataCount, 1);
    GrannyFreeFileSection(file, GrannyStandardRigidVertexSection);
    // The vertices are already given back here, so freeing the whole file must cope with an
    // emptied section.
    GrannyFreeFile(file);
}

TEST_F(GrannyFileTest, CurvesSampleLinearSteppedAndEmpty)
{
    const float knots[3] = {0.0f, 1.0f, 2.0f};
    // Three floats to a knot; y goes 0, -10, -30, in steps of unequal size so that a wrong
    // interval shows.
    const float controls[9] = {0, 0, 0, 0, -10, 0, 0, -30, 0};
    struct Case {
        int   degree;
        // Degree 1 blends: 0.5 lies halfway from 0 to -10 and gives -5, and 1.5 halfway from -10
        // to -30 gives -20. Times outside the knots hold the nearest end, so 9 gives -30 and -1
        // gives 0. Degree 0 keeps the value of the knot before, so 1.5 gives -10.
        float t, y;
    } cases[] = {{1, 0.5f, -5.0f}, {1, 1.5f, -20.0f}, {1, 9.0f, -30.0f}, {1, -1.0f, 0.0f}, {0, 0.5f, 0.0f}, {0, 1.5f, -10.0f}};
    for (const Case& test : cases) {
        const granny_curve curve{test.degree, 3, 3, knots, controls};
        float tiBuffer[2], piBuffer[8], result[3];
        float *ti = nullptr, *pi = nullptr;
        const granny_int32 knot = GrannyFindKnot(3, knots, test.t);
        // The call fills in `ti` and `pi`, and the sampling reads through these two and not
        // through the buffers directly.
        GrannyConstructBSplineBuffers(3, nullptr, curve, nullptr, knot, tiBuffer, piBuffer, &ti, &pi);
        GrannySampleBSpline(test.degree, 3, ti, pi, test.t, result);
        EXPECT_FLOAT_EQ(result[1], test.y) << test.degree << " at " << test.t;
    }
    // With a single knot there is no later one to move to, so a time far past it still answers 0.
    EXPECT_EQ(GrannyFindKnot(1, knots, 5.0f), 0);
}

TEST_F(GrannyFileTest, AControlPosesTheBonesOfItsTracks)
{
    granny_file* heroFile = ReadBytes(MakeSampleHeroModel());
    ASSERT_NE(heroFile, nullptr);
    const std::vector<std::uint8_t> walkBytes = MakeSampleWalkAnimation();
    // Loaded from its own vector and not through ReadBytes, which would overwrite the bytes the
    // hero was read from.
    SetGrannyMemoryFile(walkBytes.data(), walkBytes.size());
    granny_file* walkFile = GrannyReadEntireFile("walk.GR2");
    ASSERT_NE(walkFile, nullptr);
    granny_animation* walk = GrannyGetFileInfo(walkFile)->Animations[0];
    EXPECT_FLOAT_EQ(walk->Duration, 1.0f);
    ASSERT_EQ(walk->TrackGroupCount, 1);
    // Two tracks for three bones: the head has none and must keep its rest transform.
    EXPECT_EQ(walk->TrackGroups[0]->TransformTrackCount, 2);

    granny_model* model = GrannyGetFileInfo(heroFile)->Models[0];
    granny_model_instance* instance = GrannyInstantiateModel(model);
    granny_control* control = GrannyPlayControlledAnimation(0.0f, walk, instance);
    GrannySetControlRawLocalClock(control, 0.5f);
    granny_local_pose* local = GrannyNewLocalPose(3);
    GrannySampleModelAnimations(instance, 0, 3, local);
    EXPECT_FLOAT_EQ(GrannyGetLocalPoseTransform(local, 0)->Position[1], -5.0f);
    EXPECT_FLOAT_EQ(GrannyGetLocalPoseTransform(local, 2)->Position[2], 20.0f);  // no track: rest
    granny_world_pose* world = GrannyNewWorldPose(3);
    GrannyBuildWorldPose(model->Skeleton, 0, 3, local, nullptr, world);
    // The head has no movement of its own but inherits the root's -5 in y. Its height of 40 is its
    // own 20 plus 20 from the bones above it.
    EXPECT_FLOAT_EQ(GrannyGetWorldPose4x4(world, 2)[13], -5.0f);
    EXPECT_FLOAT_EQ(GrannyGetWorldPose4x4(world, 2)[14], 40.0f);
    // Bones count from 0, so 3 is one past the last.
    EXPECT_EQ(GrannyGetWorldPose4x4(world, 3), nullptr);

    GrannyFreeCompletedModelControls(instance);  // still running: kept
    // The animation lasts 1 second, so at 2 the control is complete. The next call frees it, and
    // `control` must not be used after that.
    GrannySetControlRawLocalClock(control, 2.0f);
    GrannyFreeCompletedModelControls(instance);  // past its end: freed
    GrannySampleModelAnimations(instance, 0, 3, local);
    // With no control left, the root is back at rest and no longer at -5.
    EXPECT_FLOAT_EQ(GrannyGetLocalPoseTransform(local, 0)->Position[1], 0.0f);
    GrannyFreeWorldPose(world);
    GrannyFreeLocalPose(local);
    GrannyFreeModelInstance(instance);
    GrannyFreeFile(walkFile);
    GrannyFreeFile(heroFile);
}

}  // namespace
