/*
 * Exercises skeleton data and the skeletons posed from it. The parsing tests feed text through a
 * memory stream and check bone flags, links, limits and refusals; the sharing test goes through a
 * file and the table of names. The last two tests give loaded data to a crSkeleton, change or set
 * matrices, and call Update before reading the results. Bones are numbered in file order with the
 * root at 0, and the indices in the checks rely on that.
 */
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/creature/tests/CreatureTestSupport.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Loads skeleton text through a memory stream; false when refused.
bool LoadText(crSkeletonData& data, std::string text)
{
    // The by-value string keeps the stream's memory alive while the tokenizer reads, and the
    // result is saved so that the stream is closed on refusal too.
    Stream* stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("test", stream);
    const bool loaded = data.Load(tokenizer, "test");
    stream->Close();
    return loaded;
}

// With no version line the text is read as version 100, where bones name no channels and the
// loader supplies them.
const char* kV100 = "NumBones 4\n"
                    "bone root { offset 0 1 0\n"
                    "  bone spine { offset 0 0.5 0 rotmin -1 -1 -1 rotmax 1 1 1\n"
                    "    bone arm_l { offset 0.3 0.2 0 }\n"
                    "    bone arm_r { offset -0.3 0.2 0 }\n"
                    "  }\n"
                    "}\n";

} // namespace

TEST(SkeletonData, Version100GivesRootAndRotationFlagsAndPairsTheArms)
{
    crSkeletonData data;
    ASSERT_TRUE(LoadText(data, kV100));
    ASSERT_EQ(data.boneCount, 4);
    // 0x38E is 0xE, the three rotation bits, plus 0x380, three bits the other bones lack. This
    // agrees with the data's 3 translations, while four bones with three rotations each give 12.
    EXPECT_EQ(data.bones[0].flags, 0x38Eu);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(data.bones[i].flags, 0xFu) << i;
    EXPECT_EQ(data.translationDofs, 3);
    EXPECT_EQ(data.rotationDofs, 12);
    EXPECT_EQ(data.bones[2].mirrorIndex, 3);
    EXPECT_EQ(data.bones[3].mirrorIndex, 2);
    // The paired arms hold mirror distances of equal size and opposite sign.
    EXPECT_EQ(data.bones[2].mirrorDistance, -data.bones[3].mirrorDistance);
    // The tree is threaded through the bone array: a parent points to its first child, and
    // siblings are chained through `next`.
    EXPECT_EQ(data.bones[1].parent, &data.bones[0]);
    EXPECT_EQ(data.bones[1].child, &data.bones[2]);
    EXPECT_EQ(data.bones[2].next, &data.bones[3]);
    EXPECT_FLOAT_EQ(data.bones[1].rotMin.y, -1.0f);
}

TEST(SkeletonData, Version101AxesLocksLimitsAndVisibility)
{
    struct Case {
        const char*   body;
        std::uint32_t flags;
        int           rotations;
    };
    // The rows explain each other: rotX sets 0x2, rotY 0x4 and all three axes 0xE, and a limit
    // adds 0x10. `lock` applies to the channel before it and takes that axis out of both the flags
    // and the count, so "rotX rotZ lock 0" keeps one rotation.
    const Case cases[] = {
        {"rotX rotY rotZ visibility 0", 0xF, 3},
        {"rotX rotY rotZ", 0x80000 + 0xE, 3},
        {"rotX rotZ lock 0", 0x80000 + 0x2, 1},
        {"rotX limit -1 1", 0x80000 + 0x12, 1},
        {"transY lock 2.5 rotY", 0x80000 + 0x4, 1},
    };
    for (const Case& c : cases) {
        crSkeletonData data;
        ASSERT_TRUE(LoadText(data, std::string("version: 101 NumBones 1 bone root { ") + c.body + " }"));
        EXPECT_EQ(data.bones[0].flags, c.flags) << c.body;
        EXPECT_EQ(data.bones[0].rotationDofs, c.rotations) << c.body;
    }
    crSkeletonData limited;
    ASSERT_TRUE(LoadText(limited, "version: 101 NumBones 1 bone root { rotX limit -1 1 transY lock 2.5 }"));
    EXPECT_FLOAT_EQ(limited.bones[0].rotMin.x, -1.0f);
    EXPECT_FLOAT_EQ(limited.bones[0].rotMax.x, 1.0f);
    // The value of a locked translation goes into the bone's offset.
    EXPECT_FLOAT_EQ(limited.bones[0].offset.y, 2.5f);
}

TEST(SkeletonData, RefusesDamagedFiles)
{
    // In turn: no bones, too many bones, more bones than declared, an end inside a child, an
    // unknown word, no bone where one is expected, and a version that is not accepted.
    const char* refused[] = {
        "NumBones 0 bone root { offset 0 0 0 }",
        "NumBones 256 bone root { offset 0 0 0 }",
        "NumBones 1 bone root { offset 0 0 0 bone extra { offset 0 0 0 } }",
        "version: 101 NumBones 2 bone root { rotX bone child { rotY",
        "NumBones 1 bone root { offset 0 0 0 junk",
        "NumBones 1 skeleton",
        "version: 104 NumBones 1 bone root { offset 0 0 0 }",
    };
    for (const char* text : refused) {
        crSkeletonData data;
        EXPECT_FALSE(LoadText(data, text)) << text;
        // A refusal must also leave the data empty, even when some bones had been read before the
        // damage.
        EXPECT_EQ(data.boneCount, 0) << text;
    }
}

