// A map script of nested actions runs 90 updates of 1/30 s; saved after update 45 (parts, queue
// and script in one text object file) and reloaded in a fresh process (this test binary run
// again, filtered to the second half), the last 45 updates give the same log and state.

#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/flow/DelayActions.h"
#include "rpg/script/flow/MultipleActions.h"
#include "rpg/script/flow/OnceActions.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

constexpr float kStep = 1.0f / 30;
constexpr int   kSaveAfter = 45;
constexpr int   kUpdates = 90;
const char*     kSaveVariable = "SCRIPT_SCENARIO_SAVE";
const char*     kOutVariable = "SCRIPT_SCENARIO_OUT";

template <typename T>
T* New()
{
    auto* object = new T;
    object->ResetToDefaults();
    return object;
}

CDelayAction* Delay(float seconds, CAction* next)
{
    auto* delay = New<CDelayAction>();
    delay->m_fDelay = seconds;
    delay->m_pNextAction = next;
    return delay;
}

// The map script: a series of two delays, a repeat, a shuffled series of six, an And with
// "Early Exit" whose first child fails, a once-only action, and a log action that hits
// Guard1 to Guard3 a quarter of a second apart.
CMultipleActionsAction* NewMapScript()
{
    auto* script = New<CMultipleActionsAction>();
    auto* delays = New<CSeriesAction>();
    delays->AddAction(Delay(0.5f, NewLogAction("delayed-a")));
    delays->AddAction(Delay(1.0f, Delay(0.25f, NewLogAction("delayed-b"))));
    script->AddAction(delays);
    auto* repeat = New<CRepeatAction>();
    repeat->m_nRepetitions = 3;
    repeat->m_fDelayBetween = 0.4f;
    repeat->m_pAction = NewLogAction("repeat");
    script->AddAction(repeat);
    auto* shuffled = New<CShuffledSeriesAction>();
    for (const char* label : {"s1", "s2", "s3", "s4", "s5", "s6"}) shuffled->AddAction(NewLogAction(label));
    script->AddAction(shuffled);
    auto* both = New<CAndAction>();
    both->m_bEarlyExit = 1;
    both->AddAction(NewLogAction("and-first", false));
    both->AddAction(NewLogAction("and-second"));
    script->AddAction(both);
    auto* once = New<COnlyOnceAction>();
    once->m_pAction = NewLogAction("once");
    script->AddAction(once);
    CTestLogAction* guards = NewLogAction("guard");
    guards->m_TargetName = "Guard#1-3#";
    guards->m_fStagger = 0.25f;
    script->AddAction(guards);
    return script;
}

class CScenario {
public:
    CScenario() { EXPECT_TRUE(m_map.SetSize(1000, 1000)); }

    void AddParts()
    {
        float x = 100.0f;
        for (const char* name : {"Hero", "Lever", "Guard1", "Guard2", "Guard3"}) {
            auto* part = New<CTestScriptPart>();
            part->SetName(name);
            part->SetPosition(x += 50.0f, 100.0f);
            m_map.AddLayerPart(part);
        }
        m_script.reset(NewMapScript());
    }

    // The script runs at updates 1, 16, 31 ... with the lever as trigger and the hero as
    // instigator; then the queue advances.
    void Update(int update)
    {
        CLayerHolder::SetGameTime(update / 30.0);
        if (update % 15 == 1) m_script->Execute(&m_map, Find("Lever"), nullptr, Find("Hero"));
        m_map.GetActionQueue().Update(kStep);
    }

    std::string Save()
    {
        return WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            m_map.GetSortList().WriteText(stream, true);
            m_map.GetActionQueue().WriteText(stream, true);
            m_script->WriteText(stream, true);
        });
    }

    bool Load(const std::string& text)
    {
        m_script.reset(New<CMultipleActionsAction>());
        const bool read = ReadFromMemory(text, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            return m_map.GetSortList().LoadFromStream(stream) && m_map.GetActionQueue().LoadFromStream(stream) &&
                   m_script->LoadFromStream(stream);
        });
        m_map.GetSortList().ResolveReferences();
        m_map.GetActionQueue().ResolveReferences();
        m_script->ResolveReferences();
        return read;
    }

    // The script's state and the queue: the series' places, the shuffled order, whether the
    // once-only action is spent, and the pending items.
    std::string State()
    {
        std::ostringstream out;
        const auto* series = static_cast<CSeriesAction*>(m_script->GetAction(0));
        const auto* shuffled = static_cast<CShuffledSeriesAction*>(m_script->GetAction(2));
        out << "delays at " << series->m_nNextIndex << "; shuffled at " << shuffled->m_nNextIndex << ":";
        for (std::uint32_t i = 0; i < shuffled->GetCount(); ++i)
            out << " " << static_cast<CTestLogAction*>(shuffled->GetAction(i))->m_Label.GetCString();
        out << "; once " << (static_cast<COnlyOnceAction*>(m_script->GetAction(4))->m_pAction ? "ready" : "spent");
        const CActionQueue& queue = m_map.GetActionQueue();
        out << "; queue " << queue.GetCount();
        for (std::uint32_t i = 0; i < queue.GetCount(); ++i)
            out << " [" << queue.GetItem(i).timeToExecute << " " << (queue.GetItem(i).target ? "target" : "-") << "]";
        return out.str();
    }

    CLayerPart* Find(const char* name)
    {
        CObjectList found;
        m_map.GetSortList().NameQuery(found, name, 0, 0, 0);
        return found.GetCount() == 1 ? static_cast<CLayerPart*>(found[0]) : nullptr;
    }

