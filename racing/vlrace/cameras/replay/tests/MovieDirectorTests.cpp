// The replay's direction on a vehicles-test car standing on the flat test level: the shuffled
// deck of shot kinds, the director's own generator, the camera man's zoom and the city detail it
// sets, the point camera's roll, dolly rails, the placements that cannot be made (a car off
// every road, a rail of no length, a flat ellipsoid, no room for a sphere), the follow camera
// that turns into the point of view, the rotation camera over a car in water, the skip key, the
// first shot after a reset, the shot timer of a standing car and the director's own pauses.

#include "racing/vlcar/tests/GameCarTestSupport.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "racing/vlcar/model/CarModel.h"
#include "racing/vlcar/sim/SSTurbo.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/city/CityDetail.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/vlgame/world/roads/Router.h"
#include "racing/vlrace/cameras/PointCS.h"
#include "racing/vlrace/cameras/replay/MovieDirector.h"
#include "racing/zel/src/camera/ViewCS.h"
#include "racing/zel/src/core/Random.h"
#include "racing/zel/src/vehicle/sim/Fluid.h"

namespace {

class KeysHeld : public vlKeys {
public:
    bool Held(int key) const override { return now.count(key) != 0; }
    std::set<int> now;

protected:
    bool WasHeld(int) const override { return false; }
};

class MovieDirectorTest : public GameCarFixture {
protected:
    void SetUp() override
    {
        GameCarFixture::SetUp();
        WriteCar("vp_test");
        car = &BuildCar("vp_test");
        vlMovieDirector::Random().Seed(7);
        director = std::make_unique<vlMovieDirector>();
        director->Init(0, car, &view);
        vlCityDetails() = vlCityDetail();
        vlRaceStateNow() = vlRaceStateValues();
    }
    void TearDown() override
    {
        vlKeys::SetSource(nullptr);
        director.reset();
        for (phInst& box : boxes)
            if (box.GetArchetype()) {
                scene->level->DeleteObject(&box);
                box.SetArchetype(nullptr);
            }
        if (vlGameState::GetInstance())
            vlGameState::Destroy();
        vlRaceStateNow() = vlRaceStateValues();
        vlCityDetails() = vlCityDetail();
        GameCarFixture::TearDown();
    }
    void AddBox(const Vector3& lo, const Vector3& hi)
    {
        phInst& box = boxes[boxCount++];
        box.SetArchetype(BoxArchetype(lo, hi, 1));
        box.OwnMatrix().Identity();
        scene->level->AddFixedObject(&box);
    }
    void DriveAt(float speed)
    {
        phRigidBody& body = *car->GetCarSim()->GetBody();
        body.SetVelocity(-body.GetMatrix().c * speed);
    }
    bool CameraFinite()
    {
        const Matrix34& m = director->CameraMan().Camera().matrix;
        return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite() &&
               std::isfinite(director->CameraMan().Camera().CameraFOV);
    }

