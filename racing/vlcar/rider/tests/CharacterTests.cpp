// The motorcycle rider on the two-wheeled test bike with the code-made "rider": skins and their
// variants (textures, or the palettes of a loaded name index), the idle and reverse one-shots,
// the lean's scrub through a mirrored base pose, the flinch of a heavy hit, and the ejection into
// the ragdoll (started clear of the ground or, without a stand pose, not at all: the rider stays on).

#include "racing/vlcar/rider/tests/RiderContent.h"
#include "racing/vleffects/tests/GameCarEffectsTest.h"

#include <cmath>
#include <string>
#include <vector>

#include "racing/uikit/loader/AsyncArchive.h"
#include "racing/vlcar/rider/CarDriverMotion.h"
#include "racing/vlcar/rider/Character.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/Ragdoll.h"
#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/dat/Resource.h"
#include "racing/zel/src/gfx/texture/PreloadedTexture.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/phbound/composite/BoundComposite.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"
#include "racing/zel/src/phcore/bodies/LinkedBody.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/collision/ImpactList.h"
#include "racing/zel/src/vehicle/driver/Controls.h"
#include "racing/zel/src/vehicle/drivetrain/Transmission.h"

namespace {

// A RIFF palette file of 256 black entries.
std::string PaletteFile()
{
    return std::string("RIFF\0\0\0\0PAL data\0\0\0\0\0\0\0\1", 24) + std::string(4 * 256, '\0');
}

class CharacterTest : public GameCarEffectsTest {
protected:
    void SetUp() override
    {
        GameCarEffectsTest::SetUp();
        gfxModelInitTable();
        crRagdollMgr* ragdolls = crRagdollMgr::Create();
        ragdolls->InitTypes(5);
        ragdolls->InitRagdolls(12, true, nullptr, nullptr, 10, 9);
    }
    void TearDown() override
    {
        rider.reset();
        crRagdollMgr::Destroy();
        GameCarEffectsTest::TearDown();
    }
    // The test bike ("whl0" in front, "whl2" behind) standing on the ground, and a player's
    // rider on it reading this test's controls.
    vlCharacter& Ride(int variants = 2, bool stand = true, bool reset = false)
    {
        rider_content::Write([this](const std::string& path, const std::string& bytes) { WriteFile(path, bytes); },
                             "vp_ridden", variants, stand, reset);
        WriteCar("vp_ridden", {0, 2}, false);
        WriteFile("geometry/vp_ridden_whl0.mtx", PivotBytes({0.0f, kTestWheelY, -kTestWheelZ}));
        WriteFile("geometry/vp_ridden_whl2.mtx", PivotBytes({0.0f, kTestWheelY, kTestWheelZ}));
        vlCar& car = BuildCar("vp_ridden");
        GameFrames(30);
        rider = std::make_unique<vlCharacter>();
        rider->Init(*car.GetCarSim(), &input, "vp_ridden", "rider", true);
        // In neutral, so that no gear change starts the shift one-shot while the test runs; the
        // one-shot of this change is let play out.
        sim().GetTransmission()->SelectNeutral();
        FramesUntil(100, [this] { return rider->GetOneShot() == vlCharacter::kNone; });
        return *rider;
    }
    vlCarSim&    sim() { return *gameCars.back()->GetCarSim(); }
    phRigidBody& body() { return *sim().GetBody(); }
    // One frame at forward speed v (negative: backward) with these pedals and steering.
    void Frame(float v, float s = 0.0f, float t = 0.0f, float b = 0.0f)
    {
        GameFrame();
        Vector3 forward = body().GetMatrix().c * -1.0f;
        body().SetVelocity(forward * v);
        input.steering = s;
        // No gear changes while the test drives: the shift one-shot stays out of it.
        sim().GetTransmission()->SetTimeSinceShift(1.0f);
        sim().steering = s;
        sim().throttle = t;
        sim().brake = b;
        sim().handbrake = 0.0f;
        rider->Update();
    }
    template <class Condition>
    int FramesUntil(int limit, Condition condition, float v = 0.0f, float s = 0.0f, float t = 0.0f)
    {
        int frames = 0;
        for (; frames < limit && !condition(); ++frames)
            Frame(v, s, t);
        return frames;
    }

