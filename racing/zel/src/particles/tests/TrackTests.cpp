// Tyre tracks: strips started, stretched and pushed as a wheel moves, the ring dropping its
// oldest points, splits and restarts, and the fading draw.

#include "racing/zel/src/gfx/tests/GfxTestSupport.h"

#include "racing/zel/src/gfx/Vgl.h"
#include "racing/zel/src/particles/Track.h"

#include <memory>
#include <string>
#include <vector>

namespace {

const Vector3 kUp{0, 1, 0};

class Tracks : public GfxTest {
protected:
    void SetUp() override
    {
        Start("memory");
        vglEndFrame();
    }
    static void Drive(fxTrack& track, float from, float step, int calls, int texture = fxTrackTireTexture)
    {
        for (int i = 0; i < calls; ++i)
            track.AddPoint({from + step * float(i), 0, 0}, kUp, texture);
    }
    // The alphas of the last `vertices` vertices drawn (one strip), two a point.
    static std::vector<int> Alphas(const fxTrack& track, int vertices)
    {
        track.Draw();
        const std::uint8_t* end = vglWritePosition();
        std::vector<int> alphas;
        if (!end)
            return alphas;
        for (const std::uint8_t* v = end - vertices * 24; v < end; v += 24)
            alphas.push_back(v[15]);
        return alphas;
    }
};

TEST_F(Tracks, StraightDriveStretchesThenPushes)
{
    fxTrack track;
    track.Init(0.5f, 32);
    Drive(track, 0.0f, 0.5f, 1);
    EXPECT_EQ(track.PointCount(), 0);   // starting
    Drive(track, 0.5f, 0.5f, 1);
    ASSERT_EQ(track.PointCount(), 2);
    EXPECT_FLOAT_EQ(track.Point(0).v, 0.0f);
    EXPECT_FLOAT_EQ(track.Point(1).v, 1.0f);   // 0.5 / width
    EXPECT_FLOAT_EQ(track.Point(0).left.z, -0.6f);   // side = dir x normal = +z; 1.2 x width each way
    Drive(track, 1.0f, 0.5f, 4);                    // 0.5 .. 2.0 from the committed point: moved
    EXPECT_EQ(track.PointCount(), 2);
    EXPECT_FLOAT_EQ(track.Point(1).v, 4.0f);
    Drive(track, 3.0f, 0.5f, 1);                    // 2.5: pushed
    EXPECT_EQ(track.PointCount(), 3);
    Drive(track, 3.1f, 0.1f, 1);                    // too short
    EXPECT_EQ(track.PointCount(), 3);
    EXPECT_EQ(Alphas(track, 6), (std::vector<int>{255, 255, 191, 191, 0, 0}));

    // One frame without a track splits it: the next contact starts a new strip.
    track.AddPoint({10, 0, 0}, kUp, fxTrackNoTexture);
    Drive(track, 10.0f, 1.0f, 2);
    EXPECT_EQ(track.PointCount(), 5);
    EXPECT_FLOAT_EQ(track.Point(3).v, 0.0f);
}

TEST_F(Tracks, FullRingDropsItsOldestAndRefusesBadIndices)
{
    fxTrack track;
    track.Init(1.0f, 8);
    // Turning steps of 2.5 so that every step pushes.
    for (int i = 0; i < 12; ++i)
        track.AddPoint({2.5f * float(i), 0, float(i % 2) * 2.5f}, kUp, fxTrackTireTexture);
    EXPECT_EQ(track.PointCount(), 7);
    EXPECT_NE(track.Point(0).v, 0.0f);

    track.AddPoint({100, 0, 0}, kUp, 2);
    EXPECT_TRUE(Printed("fxTrack::AddPoint: texture index 2 has no texture"));
}

TEST_F(Tracks, ListHoldsItsRoom)
{
    fxTrackList::Create();
    {
        std::vector<std::unique_ptr<fxTrack>> tracks;
        for (int i = 0; i < fxTrackList::kRoom + 1; ++i)
            tracks.push_back(std::make_unique<fxTrack>());
        EXPECT_EQ(fxTrackList::GetInstance()->Count(), fxTrackList::kRoom);
        EXPECT_TRUE(Printed("more than 128 tracks"));
        fxTrackList::GetInstance()->DrawAll();
    }
    EXPECT_EQ(fxTrackList::GetInstance()->Count(), 0);
    fxTrackList::Destroy();
}

} // namespace
