#pragma once
// For the tests that run the demo in data/: a scratch game folder holding a copy of the demo
// (the archive and the files read beside it) that is the program's working folder, the hook
// that chooses "Demo Sprint" in the front end's selections and launches it through the hub, a
// driver of the player's car by the arrow keys, the members of an archive, and the missing-file
// reports of a log.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameMain.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LoadTimings.h"
#include "racing/vlgame/tests/ShellTestSupport.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/math/Matrix34.h"

#include "platform/directinput8/headless/HeadlessInput.h"
#include "platform/win32/headless/Headless.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The files of the demo the game reads, below data/.
inline const char* const kDemoGameFiles[] = {
    "assets_d.dat",       "streams_pc.dat",    "streams_d.dat",      "psx2icon/iconview.psi",
    "video/palisade.bik", "video/bmlogo.bik", "video/vl2intro.bik", "texture_x/losangeles_dusk_clear.dat",
    "texture_x/losangeles_midnight_clear.dat", "ui_asyncx.dat",
};

// Frames of the race (and of its replay) past which a test gives up on it: about three times
// what the scripted race needs.
constexpr int kDemoRaceFrameLimit = 60 * 60 * 5;

// Where a test's presses of the game's keys (DirectInput key numbers) go: to the keyboard stand-in
// at once, unless a test plays them through its session script (LiveSessionKeys).
using TestKeySink = void (*)(int key, bool down);
inline void KeyToTheKeyboard(int key, bool down) { di8Headless().Key(key, down); }
inline TestKeySink& TestKeys()
{
    static TestKeySink sink = KeyToTheKeyboard;
    return sink;
}

inline std::string ReadWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::filesystem::path DemoDataFolder()
{
    return std::filesystem::path(SUBSYSTEM_SOURCE_DIR) / ".." / ".." / "data";
}

// An archive's members (name, bytes) in its order, read through the engine's own archive reader;
// none when it does not mount.
inline std::vector<std::pair<std::string, std::string>> DemoArchiveMembers(const std::string& archive)
{
    std::vector<std::pair<std::string, std::string>> members;
    zipFile zip;
    if (!zip.MountMemory("demo", archive.data(), std::uint32_t(archive.size())))
        return members;
    for (int i = 0; i < zip.MemberCount(); ++i) {
        const char* name = zip.MemberName(i);
        Stream*     stream = name ? Stream::OpenOn(name, &zipFile::GetDevice(), true) : nullptr;
        if (!stream)
            continue;
        std::string bytes(std::size_t(stream->Size()), '\0');
        stream->Read(bytes.data(), int(bytes.size()));
        stream->Close();
        members.emplace_back(name, std::move(bytes));
    }
    return members;
}

class DemoGameFolder : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (const char* file : kDemoGameFiles) {
            std::filesystem::create_directories((folder / file).parent_path());
            std::filesystem::copy_file(DemoDataFolder() / file, folder / file);
        }
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ResetForRun();
    }
    void TearDown() override
    {
        TestKeys() = KeyToTheKeyboard;
        di8HeadlessReset();
        LoadHeadlessScript("", nullptr);
        std::filesystem::current_path(saved);
        ShellTest::TearDown();
    }
    // What a fresh start of the program finds: the front end's first build, which starts at the
    // title, not at the main menu of a save chosen earlier.
    void ResetForRun()
    {
        console.clear();
        di8HeadlessReset();
        vlFirstFrontEndAfterLegal() = true;
        vlFeHUB::FirstBuild() = true;
        vlRaceLoadTimings() = vlLoadTimings();
    }
    // The program's entry with no arguments, under the session already loaded.
    static int Main()
    {
        std::string name = "vl2";
        char*       arguments[] = {name.data(), nullptr};
        return vlProgramMain(1, arguments);
    }
    std::filesystem::path saved;
};

// Once the front end shows its title screen: chooses the demo race of the city's list with the
// demo car for player 0 in the front end's selections, as the main menu will, asks the hub to
// launch it and answers true.
inline bool AskForDemoSprint()
{
    vlFeHUB* hub = vlFeHUB::Get();
    if (!hub || hub->GetCurrentScreen() != eTitleScreen || hub->IsTransitionRunning())
        return false;
    int race = -1;
    if (vlCityData* cities = vlCityData::GetInstance())
        cities->LookupRace(kCityLosAngeles, kDemoRace, &race);
    hub->SetSelection(kMainSelectionVar, kFeArcade);
    hub->SetSelection(kArcadeRaceTypeVar, kFeCityRace);
    hub->SetSelection(kNumberOfPlayersVar, 1);
    hub->SetSelection(kCityVar, kCityLosAngeles);
    hub->SetSelection(kRaceVar, race);
    hub->SetSelection(kVehiclePlayer1Var, vlFindName(vlCarNames, kDemoCar));
    hub->RequestScreen(eLaunchGame);
    return true;
}