    vehControls                  input{0};
    std::unique_ptr<vlCharacter> rider;
};

TEST_F(CharacterTest, TheFactoryGivesABikeARiderWhoseVariantsWrapAndAWipeoutThrowsIt)
{
    rider_content::Write([this](const std::string& path, const std::string& bytes) { WriteFile(path, bytes); },
                         "vp_ridden", 2);
    WriteCar("vp_ridden", {0, 2}, false);
    WriteFile("geometry/vp_ridden_whl0.mtx", PivotBytes({0.0f, kTestWheelY, -kTestWheelZ}));
    WriteFile("geometry/vp_ridden_whl2.mtx", PivotBytes({0.0f, kTestWheelY, kTestWheelZ}));
    vlCar& car = BuildCar("vp_ridden");
    auto* made = dynamic_cast<vlCharacter*>(car.GetDriver());
    ASSERT_NE(made, nullptr) << "a two-wheeler gets the rider";
    EXPECT_EQ(made->GetVariantCount(), 2);
    EXPECT_EQ(made->GetRiderMatrix(), &made->GetWorldMatrix());
    struct Case { int index; const char* shown; };
    // A paint variant past the rider's variants wraps round: never a texture that is not there.
    for (const Case& c : {Case{1, "vp_ridden_player-b"}, Case{0, "vp_ridden_player-a"}, Case{5, "vp_ridden_player-b"}}) {
        made->SetVariant(c.index);
        ASSERT_NE(made->GetCurrentSkin(), nullptr);
        EXPECT_STREQ(made->GetCurrentSkin()->name, c.shown) << c.index;
    }
    // A bike lying on its side wipes out and throws its rider: an ejection one-shot starts.
    GameFrames(5);
    Matrix34& m = car.GetCarSim()->GetBody()->GetMatrix();
    m.a.Set(0.0f, 1.0f, 0.0f);
    m.b.Set(-1.0f, 0.0f, 0.0f);
    GameFrame();
    EXPECT_EQ(car.GetCarSim()->GetState(), vlCarSim::kWipedOut);
    EXPECT_GE(made->GetOneShot(), 12);
    EXPECT_LE(made->GetOneShot(), 16);
}

TEST_F(CharacterTest, SkinNamesAreCutAtTheCaretAndTheFirstMissingVariantEndsTheList)
{
    rider_content::Write([this](const std::string& path, const std::string& bytes) { WriteFile(path, bytes); },
                         "vp_cut^x", 0);
    for (const char* name : {"vp_cut-a", "vp_cut-b", "vp_cut-c", "vp_cut-d"})
        WriteFile(std::string("texture/") + name + ".tga", GreyTarga2x2());
    WriteFile("texture/vp_cut^x_player-a.tga", GreyTarga2x2());
    WriteCar("vp_test", {0, 2}, false);
    vlCar& car = BuildCar();
    vlCharacter cut;
    cut.Init(*car.GetCarSim(), &input, "vp_cut^x", "rider", true);
    // "vp_cut^x_player" is cut to "vp_cut": four variants, "-d" the last.
    EXPECT_EQ(cut.GetVariantCount(), 4);
    cut.SetVariant(3);
    EXPECT_STREQ(cut.GetCurrentSkin()->name, "vp_cut-d");
    cut.RestoreSkin();
    EXPECT_STREQ(cut.GetCurrentSkin()->name, "rider_skin");
}

// While a name index is loaded the variants are the palettes it lists: "-a" and "-b" are there,
// so neither the "-a" texture file that the rider finds without the index nor the "-c" one beside
// them counts. A palette over a true-colour skin (the only kind the device draws) is the skin.
TEST_F(CharacterTest, WhileANameIndexIsLoadedTheVariantsAreItsPalettes)
{
    rider_content::Write([this](const std::string& path, const std::string& bytes) { WriteFile(path, bytes); },
                         "vp_pal", 0);
    for (const char* file : {"texture/vp_pal_player-a.tga", "texture/vp_pal_player-c.tga"})
        WriteFile(file, GreyTarga2x2());
    const std::vector<vlUiResourceEntry> palettes = {{"vp_pal_player-a", kUiPaletteFile, PaletteFile()},
                                                     {"vp_pal_player-b", kUiPaletteFile, PaletteFile()}};
    WriteFile("riderpal.rsc", vlUiResourceImage(palettes));
    WriteFile("riderpal.rnt", vlUiResourceNames(palettes));
    gfxRegisterTextureResources();
    WriteCar("vp_test", {0, 2}, false);
    vlCar& car = BuildCar();

    vlCharacter textures;
    textures.Init(*car.GetCarSim(), &input, "vp_pal", "rider", true);
    ASSERT_EQ(textures.GetVariantCount(), 1);
    EXPECT_STREQ(textures.GetCurrentSkin()->name, "vp_pal_player-a");

    constexpr int kSlot = 5;
    datResourceHeader* header = datResourceHeader::Load("riderpal", kSlot);
    ASSERT_NE(header, nullptr) << console;
    datResourceIndex* index = datResourceIndex::Load("riderpal", header);
    ASSERT_NE(index, nullptr) << console;
    vlCharacter paletted;
    paletted.Init(*car.GetCarSim(), &input, "vp_pal", "rider", true);
    index->Unload();
    datResourceHeader::Unload(kSlot);

    EXPECT_EQ(paletted.GetVariantCount(), 2);
    for (const int variant : {1, 0}) {
        paletted.SetVariant(variant);
        ASSERT_NE(paletted.GetCurrentSkin(), nullptr);
        EXPECT_STREQ(paletted.GetCurrentSkin()->name, "vp_pal_player") << variant;
    }
}

// Riders of one name share its model: a rider loaded after another still finds the model's own
// skin (and so restores that, not the other rider's colours, and never keeps a texture the
// other rider alone held alive).
TEST_F(CharacterTest, ASecondRiderOfTheSharedModelFindsTheModelsOwnSkin)
{
    vlCharacter& second = Ride();
    EXPECT_STREQ(second.GetCurrentSkin()->name, "vp_ridden_player-a");
    second.RestoreSkin();
    EXPECT_STREQ(second.GetCurrentSkin()->name, "rider_skin");
}

TEST_F(CharacterTest, TenSecondsWithoutInputStartOneIdleWhichThrottleEnds)
{
    vlCharacter& r = Ride();
    ASSERT_NE(r.GetSkeleton(), nullptr) << console;
    const float dt = datFrameTimer::Seconds();
    ASSERT_GT(dt, 0.0f);
    const int frames = FramesUntil(2000, [&] { return r.GetOneShot() != vlCharacter::kNone; });
    EXPECT_NEAR(frames * dt, 10.0f, 2.0f * dt + 0.05f);
    EXPECT_GE(r.GetOneShot(), 1);
    EXPECT_LE(r.GetOneShot(), 4);
    EXPECT_EQ(r.GetIdleTimer(), 0.0f);
    Frame(0.0f, 0.0f, 0.5f);
    EXPECT_EQ(r.GetOneShot(), vlCharacter::kNone);
}

TEST_F(CharacterTest, ReversingGoesToTheReverseStateAndLooksBack)
{
    vlCharacter& r = Ride();
    sim().GetTransmission()->SelectReverse();
    ASSERT_EQ(sim().GetTransmission()->GetGear(), vehTransmission::kReverse);
    Frame(-2.0f);
    EXPECT_EQ(r.GetPendingState(), 10);
    EXPECT_FLOAT_EQ(r.GetBlendRate(), 3.0f);
    Frame(-2.0f);
    EXPECT_EQ(r.GetOneShot(), 0);
    FramesUntil(200, [&] { return r.GetState() == 10; }, -2.0f);
    EXPECT_EQ(r.GetState(), 10);
}

TEST_F(CharacterTest, LeaningLeftInTheMediumStateShowsTheMirroredFrame)
{
    vlCharacter& r = Ride();
    // Up to speed: stop, slow, then medium.
    FramesUntil(400, [&] { return r.GetState() == 2 && r.GetPendingState() == vlCharacter::kNone; }, 10.0f, -1.0f);
    ASSERT_EQ(r.GetState(), 2);
    FramesUntil(200, [&] { return r.GetLeanValue() <= -0.5f; }, 10.0f, -1.0f);
    ASSERT_NEAR(r.GetLeanValue(), -0.5f, 1e-5f);
    // Frame 0.5 x (F - 1) = 2 of "rider_steer_med", mirrored.
    crFrame expected;
    expected.Init(3 * (rider_content::kBones + 1));
    expected.Copy(r.GetSlot(2)->frames[2]);
    const std::int16_t leftLimb = expected[3 * 4 + 2];
    ASSERT_NE(leftLimb, 0);
    expected.Mirror(r.GetSkeleton()->GetData());
    for (int i = 3; i < expected.GetCount(); ++i)
        ASSERT_EQ(r.GetBasePose()[i], expected[i]) << i;
    EXPECT_EQ(r.GetBasePose()[3 * 4 + 2], 0) << "the left limb is still";
}

TEST_F(CharacterTest, AHeavyHitFromAheadSetsTheFlinchAtRateSix)
{
    vlCharacter& r = Ride();
    FramesUntil(400, [&] { return r.GetState() == 2 && r.GetPendingState() == vlCharacter::kNone; }, 10.0f);
    ASSERT_EQ(r.GetState(), 2);
    // 800 in all: 100 to the side and 600 forward along the third row.
    const Matrix34& m = body().GetMatrix();
    const Vector3 j = m.a * 100.0f + m.c * 600.0f + m.b * std::sqrt(800.0f * 800.0f - 100.0f * 100.0f - 600.0f * 600.0f);
    phImpactList impacts;
    impacts.SetInstanceA(sim().GetInstance(), nullptr);
    impacts.AddImpact(m.d, m.d, {0, 1, 0}, 0.01f, 0, 0, 0);
    impacts.Impact(0).impulse = j;
    EXPECT_TRUE(r.Impact(impacts, nullptr));
    EXPECT_EQ(r.GetPendingState(), 11);
    EXPECT_FLOAT_EQ(r.GetBlendRate(), 6.0f);
}

TEST_F(CharacterTest, AnUprightEjectionFliesAsARagdollAndWithoutAStandPoseTheRiderStaysOn)
{
    for (const bool stand : {true, false}) {
        SCOPED_TRACE(stand ? "with a stand pose" : "without one");
        TearDown();
        SetUp();
        vlCharacter& r = Ride(2, stand);
        EXPECT_EQ(r.HasRagdollType(), stand);
        Frame(0.0f);
        r.Eject();
        EXPECT_EQ(r.GetOneShot(), 14);
        FramesUntil(200, [&] { return r.GetOneShot() != 14; });
        if (stand) {
            EXPECT_TRUE(r.RagdollRunning());
            EXPECT_EQ(r.GetOneShot(), 19);
            EXPECT_EQ(r.GetPlayMode(), vlCharacter::kHold);
            // Thrown: a second ejection does nothing.
            r.Eject();
            EXPECT_EQ(r.GetOneShot(), 19);
            r.Reset();
            EXPECT_FALSE(r.RagdollRunning());
        } else {
            EXPECT_FALSE(r.RagdollRunning());
            EXPECT_EQ(r.GetOneShot(), vlCharacter::kNone);
            EXPECT_NE(console.find("Couldn't find the stand animation file rider_stand.anim"), std::string::npos);
        }
    }
}

// Thrown from a bike lying upside down, the rider's root lies a good way under the bike: with the
// bike half a metre up it would start under the ground. The probe from the bike's centre meets
// the ground, and the ragdoll's root starts a tenth of a metre short of it along the probe, with
// every part where it lies from the root when the bike is high enough for nothing to be in the
// way.
TEST_F(CharacterTest, ARagdollThatWouldStartInTheGroundStartsJustShortOfIt)
{
    struct Start {
        Vector3              root;
        std::vector<Vector3> parts;   // from the root, in the ragdoll's frame
    };
    const auto thrownUpsideDownAt = [this](float height) {
        TearDown();
        SetUp();
        WriteFile("geometry/vp_ridden_driver.mtx", PivotBytes({0.0f, 1.0f, 0.0f}));
        vlCharacter& r = Ride();
        Frame(0.0f);
        r.Eject();
        EXPECT_EQ(r.GetOneShot(), 14);
        crRagdollMgr& ragdolls = *crRagdollMgr::GetInstance();
        std::vector<bool> wasActive(ragdolls.RagdollCount());
        for (int frame = 0; frame < 200 && !r.RagdollRunning(); ++frame) {
            GameFrame();
            Matrix34 upsideDown;
            upsideDown.Identity();
            upsideDown.a.Set(-1.0f, 0.0f, 0.0f);
            upsideDown.b.Set(0.0f, -1.0f, 0.0f);
            upsideDown.d.Set(0.0f, height, 0.0f);
            body().GetMatrix() = upsideDown;
            *sim().GetInstance()->GetMatrix() = upsideDown;
            body().SetVelocity({0.0f, 0.0f, 0.0f});
            body().SetAngularVelocity({0.0f, 0.0f, 0.0f});
            for (int i = 0; i < ragdolls.RagdollCount(); ++i)
                wasActive[i] = ragdolls.Ragdoll(i).active != 0;
            r.Update();
        }
        Start start;
        for (int i = 0; i < ragdolls.RagdollCount(); ++i) {
            const crRagdoll& ragdoll = ragdolls.Ragdoll(i);
            if (!ragdoll.active || wasActive[i])
                continue;
            start.root = ragdoll.body->GetMatrix().d;
            for (int part = 0; part < ragdoll.Composite()->GetNumParts() && part < ragdoll.maxParts; ++part)
                start.parts.push_back(ragdoll.current[part].d);
        }
        return start;
    };
    const Start high = thrownUpsideDownAt(3.0f);
    ASSERT_FALSE(high.parts.empty());
    EXPECT_LT(high.root.y, 3.0f - 0.5f) << "half a metre up, the root would lie under the ground";
    const Start low = thrownUpsideDownAt(0.5f);
    // Where the probe from the bike's centre to that root meets the ground, and a tenth of a
    // metre back toward the centre from there.
    const Vector3 centre{0.0f, 0.5f, 0.0f};
    const Vector3 under = high.root - Vector3{0.0f, 2.5f, 0.0f};
    const Vector3 hit = centre + (under - centre) * (centre.y / (centre.y - under.y));
    const Vector3 back = centre - hit;
    const Vector3 expected = hit + back * (0.1f / back.Mag());
    EXPECT_LT((low.root - expected).Mag(), 1e-3f);
    EXPECT_GT(low.root.y, 0.0f);
    ASSERT_EQ(low.parts.size(), high.parts.size());
    for (std::size_t part = 0; part < low.parts.size(); ++part)
        EXPECT_LT((low.parts[part] - high.parts[part]).Mag(), 1e-3f) << "part " << part;
}

} // namespace
