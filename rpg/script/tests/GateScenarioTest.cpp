// A map-level script: a hero walking at 100 px/s through an oval at x = 200 opens the door "Gate"
// (no door AI) on entering and closes it on leaving; a crate caught against the closed gate loses
// 2 hit points every 0.2 s until the hero comes back and the gate opens; a seeded clone of the
// crate with a random delta of 50 lands where the scripts' generator puts it. The map runs its own
// update step. Saved after update 45 and reloaded in a fresh process (this test binary run again),
// the remaining updates give the same log. Run by the game session's frames instead, the gate does
// the same and its opening and closing sounds reach the mix.

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/sound/SoundList.h"
#include "rpg/core/sound/tests/SoundDeviceFixture.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/parts/CreateLayerPartActions.h"
#include "rpg/script/parts/DoorActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/script/triggers/TouchingTriggerAI.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr float kStep = 1.0f / 30;
constexpr int   kSaveAfter = 45;
constexpr int   kUpdates = 90;
constexpr int   kCloneAt = 30;
constexpr std::uint32_t kCloneSeed = 5;
const char*     kSaveVariable = "GATE_SCENARIO_SAVE";
const char*     kOutVariable = "GATE_SCENARIO_OUT";

// Right from x = 100 until update 50, then back left, along y = 100.
float HeroX(int update)
{
    return update <= 50 ? 100.0f + update * 100.0f / 30.0f : 100.0f + (100 - update) * 100.0f / 30.0f;
}

class GateScenario : public DoorTestMap {
protected:
    // The game registers its categories from its data at start-up, before anything asks for them.
    static void SetUpTestSuite()
    {
        for (const char* name : {"Player", "Player Friend", "Enemy", "Companion"}) GetOrRegisterCategoryBit(name);
    }

    void Build()
    {
        auto* post = new CTestScriptPart;
        post->ResetToDefaults();
        post->SetName("Post");
        post->SetPosition(200, 100);
        auto* oval = new CTouchingOvalTriggerAI;
        oval->ResetToDefaults();
        auto* open = new COpenDoorAction;
        open->ResetToDefaults();
        open->m_DoorName = "Gate";
        auto* close = new CCloseDoorAction;
        close->ResetToDefaults();
        close->m_DoorName = "Gate";
        oval->m_pEnterAction = open;
        oval->m_pRepeatAction = NewLogAction("repeat");
        oval->m_fRepeatEvery = 0.5f;
        oval->m_pExitAction = close;
        post->AddAI(oval);
        m_map.AddLayerPart(post);

        auto* hero = new CTestScriptPart;
        hero->ResetToDefaults();
        hero->SetName("Hero");
        hero->AddFlags(GetCategoryBit("Player"));
        hero->SetPosition(HeroX(0), 100);
        m_map.AddLayerPart(hero);

        AddDoor("Gate", "Gate", 320, 100);
        AddCrate("Crate", 335, 100);
    }

    // The hero steps, the clone is made at its update, then the map runs one update step.
    void Update(int update)
    {
        CLayerHolder::SetGameTime(update / 30.0);
        Find("Hero")->SetPosition(HeroX(update), 100);
        if (update == kCloneAt) {
            CCloneAction clone;
            clone.ResetToDefaults();
            clone.m_SourceName = "Crate";
            clone.m_NewName = "Crate2";
            clone.m_fRandomLocationDelta = 50.0f;
            g_SecondRandom.Seed(kCloneSeed);
            EXPECT_TRUE(clone.Execute(&m_map, nullptr, nullptr, nullptr));
        }
        m_map.UpdateSingleView(kStep);
        m_log.push_back(std::to_string(update) + " " + Describe());
    }

    // The hero steps, then the session runs one frame (its update step and its draw, which
    // hands the local player what the server sent it) and the mix runs on for the frame's time.
    void Frame(CLayerHolder& session, int update)
    {
        Find("Hero")->SetPosition(HeroX(update), 100);
        session.Update(kStep);
        session.Draw();
        Sleep(33);
        m_log.push_back(std::to_string(update) + " " + Describe());
    }