    vlCar*                           car = nullptr;
    camViewCS                        view;
    std::unique_ptr<vlMovieDirector> director;
    phInst                           boxes[8];
    int                              boxCount = 0;
};

TEST(ReplayViewChoice, TheDefaultDeckVisitsEveryEntryOncePerPassAndWraps)
{
    vlRandom           random(3);
    vlReplayViewChoice deck(random);
    ASSERT_EQ(deck.Count(), vlReplayViewChoice::kDefaultCount);
    int follow = 0, dolly = 0;
    for (int i = 0; i < deck.Count(); ++i) {
        follow += deck.At(i).kind == 6;
        dolly += deck.At(i).kind <= 2;
    }
    EXPECT_EQ(follow, 4);
    EXPECT_EQ(dolly, 4);   // kinds 0, 1 and 2, and the eleventh entry's kind 0
    // Eleven shots without rejections take every entry once.
    const int start = deck.Start();
    for (int shot = 0; shot < 11; ++shot) {
        deck.Next();
        deck.CountUse();
    }
    for (int i = 0; i < deck.Count(); ++i)
        EXPECT_EQ(deck.At(i).uses, 1) << i;
    EXPECT_EQ(deck.Start(), start);
    // With rejections on the way, the n-th search still begins at the entry start + n.
    for (int shot = 1; shot <= 11; ++shot) {
        deck.Next();
        EXPECT_EQ(deck.Cursor(), (start + shot) % 11);
        for (int rejected = 0; rejected < shot % 3; ++rejected)
            deck.Next();
        deck.CountUse();
        EXPECT_EQ(deck.Cursor(), (start + shot) % 11);
    }
    // Next on the last entry gives the first.
    while (deck.Cursor() != deck.Count() - 1)
        deck.Next();
    EXPECT_EQ(deck.Next(), deck.At(0).kind);
    EXPECT_EQ(deck.Cursor(), 0);
}

TEST(ReplayViewChoice, AResetShufflesTheDeckAsItLies)
{
    vlRandom           random(3);
    vlReplayViewChoice deck(random);
    // Kinds 7 to 17 tell every entry apart; a generator in step with the deck's predicts it.
    for (int i = 0; i < deck.Count(); ++i)
        deck.SetKind(i, 7 + i);
    vlRandom mirror(random.State());
    for (int reset = 0; reset < 3; ++reset) {
        std::vector<int> expected;
        for (int i = 0; i < deck.Count(); ++i)
            expected.push_back(deck.At(i).kind);
        for (std::size_t i = 0; i < expected.size(); ++i)
            std::swap(expected[i], expected[static_cast<std::size_t>(mirror.Next() % deck.Count())]);
        const int start = mirror.Next() % deck.Count();
        deck.Next();
        deck.CountUse();
        deck.Reset();
        std::vector<int> dealt;
        for (int i = 0; i < deck.Count(); ++i) {
            dealt.push_back(deck.At(i).kind);
            EXPECT_EQ(deck.At(i).uses, 0);
        }
        EXPECT_EQ(dealt, expected) << reset;
        EXPECT_EQ(deck.Start(), start);
    }
}

TEST(ReplayViewChoice, ADeckResizedToNothingKeepsItsTable)
{
    vlRandom           random(3);
    vlReplayViewChoice deck(random);
    for (int count : {0, -4}) {
        deck.Resize(count);
        EXPECT_EQ(deck.Count(), vlReplayViewChoice::kDefaultCount);
        deck.Reset();
        deck.Next();
        deck.CountUse();
    }
    deck.Resize(1);   // the smallest table still shuffles and walks
    deck.Reset();
    EXPECT_EQ(deck.Next(), deck.At(0).kind);
    deck.CountUse();
    EXPECT_EQ(deck.Cursor(), 0);
}

// The director draws from its own stream: the game's generator, which the replay reseeds and
// the wheels' bumps draw from, sees none of its draws, and the same seed gives the same shots.
TEST_F(MovieDirectorTest, TheDirectorDrawsFromItsOwnStreamOnly)
{
    vlPlayerManager::CreateInstance();
    std::vector<int> kinds[2];
    for (auto& run : kinds) {
        vlMovieDirector::Random().Seed(99);
        vlMovieDirector fresh;
        fresh.Init(0, car, &view);
        coreSrand(1234);
        const std::uint32_t before = coreRandState();
        fresh.OnRaceReset();
        for (int shot = 0; shot < 12; ++shot) {
            fresh.CreateViewer();
            run.push_back(fresh.Shot().motionType);
            run.push_back(static_cast<int>(fresh.Timing().minShotTime * 1000.0f));
        }
        EXPECT_EQ(coreRandState(), before);
    }
    EXPECT_EQ(kinds[0], kinds[1]);
    vlPlayerManager::DestroyInstance();
}

TEST_F(MovieDirectorTest, ZoomSetsTheFieldOfViewAndWidensTheCityDetail)
{
    vlCameraMan& man = director->CameraMan();
    vlCameraShot shot;
    shot.motionType = kRotationOnlyCamMotionType;
    shot.position = car->GetMatrix()->d;   // d = 0
    const struct {
        float divisor, fov;
    } cases[] = {{1.0f, 75.0f}, {1.62f, 75.0f}, {1.7f, 121.5f / 1.7f}, {2.0f, 60.75f}, {20.0f, 8.0f}};
    for (const auto& c : cases) {
        shot.zoomDivisor = c.divisor;
        man.Apply(shot);
        man.Camera().matrix.d = car->GetMatrix()->d;
        man.Zoom();
        EXPECT_NEAR(man.Camera().CameraFOV, c.fov, 1e-3f) << c.divisor;
    }
    man.SetFOV(30.0f);
    EXPECT_TRUE(vlCityDetails().zoomed);
    EXPECT_NEAR(vlCityDetails().ambientDrawDistance, 290.0f, 1e-3f);
    EXPECT_NEAR(vlCityDetails().secondDrawDistance, 180.0f, 1e-3f);
    EXPECT_NEAR(vlCityDetails().trafficDistanceScale, 1.9f, 1e-5f);
    man.SetFOV(31.0f);
    EXPECT_FALSE(vlCityDetails().zoomed);
    man.SetFOV(std::nanf(""));
    EXPECT_EQ(man.Camera().CameraFOV, 31.0f);
}

TEST(PointCamera, RollTurnsThePictureAboutTheViewingAxis)
{
    Matrix34 target;
    target.Identity();
    target.d.Set(10.0f, 2.0f, -30.0f);
    vlPointCS  point;
    camPointCS plain;
    for (camBaseCS* camera : {static_cast<camBaseCS*>(&point), static_cast<camBaseCS*>(&plain)}) {
        camera->matrix.Identity();
        camera->matrix.d.Set(1.0f, 5.0f, 3.0f);
        camera->target = &target;
        camera->Update();
    }
    for (const auto& [a, b] : {std::pair{point.matrix.a, plain.matrix.a}, {point.matrix.b, plain.matrix.b},
                               {point.matrix.c, plain.matrix.c}, {point.matrix.d, plain.matrix.d}})
        EXPECT_LT((a - b).Mag(), 1e-6f);
    point.roll = 90.0f;
    point.Update();
    // A quarter turn: the right axis is the old up, the up the old left; it still looks at the
    // target from where it stood.
    EXPECT_LT((point.matrix.a - plain.matrix.b).Mag(), 1e-3f);
    EXPECT_LT((point.matrix.b + plain.matrix.a).Mag(), 1e-3f);
    EXPECT_LT((point.matrix.c - plain.matrix.c).Mag(), 1e-6f);
    EXPECT_LT((point.matrix.d - plain.matrix.d).Mag(), 1e-6f);
}

TEST(CameraDolly, TracksTheCarWithinItsRailAndStaysFiniteWithoutLength)
{
    vlCamDolly dolly;
    dolly.Set({0.0f, 0.0f, 0.0f}, {200.0f, 0.0f, 0.0f});
    dolly.SetStart({100.0f, 0.0f, 5.0f}, 0.1f);   // t = 0.5: the window 0.4..0.6, farther end 0.6
    EXPECT_NEAR(dolly.current, 0.6f, 1e-6f);
    dolly.Track({100.0f, 0.0f, 0.0f}, 0.01f);   // 1.34 m a step
    EXPECT_FALSE(dolly.locked);
    EXPECT_NEAR(dolly.current, 0.6f - 134.112f * 0.01f / 200.0f, 1e-5f);
    for (int i = 0; i < 20; ++i)
        dolly.Track({100.0f, 0.0f, 0.0f}, 0.01f);
    EXPECT_TRUE(dolly.locked);
    EXPECT_NEAR(dolly.current, 0.5f, 1e-6f);
    dolly.Track({-50.0f, 0.0f, 0.0f}, 0.0f);   // locked: follows at once, clamped to the rail
    EXPECT_EQ(dolly.current, 0.0f);
    EXPECT_EQ(dolly.Height(2.0f), 5.0f);
    EXPECT_EQ(dolly.Height(6.8f), 0.5f);
    EXPECT_EQ(dolly.Height(9.0f), 0.5f);

    dolly.Set({3.0f, 1.0f, 2.0f}, {3.0f, 1.0f, 2.0f});
    dolly.SetStart({9.0f, 0.0f, 0.0f}, 0.5f);
    dolly.Track({9.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_TRUE(dolly.PointAt(dolly.current).IsFinite());
    EXPECT_EQ(dolly.PointAt(dolly.current).x, 3.0f);
}

// Off every road, inside a box that leaves no room: the road, ellipsoid and sphere placements
// fail, every kind is rejected, the last shot stays on screen with the POV recorded, and no
// camera matrix or field of view becomes NaN.
TEST_F(MovieDirectorTest, PlacementsThatCannotBeMadeKeepTheLastShot)
{
    EXPECT_EQ(director->NearestRoad(), vlMovieDirector::kNoRoad);   // no city, no roads
    vlCamDolly dolly;
    EXPECT_FALSE(director->FormRoadDolly(vlMovieDirector::kNoRoad, dolly));
    EXPECT_FALSE(director->ValidateDollyParam(dolly, car->GetMatrix()->d));   // a rail of no length
    vlCamEllipsoid flat;
    flat.verticalAxis = 0.0f;
    EXPECT_FALSE(director->FormFreeEllipsoid(flat));
    Vector3 centre;
    float   radius = -1.0f;
    EXPECT_TRUE(director->FindLargestSphere(centre, radius));   // the open level: the largest
    EXPECT_EQ(radius, 47.0f);
    // Ground of the kinds the test meets, as a city's is, lies within every radius below the
    // centre: the circle the revolving camera flies is still clear.
    AddBox({-60.0f, -1.0f, -60.0f}, {60.0f, 0.0f, 60.0f});
    radius = -1.0f;
    EXPECT_TRUE(director->FindLargestSphere(centre, radius));
    EXPECT_EQ(radius, 47.0f);
    // A wall 20 m off cuts the circles beyond it.
    AddBox({20.0f, -1.0f, -60.0f}, {21.0f, 10.0f, 60.0f});
    EXPECT_TRUE(director->FindLargestSphere(centre, radius));
    EXPECT_EQ(radius, 17.0f);

    director->CameraMan().Camera().matrix.d.Set(0.0f, 8.0f, 20.0f);
    vlCameraShot kept;
    kept.position.Set(0.0f, 8.0f, 20.0f);
    director->CameraMan().Apply(kept);
    // A closed room around the car: walls 3 m off, no sight out, no sphere of 12 m.
    AddBox({-4.0f, 5.0f, -4.0f}, {4.0f, 6.0f, 4.0f});
    AddBox({-4.0f, -1.0f, -4.0f}, {-3.0f, 5.0f, 4.0f});
    AddBox({3.0f, -1.0f, -4.0f}, {4.0f, 5.0f, 4.0f});
    AddBox({-4.0f, -1.0f, -4.0f}, {4.0f, 5.0f, -3.0f});
    AddBox({-4.0f, -1.0f, 3.0f}, {4.0f, 5.0f, 4.0f});
    EXPECT_FALSE(director->FindLargestSphere(centre, radius));
    EXPECT_FALSE(director->StartSpecial());
    for (int i = 0; i < director->Choice().Count(); ++i)   // only ellipsoids, which need room
        director->Choice().SetKind(i, 4);
    const int shots = director->ShotsChosen();
    EXPECT_FALSE(director->CreateViewer());
    EXPECT_EQ(director->ShotsChosen(), shots + 1);
    EXPECT_EQ(director->Shot().motionType, kPovCamMotionType);
    EXPECT_TRUE(CameraFinite());
    for (int frame = 0; frame < 30; ++frame) {
        director->Play(1.0f / 60.0f);
        ASSERT_TRUE(CameraFinite()) << frame;
    }
}

// A road file whose road spreads wider than the router's grid can count: the router refuses
// the grid instead of overflowing its cell count, and the car is on no road.
TEST_F(MovieDirectorTest, ARoadTooWideForTheGridPutsTheCarOnNoRoad)
{
    aiRailNetwork network;
    network.Roads().resize(1);
    network.Roads()[0].radius = 3.0e38f;
    aiRouter router;
    router.Build(network);
    director->SetRoads(&network, &router);
    EXPECT_EQ(director->NearestRoad(), vlMovieDirector::kNoRoad);
    vlCamEllipsoid ellipsoid;
    EXPECT_FALSE(director->FormRoadEllipsoidCamera(0, ellipsoid));   // a road without lanes
}

// A follow camera whose place ends within 2 m of the car becomes the point of view.
TEST_F(MovieDirectorTest, AFollowCameraThatEndsCloseBecomesThePointOfView)
{
    director->SetFollowTarget(2);
    director->Shot().followOffset.Set(0.0f, 0.5f, 1.0f);   // 1.1 m from the car
    director->Shot().zoomOn = 0;
    director->CameraMan().Apply(director->Shot());
    director->CameraMan().Update(1.0f / 60.0f);
    EXPECT_EQ(director->CameraMan().MotionType(), kPovCamMotionType);
    if (car->GetCarModel()) {
        EXPECT_EQ(car->GetCarModel()->visibleToOwnPlayer, 0);
    }
    EXPECT_EQ(director->CameraMan().Camera().CameraFOV, 60.0f);

    director->SetFollowTarget(2);   // 10 m behind: it stays a follow shot
    director->CameraMan().Apply(director->Shot());
    director->CameraMan().Update(1.0f / 60.0f);
    EXPECT_EQ(director->CameraMan().MotionType(), kFollowTargetMotionType);
}

TEST_F(MovieDirectorTest, InWaterARotationCameraStands30MetresAboveTheCarEveryFrame)
{
    ASSERT_NE(car->GetSim()->GetFluid(), nullptr);
    for (int frame = 0; frame < 5; ++frame) {
        DriveAt(10.0f);
        GameFrame();
        car->GetSim()->GetFluid()->vehFluid::EnterWater();
        director->Play(1.0f / 60.0f);
        EXPECT_EQ(director->CameraMan().MotionType(), kRotationOnlyCamMotionType);
        const Vector3 over = car->GetMatrix()->d + Vector3(0.0f, 30.0f, 0.0f);
        EXPECT_LT((director->CameraMan().Shot().position - over).Mag(), 1e-4f) << frame;
    }
    car->GetSim()->GetFluid()->LeaveWater();
}

TEST_F(MovieDirectorTest, TheLeftArrowTakesTheNextShotWithTheLongWindow)
{
    KeysHeld keys;
    vlKeys::SetSource(&keys);
    director->CreateViewer();
    const int shots = director->ShotsChosen();
    keys.now = {vlKey::kLeft};
    director->Play(1.0f / 60.0f);
    EXPECT_EQ(director->ShotsChosen(), shots + 1);
    EXPECT_EQ(director->Timing().minShotTime, 3.3f);
    EXPECT_EQ(director->Timing().maxShotTime, 7.0f);
    keys.now.clear();
    director->Play(1.0f / 60.0f);   // one press, one shot
    EXPECT_EQ(director->ShotsChosen(), shots + 1);
}

TEST_F(MovieDirectorTest, TheFirstShotAfterAResetIsAheadOfTheCarOrADolly)
{
    vlPlayerManager::CreateInstance();
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        vlMovieDirector::Random().Seed(seed);
        director->OnRaceReset();
        // Kind 3 films from ahead of the car with a rotation shot, kind 0 from a dolly.
        const int type = director->Shot().motionType;
        EXPECT_TRUE(type == kRotationOnlyCamMotionType || type == kDollyCamMotionType) << seed << " " << type;
    }
    vlPlayerManager::DestroyInstance();
}

// The first shot of a live race's reset leaves the turbo's screen blur on; in a replay only the
// point-of-view and follow shots blur.
TEST_F(MovieDirectorTest, OnlyAReplaysShotsDecideTheTurboBlur)
{
    vlSSTurbo* turbo = car->GetCarSim()->GetTurbo();
    if (!turbo)
        GTEST_SKIP() << "the test car has no turbo";
    vlPlayerManager::CreateInstance();
    vlGameState::Create();
    turbo->screenBlur = 0;   // as a replay's last shot may leave it
    director->OnRaceReset();
    EXPECT_EQ(turbo->screenBlur, 1);
    vlGameState::GetInstance()->vlGameStateBase::EnterState(kStateReplay);
    director->OnRaceReset();
    const int type = director->CameraMan().MotionType();
    EXPECT_EQ(turbo->screenBlur, type == kPovCamMotionType || type == kFollowTargetMotionType ? 1 : 0);
    vlPlayerManager::DestroyInstance();
}

TEST_F(MovieDirectorTest, TheShotTimerStandsWhileTheCarIsSlow)
{
    director->CreateViewer();
    director->Timing().shotTimer = 1.0f;
    director->Play(1.0f / 60.0f);   // standing
    EXPECT_EQ(director->Timing().shotTimer, 1.0f);
    for (int frame = 0; frame < 5; ++frame) {
        DriveAt(5.0f);
        GameFrame();
    }
    ASSERT_GT(car->GetSim()->GetSpeed(), vlMovieDirector::kMinSpeed);
    director->Play(1.0f / 60.0f);
    EXPECT_NEAR(director->Timing().shotTimer, 1.0f + 1.0f / 60.0f, 1e-6f);
}

// The special camera pauses the game; when it ends it lifts only that pause. A pause that a
// player took after lifting the director's stays.
TEST_F(MovieDirectorTest, TheDirectorLiftsOnlyItsOwnPause)
{
    vlGameState::Create();
    vlGameState& game = *vlGameState::GetInstance();
    game.vlGameStateBase::EnterState(kStateReplay);
    const auto settle = [&] { game.ProcessRequests(); };

    director->PauseGame();
    settle();
    ASSERT_TRUE(game.IsSimPaused());
    director->PausedStep();
    director->ResumeGame();
    settle();
    EXPECT_FALSE(game.IsSimPaused());

    director->PauseGame();
    settle();
    director->PausedStep();
    game.PostRequest(kRequestResume);   // a player resumes...
    settle();
    director->Play(1.0f / 60.0f);
    game.PostRequest(kRequestPause);    // ...and pauses again
    settle();
    director->ResumeGame();
    settle();
    EXPECT_TRUE(game.IsSimPaused());
    EXPECT_FALSE(director->PausedByDirector());
}

} // namespace
