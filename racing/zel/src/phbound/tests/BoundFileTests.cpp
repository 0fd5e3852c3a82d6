/*
 * Drives phBoundFile with text, binary images and files under bound/, and checks which input is
 * accepted, which is refused and what survives a save and a load. Refused content is judged twice:
 * the load returns null, and the captured console holds a given warning, so the loops over bad
 * input clear the console before each case. BinarySphere builds the image that the file tests
 * store whole, cut off or with a bad radius. The warning mask, the current allocator and the
 * routing of global new outlive a single test, so the tests that change them set them back before
 * they end.
 */
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include "racing/zel/src/phbound/BoundFile.h"
#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/phcore/materials/Material.h"

#include "platform/win32/system/processes/Process.h"

namespace {

using BoundFileTest = PhysicsFixture;

// The fields must be written in the order the reader takes them: version 110, kind 0, radius, six
// floats beginning with offsetX, then the materials value. At four bytes each that makes 40 bytes.
std::string BinarySphere(float radius, float offsetX, int materials)
{
    std::string bytes;
    PutInt(bytes, 110);
    PutInt(bytes, 0);
    PutFloat(bytes, radius);
    for (float v : {offsetX, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f})
        PutFloat(bytes, v);
    PutInt(bytes, materials);
    return bytes;
}

TEST_F(BoundFileTest, TextHeadersNameTheSameKindInAnyCaseAndEitherVersionWord)
{
    // The version is compared by value, so 1.1 and 1.10 are the same one, and the type word
    // matches in any case.
    for (const char* header : {"version: 1.1\ntype: sphere\n", "version: 1.10\ntype: Sphere\n", "version: 1.10\ntype: SPHERE\n"}) {
        std::unique_ptr<phBound> bound(phBoundFile::Load(TextInput(std::string(header) + "radius: 2.5\n")));
        // An ASSERT rather than an EXPECT, since the lines below dereference the bound.
        ASSERT_NE(bound, nullptr) << header;
        EXPECT_EQ(bound->GetKind(), phBound::kSphere);
        EXPECT_FLOAT_EQ(static_cast<phBoundSphere&>(*bound).GetRadius(), 2.5f);
    }
}

TEST_F(BoundFileTest, TheTokenizerReaderRefusesOldVersionsAndUnknownOrFileOnlyTypes)
{
    // The two bad versions draw different warnings. The other three have a good version, so they
    // get as far as the type word, which the warning quotes back.
    const struct {
        const char* text;
        const char* warning;
    } cases[] = {
        {"version: 1.01\ntype: sphere\n", "unknown file version"},
        {"version: 2.0\ntype: sphere\n", "unknown version"},
        {"version: 1.10\ntype: forcesphere\n", "unknown type 'forcesphere'"},
        {"version: 1.10\ntype: composite\n", "unknown type 'composite'"},
        {"version: 1.10\ntype: teapot\n", "unknown type 'teapot'"},
    };
    for (const auto& c : cases) {
        // Without this a warning left by the previous case could satisfy the search below.
        console.clear();
        EXPECT_EQ(phBoundFile::Load(TextInput(c.text)), nullptr) << c.text;
        EXPECT_NE(console.find(c.warning), std::string::npos) << console;
    }
}

TEST_F(BoundFileTest, ABinaryFileIsPreferredOverTheTextFile)
{
    // The two files differ in radius, 1 against 3, so the radius that comes back tells which one
    // was read.
    WriteFile("bound/ball.bnd", "version: 1.10\ntype: sphere\nradius: 1.0\n");
    WriteFile("bound/ball.bbnd", BinarySphere(3.0f, 0.0f, 0));
    std::unique_ptr<phBound> bound(phBoundFile::Load("ball"));
    ASSERT_NE(bound, nullptr);
    EXPECT_FLOAT_EQ(bound->GetRadiusAroundCentroid(), 3.0f);
    EXPECT_TRUE(bound->HasCGOffset()) << "a binary body always sets the cg offset";
}

TEST_F(BoundFileTest, BrokenBinaryFilesAreRefusedWithAWarning)
{
    // Kind 10 is refused by the binary reader although CreateOfKind(10) does return a bound: being
    // constructible does not make a kind loadable from a binary file.
    std::string unknownKind;
    PutInt(unknownKind, 110);
    PutInt(unknownKind, 10);
    // Version 109, one below the version BinarySphere writes, with a valid kind, so the version
    // alone causes the refusal.
    std::string older;
    PutInt(older, 109);
    PutInt(older, 0);
    const struct {
        std::string bytes;
        const char* warning;
    } cases[] = {
        {unknownKind, "unknown type"},
        {older, "invalid binary boundgeometry 'ball'"},
        {BinarySphere(1.0f, 0.0f, 0).substr(0, 20), "ends inside the sphere"},
        {BinarySphere(-1.0f, 0.0f, 0), "bad size"},
        {"\x6e\0\0", "too short"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file. No ball.bnd is written in this test, so there is no
        // text form for the load to find instead.
        WriteFile("bound/ball.bbnd", c.bytes);
        console.clear();
        EXPECT_EQ(phBoundFile::Load("ball"), nullptr);
        EXPECT_NE(console.find(c.warning), std::string::npos) << console;
    }
    // A float that is NaN or infinite stops at the binary tokenizer, as a malformed number stops
    // the text one.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        WriteFile("bound/ball.bbnd", BinarySphere(bad, 0.0f, 0));
        console.clear();
        // Unlike the cases above, this does not come back as null: the tokenizer ends the process
        // with code 1, which CatchProcessExit turns into a value to compare. The delete frees the
        // bound should the load return after all.
        EXPECT_EQ(CatchProcessExit([] { delete phBoundFile::Load("ball"); }), 1u);
        EXPECT_NE(console.find("ball(1): Expected float."), std::string::npos) << console;
    }
}

TEST_F(BoundFileTest, AMissingFileWarnsOnlyWhileItsMaskBitIsSet)
{
    EXPECT_EQ(phBoundFile::Load("nothing"), nullptr);
    EXPECT_NE(console.find("couldn't open filename 'nothing'"), std::string::npos);
    console.clear();
    // Clears just the missing-file bit; the other warnings stay on.
    phBoundFile::SetWarningMask(~phBoundFile::kWarnMissingFile);
    EXPECT_EQ(phBoundFile::Load("nothing"), nullptr);
    // The mask is static state, so all bits are set again here for the tests that follow.
    phBoundFile::SetWarningMask(0xFFFFFFFFu);
    EXPECT_EQ(console, "");
}

TEST_F(BoundFileTest, WhatALoadAllocatesIsCountedInTheBoundBucketAndOnlyThat)
{
    WriteFile("bound/ball.bnd", "version: 1.10\ntype: sphere\nradius: 1.0\n");
    phMaterialMgr::GetInstance();   // made before, so that it is not counted
    // The region outlives the test: whatever the load keeps for the process stays valid.
    alignas(16) static std::uint8_t region[1 << 20];
    static memMemoryAllocator heap;
    heap.Init(region, sizeof region, true, false);
    // This has to come before the load, or its small blocks might not show up in the bucket's
    // total.
    heap.DisableSmallocator();   // small blocks too carry their bucket
    memMemoryAllocator::SetCurrent(&heap);
    // From here to the matching call with false, plain new and delete go to the heap above, so
    // whatever is allocated in between must also be freed in between.
    memRouteGlobalNew(true);
    phBound* bound = phBoundFile::Load("ball");
    // Read while the bound is still alive, because deleting it would lower the figure.
    const std::int64_t forBound = memMemoryAllocator::GetMemUsed(phBoundFile::kBoundBucket);
    const std::int64_t before = memMemoryAllocator::GetMemUsed(0);
    // Eight 64-bit values are 64 bytes. If the load had left its own bucket selected, they would
    // be counted there and bucket 0 would not grow.
    auto* after = new std::uint64_t[8];
    const std::int64_t afterwards = memMemoryAllocator::GetMemUsed(0) - before;
    delete[] after;
    delete bound;
    memRouteGlobalNew(false);
    memMemoryAllocator::SetCurrent(nullptr);
    // The checks wait until routing and allocator are restored: a failing ASSERT returns at once
    // and would otherwise leave the heap in place for later tests.
    ASSERT_NE(bound, nullptr);
    EXPECT_GE(forBound, static_cast<std::int64_t>(sizeof(phBoundSphere)));
    EXPECT_GE(afterwards, 64);   // the bucket is given back after the load
}

TEST_F(BoundFileTest, SpheresAndCapsulesSaveAndLoadBackEqualInBothForms)
{
    // The offsets have distinct, nonzero y values, so a dropped or swapped offset shows in the y
    // comparisons below. Both shapes have a radius of 1.5 around the centroid (0.5 + 2 / 2 for the
    // capsule), so the kind check is what tells them apart.
    phBoundSphere sphere(1.5f);
    sphere.SetCentroidOffset(Vector3{1.0f, 2.0f, 3.0f});
    sphere.SetCGOffset(Vector3{0.0f, 0.5f, 0.0f});
    phBoundHotdog capsule;
    capsule.SetRadiusAndLength(0.5f, 2.0f);
    capsule.SetCGOffset(Vector3{0.0f, 0.25f, 0.0f});
    for (const phBound* original : {static_cast<const phBound*>(&sphere), static_cast<const phBound*>(&capsule)}) {
        const std::string text = Written<datAsciiTokenizer>([&](datAsciiTokenizer& out) {
            EXPECT_TRUE(phBoundFile::Save(out, *original, 110));
        });
        std::unique_ptr<phBound> fromText(phBoundFile::Load(TextInput(text)));
        const std::string binary = Written<datBinTokenizer>([&](datAsciiTokenizer& out) {
            EXPECT_TRUE(phBoundFile::SaveBinary(out, *original));
        });
        auto& in = BinaryInput(binary);
        // The binary reader is told how many bytes it may use, here exactly what was saved.
        std::unique_ptr<phBound> fromBinary(phBoundFile::LoadBinary(in, static_cast<int>(binary.size())));
        for (const phBound* loaded : {fromText.get(), fromBinary.get()}) {
            ASSERT_NE(loaded, nullptr) << text;
            EXPECT_EQ(loaded->GetKind(), original->GetKind());
            EXPECT_FLOAT_EQ(loaded->GetRadiusAroundCentroid(), original->GetRadiusAroundCentroid());
            EXPECT_FLOAT_EQ(loaded->GetCentroidOffset().y, original->GetCentroidOffset().y);
            EXPECT_FLOAT_EQ(loaded->GetCGOffset().y, original->GetCGOffset().y);
            // The binary form lists a copy of the material; its values come back whole.
            EXPECT_STREQ(loaded->GetMaterial(0)->Name(), original->GetMaterial(0)->Name());
            EXPECT_FLOAT_EQ(loaded->GetMaterial(0)->Friction(), original->GetMaterial(0)->Friction());
            EXPECT_FLOAT_EQ(loaded->GetMaterial(0)->Elasticity(), original->GetMaterial(0)->Elasticity());
        }
        // Pointer equality holds for the text form alone, since a binary load brings its own copy
        // of the material.
        EXPECT_EQ(fromText->GetMaterial(0), original->GetMaterial(0)) << "text names the registered material";
        EXPECT_EQ(console.find("cut short"), std::string::npos) << console;
    }
}

TEST_F(BoundFileTest, ATextCentroidWithoutCgBecomesTheCentreOfGravity)
{
    // The fields stand on one line, so spaces separate them as well as line ends do. No cg is
    // given, and the centroid's y of 1 is expected back as the cg offset.
    std::unique_ptr<phBound> bound(
        phBoundFile::Load(TextInput("version: 1.10 type: hotdog length: 2 radius: 1 centroid: 0 1 0")));
    ASSERT_NE(bound, nullptr);
    EXPECT_TRUE(bound->HasCGOffset());
    EXPECT_FLOAT_EQ(bound->GetCGOffset().y, 1.0f);
}

TEST_F(BoundFileTest, TheFactoryMakesOnlyTheKindsThisEngineBuilds)
{
    // Thirteen of the twenty numbers give a bound; 4, 12, 13, 15 and 17 to 19 must give null.
    for (int kind = 0; kind < 20; ++kind) {
        std::unique_ptr<phBound> bound(phBoundFile::CreateOfKind(kind));
        EXPECT_EQ(bound != nullptr, (kind >= 0 && kind <= 3) || (kind >= 5 && kind <= 11) || kind == 14 || kind == 16) << kind;
    }
}

}   // namespace