// Drives the player's car through way points on the ground by the arrow keys: it steers for the
// next point and holds a speed at which the car takes it, one step a frame. Past the last point it
// heads for the first again. Unless given others, the points are the demo lap's corners, lap after lap.
class ScriptedDriver {
public:
    static constexpr int kGasKey = 200, kLeftKey = 203, kRightKey = 205, kBrakeKey = 208;
    struct Point {
        float x, z;
    };

    ScriptedDriver()
    {
        for (int lap = 0; lap < kDemoLaps; ++lap)
            for (const auto& corner : kDemoLapCorners)
                m_points.push_back({corner[0], corner[1]});
    }
    explicit ScriptedDriver(std::vector<Point> points) : m_points(std::move(points)) {}
    // From now on steers for `next` alone, as for the last of the way points.
    void Aim(Point next)
    {
        m_points = {next};
        m_target = 0;
    }

    void Step(const Matrix34& car)
    {
        if (m_points.empty())
            return;
        const int   count = static_cast<int>(m_points.size());
        const Point target = m_points[static_cast<std::size_t>(m_target % count)];
        const float dx = target.x - car.d.x, dz = target.z - car.d.z;
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance < 6.0f && m_target < count)
            ++m_target;
        // The car's nose points along -c and its right along a (y up): a target on the side of +z
        // when heading +x is to the right.
        const float fx = -car.c.x, fz = -car.c.z;
        const float across = (fx * dz - fz * dx) / std::max(distance, 1.0f);
        // `across` is as small for a target straight behind as for one straight ahead: a car that
        // a knock spun round turns towards the target's side (right when it is dead behind)
        // instead of driving away from it.
        const bool behind = fx * dx + fz * dz < 0.0f;
        // A key steers full lock at once and turns the nose by degrees a frame: it is let go where
        // the nose will point at the target a few frames on, as a person eases off, instead of
        // flicking from one side to the other every frame or two.
        const float turning = m_seen && m_aimedAt == m_target ? across - m_lastAcross : 0.0f;
        const float ahead = across + kLeadFrames * turning;
        m_lastAcross = across;
        m_aimedAt = m_target;
        const bool right = ahead > 0.05f || (behind && across >= 0.0f);
        const bool left = ahead < -0.05f || (behind && across < 0.0f);
        const float speed = m_seen ? std::hypot(car.d.x - m_last.x, car.d.z - m_last.z) * 60.0f : 0.0f;
        m_last = car.d;
        m_seen = true;
        const float wanted = m_target < count && distance < 35.0f ? 8.0f : 20.0f;
        Keys(speed < wanted, speed > wanted + 3.0f, left, right);
    }
    void Release() { Keys(false, false, false, false); }

private:
    static void Keys(bool gas, bool brake, bool left, bool right)
    {
        TestKeys()(kGasKey, gas);
        TestKeys()(kBrakeKey, brake);
        TestKeys()(kLeftKey, left);
        TestKeys()(kRightKey, right);
    }

    static constexpr float kLeadFrames = 4.0f;

    std::vector<Point> m_points;
    int                m_target = 0, m_aimedAt = 0;
    float              m_lastAcross = 0.0f;
    Vector3            m_last{};
    bool               m_seen = false;
};

// The lines of a log that report a file, texture, font, string or bank not found (the city
// world's report that it has no occluders is not one: it has none by design).
inline std::string MissingFileLines(const std::string& log)
{
    static const char* const kMarks[] = {"not found", "No such file", "Cannot open", "couldn't open", "Couldn't load",
                                         "Failed to load", "unable to load", "Unable to load", "not in stringtable",
                                         "cannot be opened", "no texture or movie found"};
    std::istringstream lines(log);
    std::string        line, missing;
    while (std::getline(lines, line))
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos && line.find("occluder dataset") == std::string::npos) {
                missing += line + "\n";
                break;
            }
    return missing;
}