private:
    CLayer                                  m_map;
    std::unique_ptr<CMultipleActionsAction> m_script;
};

// Every 15 updates from update 1 the script logs "repeat", the next shuffled child and the
// failing first child of the And, hits Guard1 and queues Guard2 and Guard3 (0.25 s apart);
// the first run also logs "once". Queued repeats follow 0.4 and 0.8 s later, the delays' logs
// 0.5 s and 1.25 s later on alternate runs; due items of one update run last-added first.
const Names kExpectedLog = {
    "1 repeat Hero", "1 s5 Hero", "1 and-first Hero", "1 once Hero", "1 guard Guard1", "8 guard Guard2",
    "13 repeat Hero",
    "16 repeat Hero", "16 s2 Hero", "16 and-first Hero", "16 guard Guard1", "16 guard Guard3", "16 delayed-a Hero",
    "23 guard Guard2", "24 repeat Hero", "28 repeat Hero",
    "31 repeat Hero", "31 s4 Hero", "31 and-first Hero", "31 guard Guard1", "31 guard Guard3", "38 guard Guard2",
    "39 repeat Hero", "43 repeat Hero",
    "46 repeat Hero", "46 s6 Hero", "46 and-first Hero", "46 guard Guard1", "46 guard Guard3", "46 delayed-a Hero",
    "53 guard Guard2", "53 delayed-b Hero", "54 repeat Hero", "58 repeat Hero",
    "61 repeat Hero", "61 s3 Hero", "61 and-first Hero", "61 guard Guard1", "61 guard Guard3", "68 guard Guard2",
    "69 repeat Hero", "73 repeat Hero",
    "76 repeat Hero", "76 s1 Hero", "76 and-first Hero", "76 guard Guard1", "76 guard Guard3", "76 delayed-a Hero",
    "83 guard Guard2", "83 delayed-b Hero", "84 repeat Hero", "88 repeat Hero",
};

TEST(ScriptScenario, NinetyUpdatesGiveTheExpectedLogAndASaveResumesInAFreshProcess)
{
    char folder[] = "/tmp/rpg-script-scenario-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path save = std::filesystem::path(folder) / "map.txt";
    const std::filesystem::path out = std::filesystem::path(folder) / "second-half.txt";

    CTestLogAction::Log().clear();
    g_SecondRandom.Seed(1);
    std::string state;
    {
        CScenario scenario;
        scenario.AddParts();
        for (int update = 1; update <= kSaveAfter; ++update) scenario.Update(update);
        std::ofstream(save, std::ios::binary) << scenario.Save();
        g_SecondRandom.Seed(2);
        for (int update = kSaveAfter + 1; update <= kUpdates; ++update) scenario.Update(update);
        state = scenario.State();
    }
    const Names log = CTestLogAction::Log();
    EXPECT_EQ(log, kExpectedLog);

    const std::vector<std::string> variables = {std::string(kSaveVariable) + "=" + save.string(),
                                                std::string(kOutVariable) + "=" + out.string()};
    ASSERT_EQ(RunThisTestBinary("ScriptScenario.SecondHalfFromASave", variables), 0);
    Names secondHalf;
    for (const std::string& entry : log)
        if (std::stoi(entry) > kSaveAfter) secondHalf.push_back(entry);
    std::istringstream lines(ReadWholeFile(out.string()));
    Names childLog;
    std::string childState;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("state: ", 0) == 0)
            childState = line.substr(7);
        else
            childLog.push_back(line);
    }
    EXPECT_EQ(childLog, secondHalf);
    EXPECT_EQ(childState, state);
    std::filesystem::remove_all(folder);
}

// The second half, in the child process: a fresh map read from the save runs updates 46 to 90.
TEST(ScriptScenario, SecondHalfFromASave)
{
    const char* save = std::getenv(kSaveVariable);
    const char* out = std::getenv(kOutVariable);
    if (!save || !out) GTEST_SKIP() << "runs as the child process of the scenario test";
    CTestLogAction::Log().clear();
    CScenario scenario;
    ASSERT_TRUE(scenario.Load(ReadWholeFile(save)));
    g_SecondRandom.Seed(2);
    for (int update = kSaveAfter + 1; update <= kUpdates; ++update) scenario.Update(update);
    std::ofstream file(out, std::ios::binary);
    for (const std::string& entry : CTestLogAction::Log()) file << entry << "\n";
    file << "state: " << scenario.State() << "\n";
}

}  // namespace