    std::string Describe()
    {
        std::ostringstream out;
        auto* gate = static_cast<CEntityAnimated*>(Find("Gate"));
        out << "gate " << gate->GetCurrentSequenceName() << (gate->HasFlags(LayerPartFlags::kCollideable) ? " shut" : " free");
        for (const char* name : {"Crate", "Crate2"})
            if (auto* crate = static_cast<CEntityDestructable*>(Find(name))) out << " " << name << " " << crate->GetHitPoints();
        for (const std::string& entry : CTestLogAction::Log()) out << " " << entry;
        CTestLogAction::Log().clear();
        return out.str();
    }

    std::string Save()
    {
        return WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            m_map.GetSortList().WriteText(stream, true);
            m_map.GetActionQueue().WriteText(stream, true);
        });
    }

    bool Load(const std::string& text)
    {
        const bool read = ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            return m_map.GetSortList().LoadFromStream(stream) && m_map.GetActionQueue().LoadFromStream(stream);
        });
        m_map.GetSortList().ResolveReferences();
        m_map.GetActionQueue().ResolveReferences();
        return read;
    }

    CLayerPart* Find(const char* name)
    {
        CObjectList found;
        m_map.GetSortList().NameQuery(found, name, 0, 0, 0);
        return found.GetCount() == 1 ? static_cast<CLayerPart*>(found[0]) : nullptr;
    }

    Lines m_log;
};

// The first update whose log line contains the text, or -1.
int FirstUpdateWith(const Lines& log, const std::string& text, int from = 0)
{
    for (const std::string& line : log)
        if (std::stoi(line) >= from && line.find(text) != std::string::npos) return std::stoi(line);
    return -1;
}

}  // namespace

TEST_F(GateScenario, TheOvalOpensAndClosesTheGateWhichBitesTheCrateAndASaveResumesInAFreshProcess)
{
    char folder[] = "/tmp/rpg-gate-scenario-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string save = std::string(folder) + "/map.txt";
    const std::string out = std::string(folder) + "/second-half.txt";

    CTestLogAction::Log().clear();
    Build();
    SFloatPoint source;
    Find("Crate")->GetMapPosition(source);
    for (int update = 1; update <= kSaveAfter; ++update) Update(update);
    std::ofstream(save, std::ios::binary) << Save();
    for (int update = kSaveAfter + 1; update <= kUpdates; ++update) Update(update);

    // Entering at x 170 (update 21) opens the gate (half a second of "Opening"); leaving at x 233
    // (update 40) closes it; walking back in at x 230 (update 61) opens it again.
    const int opened = FirstUpdateWith(m_log, "gate Opening free");
    EXPECT_GT(opened, 0);
    EXPECT_LE(opened, 30);
    EXPECT_EQ(FirstUpdateWith(m_log, "repeat"), opened);
    EXPECT_EQ(FirstUpdateWith(m_log, "repeat", opened + 1), opened + 15) << "repeats 0.5 s after entering";
    const int closed = FirstUpdateWith(m_log, "gate Closing shut");
    EXPECT_GT(closed, opened);
    const int reopened = FirstUpdateWith(m_log, "gate Opening free", closed);
    EXPECT_GT(reopened, closed);
    EXPECT_EQ(opened, 21);
    EXPECT_EQ(closed, 40);
    EXPECT_EQ(reopened, 61);

    // While shut the crate loses 2 hit points every 6 updates; none after the gate opens again
    // until the hero's second exit closes it.
    const int closedAgain = FirstUpdateWith(m_log, "gate Closing shut", reopened);
    float last = 100.0f;
    int bites = 0, lastBite = 0;
    for (const std::string& line : m_log) {
        const int update = std::stoi(line);
        const float hp = std::stof(line.substr(line.find("Crate ") + 6));
        if (hp != last && update < closedAgain) {
            EXPECT_FLOAT_EQ(last - hp, 2.0f) << line;
            EXPECT_GE(update, closed) << line;
            EXPECT_LE(update, reopened) << line;
            if (lastBite) {
                EXPECT_EQ(update - lastBite, 6) << line;
            }
            lastBite = update;
            ++bites;
        }
        last = hp;
    }
    EXPECT_GE(bites, 3);

    // The clone: distance, then angle, from the scripts' generator seeded before it ran.
    CR250Random expected(kCloneSeed);
    const float distance = expected.RandomFloat(0.0f, 50.0f);
    const float angle = expected.RandomFloat(0.0f, kTwoPi);
    float sine = 0.0f, cosine = 0.0f;
    TableSinCos(angle, sine, cosine);
    SFloatPoint landed;
    ASSERT_NE(Find("Crate2"), nullptr);
    Find("Crate2")->GetMapPosition(landed);
    EXPECT_FLOAT_EQ(landed.x, source.x + distance * cosine);
    EXPECT_FLOAT_EQ(landed.y, source.y + distance * sine);
    EXPECT_TRUE(Find("Crate2")->HasFlags(LayerPartFlags::kActive));

    const std::vector<std::string> variables = {std::string(kSaveVariable) + "=" + save,
                                                std::string(kOutVariable) + "=" + out};
    ASSERT_EQ(RunThisTestBinary("GateScenario.SecondHalfFromASave", variables), 0);
    Lines secondHalf(m_log.begin() + kSaveAfter, m_log.end());
    std::istringstream lines(ReadWholeFile(out));
    Lines childLog;
    for (std::string line; std::getline(lines, line);) childLog.push_back(line);
    EXPECT_EQ(childLog, secondHalf);
    std::filesystem::remove_all(folder);
}