TEST(SkeletonData, MissingRequiredTokenIsFatal)
{
    crSkeletonData data;
    // The brace after the bone name is missing. This ends the process with code 1 instead of
    // returning false, so the load must run inside CatchProcessExit or the test run would end with
    // it.
    EXPECT_EQ(CatchProcessExit([&] { LoadText(data, "NumBones 1 bone root offset 0 0 0 }"); }), 1u);
}

TEST(SkeletonData, FindBoneFormatsNumberAndSide)
{
    crSkeletonData data;
    ASSERT_TRUE(LoadText(data, "version: 101 NumBones 3 bone root { rotX bone finger_02_l { rotX } bone finger { rotX } }"));
    // The number is written with two digits and the side follows it, so 2 and 'l' look for
    // "finger_02_l". Without them the plain name is matched, and case counts.
    EXPECT_EQ(data.FindBone("finger", 2, 'l'), &data.bones[1]);
    EXPECT_EQ(data.FindBone("finger"), &data.bones[2]);
    EXPECT_EQ(data.FindBone("finger", 2, 'r'), nullptr);
    EXPECT_EQ(data.FindBone("Finger"), nullptr);
}

TEST(SkeletonData, SharedByNameUntilTheLastRelease)
{
    CreatureFiles files;
    files.Write("anim/walk.skel", kWalkSkel);
    crSkeletonData* first = crSkeletonData::Create("walk");
    crSkeletonData* second = crSkeletonData::Create("walk");
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->boneCount, 4);
    EXPECT_EQ(first->refCount, 2);
    second->Release();
    first->Release();
    // A missing file still yields an object, one with no bones, so callers must test boneCount
    // rather than the pointer, and must release it.
    crSkeletonData* missing = crSkeletonData::Create("nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->boneCount, 0);
    missing->Release();
}

TEST(Skeleton, UpdateCarriesBonesThroughTheirParents)
{
    crSkeletonData data;
    ASSERT_TRUE(LoadText(data, kWalkSkel));
    // Room for three bones is not enough for the four in the data, so Init refuses.
    crSkeleton small(3, false);
    EXPECT_FALSE(small.Init(&data, nullptr));
    crSkeleton skeleton(33, true);
    Matrix34 world;
    world.Identity();
    world.d = {10, 0, 0};
    ASSERT_TRUE(skeleton.Init(&data, &world));
    // Rest positions are object space: computed before the parent matrix is set.
    EXPECT_FLOAT_EQ(data.bones[2].restPosition.x, 0.3f);
    // The heights add up along the chain, 1 + 0.5 + 0.2, and x stays 0.3 although the world matrix
    // is shifted by 10.
    EXPECT_FLOAT_EQ(data.bones[2].restPosition.y, 1.7f);
    // The local rotation changes nothing in the current matrices until Update runs.
    skeleton.GetBone(1).local.MakeRotateZ(3.1415927f / 2);
    skeleton.Update();
    // The spine turned a quarter about z carries arm_l's (0.3, 0.2) offset to (-0.2, 0.3).
    EXPECT_NEAR(skeleton.GetCurrent(2).d.x, 10 - 0.2f, 1e-5f);
    EXPECT_NEAR(skeleton.GetCurrent(2).d.y, 1.5f + 0.3f, 1e-5f);
    Matrix44 out[4];
    skeleton.GetMatrices44(out);
    // In the 4x4 form the translation lies in the fourth row and the last column is 0, 0, 0, 1.
    EXPECT_FLOAT_EQ(out[2].m[3][0], skeleton.GetCurrent(2).d.x);
    EXPECT_FLOAT_EQ(out[2].m[3][3], 1.0f);
    EXPECT_FLOAT_EQ(out[2].m[0][3], 0.0f);
    skeleton.ResetBuffers();
    // The reset clears the computed root height of 1.
    EXPECT_FLOAT_EQ(skeleton.GetCurrent(0).d.y, 0.0f);
}

TEST(Skeleton, OneBoneDataComputesOnlyTheRootFromTheParent)
{
    crSkeletonData data;
    ASSERT_TRUE(LoadText(data, "NumBones 1 bone root { offset 1 2 3 }"));
    crSkeleton skeleton(22, false);
    Matrix34 parent;
    parent.Identity();
    parent.d = {0, 5, 0};
    ASSERT_TRUE(skeleton.Init(&data, &parent));
    skeleton.Update();
    // The root's own 2 plus the parent's 5.
    EXPECT_FLOAT_EQ(skeleton.GetCurrent(0).d.y, 7.0f);
    // Index 1 is within the skeleton's capacity but beyond the data's single bone, so Update must
    // leave it untouched.
    EXPECT_FLOAT_EQ(skeleton.GetCurrent(1).d.y, 0.0f);
}
