// An animated prop plays its type's clip from its placement: the clip's root translation and
// first bone's rotation carry the placement at 30 frames a second times the type's speed, a
// looping clip starting over and another stopping on its last frame; a prop stopped keeps its
// pose; a reset starts it again from where it was placed.

#include "racing/vlgame/world/props/Banger.h"

#include "racing/vlgame/world/props/BangerAnimation.h"
#include "racing/vlgame/world/props/BangerType.h"
#include "racing/vlgame/world/props/models/PropModelList.h"
#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/creature/Animation.h"
#include "racing/zel/src/creature/tests/CreatureTestSupport.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"
#include "racing/zel/src/phcore/ArchetypeMgr.h"

#include <cmath>
#include <string>

namespace {

constexpr float kQuarter = 1.5707964f;

// An "ani" clip of four frames of the root and one bone: frame f lifts the root f x 0.5 m and
// turns the bone f x 0.25 rad about y.
std::string Clip(bool looping)
{
    ClipBytes b;
    b.U32(0x00696E61).U32(0).U32(4).U32(6).F32(0.0f).Byte(looping ? 1 : 0);
    for (int f = 0; f < 4; ++f)
        for (int c = 0; c < 6; ++c)
            b.F32(c == 1 ? f * 0.5f : c == 4 ? f * 0.25f : 0.0f);
    return b.bytes;
}

// Where frame f of the clip puts a prop placed turned a quarter about y at (10, 0, 20).
Matrix34 Expected(float frame)
{
    Matrix34 m;
    m.Identity();
    m.MakeRotateY(kQuarter + frame * 0.25f);
    m.d.Set(10.0f, frame * 0.5f, 20.0f);
    return m;
}

Matrix34 Placement() { return Expected(0.0f); }

void ExpectPose(const Matrix34& m, float frame, const char* what)
{
    const Matrix34 want = Expected(frame);
    EXPECT_LT((m.d - want.d).Mag(), 0.01f) << what;
    EXPECT_NEAR(m.a.Dot(want.a), 1.0f, 1e-3f) << what;
    EXPECT_NEAR(m.c.Dot(want.c), 1.0f, 1e-3f) << what;
}

class NoModels : public vlPropModelList {
public:
    gfxModel* Find(const char*) const override { return nullptr; }
};

class BangerAnimation : public PhysicsFixture {
protected:
    void TearDown() override
    {
        delete phArchetypeMgr::Instance;   // made by the prop's archetype look-up
        phArchetypeMgr::Instance = nullptr;
        PhysicsFixture::TearDown();
    }
    bool Load(crAnimation& clip, bool looping)
    {
        std::string bytes = Clip(looping);
        Stream* stream = Stream::OpenMemory(bytes.data(), static_cast<int>(bytes.size()), false);
        const bool loaded = clip.Load(*stream, "windmill");
        stream->Close();
        return loaded;
    }
};

} // namespace

TEST_F(BangerAnimation, TheClipsRootCarriesThePlacementAndALoopingClipStartsOver)
{
    for (const bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        crAnimation clip;
        ASSERT_TRUE(Load(clip, looping));
        vlBangerAnimation player(Placement());
        Matrix34 m;
        player.GetMatrix(m);
        ExpectPose(m, 0.0f, "without a clip: the placement");
        // Speed 2: a sixtieth of a second a clip frame; the looping clip's four frames span its
        // phase, the other's last frame is its end.
        const float span = looping ? 4.0f : 3.0f;
        player.Play(&clip, 2.0f, 0.0f);
        player.GetMatrix(m);
        ExpectPose(m, 0.0f, "started");
        player.Advance(1.0f / 30.0f);
        player.GetMatrix(m);
        ExpectPose(m, 0.5f * span, "half way");
        player.Advance(1.0f / 30.0f);
        player.GetMatrix(m);
        if (looping) {
            EXPECT_TRUE(player.IsPlaying());
            EXPECT_NEAR(player.Phase(), 0.0f, 1e-5f);
            ExpectPose(m, 0.0f, "round again");
        } else {
            EXPECT_FALSE(player.IsPlaying());
            EXPECT_EQ(player.Phase(), 1.0f);
            ExpectPose(m, 3.0f, "held on the last frame");
        }
        player.Play(&clip, 2.0f, 0.25f);
        player.Stop();
        const float phase = player.Phase();
        player.Advance(1.0f);
        EXPECT_EQ(player.Phase(), phase) << "stopped";
    }
}

TEST_F(BangerAnimation, AnAnimatedPropPlaysItsTypesClipAndAResetStartsItAgain)
{
    WriteFile("anim/windmill.anim", Clip(true));
    WriteFile("bound/windmill.bnd", "version: 1.10\ntype: box\nsize: 1 1 1\n");
    WriteFile("tune/phys/windmill.phys", "version: 100\ntype: BREAK\nmass: 20\n");
    WriteFile("tune/banger/windmill.bangerData", "DefaultAnimSpeed 0.5");
    NoModels     models;
    vlBangerType type;
    ASSERT_TRUE(type.ReadTemplate(TextInput("prop_template windmill { animation: 1 numparts: 1"
                                            " part 0 { name: windmill_sail offset: 0 1 0 } }"),
                                  models));
    type.LoadData("tune", "banger");
    ASSERT_TRUE(type.IsAnimated());
    vlBanger prop;
    prop.OwnMatrix() = Placement();
    prop.Init(type, nullptr);
    prop.Reset();
    EXPECT_EQ(prop.PartCount(), 0) << "an animated type does not fall apart";
    ASSERT_NE(prop.Animation(), nullptr);
    ExpectPose(prop.OwnMatrix(), 0.0f, "placed");

    // 1/60 s a frame at half speed: a quarter of a clip frame each update.
    ASSERT_FLOAT_EQ(datFrameTimer::Seconds(), 1.0f / 60.0f);
    for (int frame = 0; frame < 8; ++frame)
        prop.Update(true);
    ExpectPose(prop.OwnMatrix(), 2.0f, "eight updates on");

    prop.SetAnimation(-1);
    prop.Update(true);
    ExpectPose(prop.OwnMatrix(), 2.0f, "stopped where it was");
    for (const int other : {1, 4}) {
        prop.SetAnimation(0);
        prop.SetAnimation(other);
        EXPECT_FALSE(prop.Animation()->IsPlaying()) << other << ": no race clip is loaded";
    }

    prop.Reset();
    ExpectPose(prop.OwnMatrix(), 0.0f, "reset");
    EXPECT_TRUE(prop.Animation()->IsPlaying());
    prop.Update(true);
    ExpectPose(prop.OwnMatrix(), 0.25f, "playing again");

    vlBanger still;   // a type without a clip ignores the calls
    still.SetAnimation(0);
    EXPECT_EQ(still.Animation(), nullptr);
}