// The second half, in the child process: a fresh map read from the save runs updates 46 to 90.
TEST_F(GateScenario, SecondHalfFromASave)
{
    const char* save = std::getenv(kSaveVariable);
    const char* out = std::getenv(kOutVariable);
    if (!save || !out) GTEST_SKIP() << "runs as the child process of the scenario test";
    CTestLogAction::Log().clear();
    ASSERT_TRUE(Load(ReadWholeFile(save)));
    for (int update = kSaveAfter + 1; update <= kUpdates; ++update) Update(update);
    std::ofstream file(out, std::ios::binary);
    for (const std::string& line : m_log) file << line << "\n";
}

// The same map run by the game session's frames, as the program runs a map: the oval opens and
// closes the gate at the same updates, and each opening and closing is heard once.
TEST_F(GateScenario, TheSessionsFramesRunTheGateAndMixItsSounds)
{
    constexpr std::int16_t kOpening = 3000, kClosing = 5000;
    CSoundSystem*          sound = OpenTestSoundDevice();
    ASSERT_NE(sound, nullptr);
    Put("Data/Sounds/GateOpens.wav", ConstantWaveFile(kOpening, 100));
    Put("Data/Sounds/GateCloses.wav", ConstantWaveFile(kClosing, 100));
    ASSERT_EQ(GetSoundList().Scan("Sounds", "Sounds/", ".wav", ".ogg"), 2);
    CModel* gate = GetModelList().GetAt(FindModel("Gate"));
    gate->SetPropertyFromText("Sound/Activate Sound", "GateOpens.wav", nullptr);
    gate->SetPropertyFromText("Sound/Close Sound", "GateCloses.wav", nullptr);
    ASSERT_LT(gate->GetActivateSound(), 2u);
    ASSERT_LT(gate->GetCloseSound(), 2u);
    ASSERT_NE(gate->GetActivateSound(), gate->GetCloseSound());

    CTestLogAction::Log().clear();
    Build();
    auto session = std::make_unique<CTestLayerHolder>(800, 600);
    session->SetPlayerLayer(m_ownedMap.release(), 0);
    HeadlessAudioClearCapture();
    for (int update = 1; update <= kUpdates; ++update) Frame(*session, update);
    const std::vector<std::int16_t> mix = HeadlessAudioCapture();
    session.reset();
    sound->StopAll();
    GetSoundList().Scan("Sounds", "Nothing", ".wav", ".ogg");

    EXPECT_EQ(FirstUpdateWith(m_log, "gate Opening free"), 21);
    EXPECT_EQ(FirstUpdateWith(m_log, "repeat", 22), 36) << "repeats 0.5 s after entering";
    const int closed = FirstUpdateWith(m_log, "gate Closing shut");
    EXPECT_EQ(closed, 40);
    const int reopened = FirstUpdateWith(m_log, "gate Opening free", closed);
    EXPECT_EQ(reopened, 61);
    EXPECT_GT(FirstUpdateWith(m_log, "gate Closing shut", reopened), reopened);
    EXPECT_EQ(CountCapturedRuns(mix, kOpening), 2) << "two openings";
    EXPECT_EQ(CountCapturedRuns(mix, kClosing), 2) << "two closings";
}
