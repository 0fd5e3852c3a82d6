// Idle behaviour and fidgets: how a model's fidget sequences are sorted into lists, the four
// orders a fidget is picked in, the gaps between fidgets, the return to "Idle", and models that
// lack fidgets or an idle sequence.

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/world/behaviors/EntityBehaviorIdle.h"
#include "rpg/world/entities/animated/FidgetSettings.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A power of two, so the countdown subtracts exactly and gaps can be compared without slack.
constexpr float kStep = 0.0625f;

// The six models registered here differ in which idle and fidget sequences they hold, so a test
// picks its case by model name. Playing needs an entity that has a model and a current sequence,
// since it looks up the name by that sequence's index without checking it.
class IdleBehavior : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        // Fidgets of 4 frames at 4 frames a second last one second.
        AddModel("Fidgety", {{"Idle", 4, 1}, {"Fidget1", 4, 1}, {"fidgetcrouch2", 4, 1}, {"FIDGETscratch", 4, 1}});
        // Three, two and one fidgets serve different checks: three show the order and the wrap
        // back to the first, two force strict alternation, and one leaves nothing else to choose.
        AddModel("Three", {{"Idle", 4, 1}, {"Fidget1", 4, 1}, {"Fidget2", 4, 1}, {"Fidget3", 4, 1}});
        AddModel("Two", {{"Idle", 4, 1}, {"FidgetA", 4, 1}, {"FidgetB", 4, 1}});
        AddModel("One", {{"Idle", 4, 1}, {"FidgetOnly", 4, 1}});
        // Still has an idle but no fidget, and Restless has a fidget but no sequence called Idle,
        // so each lacks one half of what the behaviour looks for.
        AddModel("Still", {{"Idle", 4, 1}, {"Walk", 4, 1}});
        AddModel("Restless", {{"Walk", 4, 1}, {"Fidget1", 4, 1}});
    }

    static CModel& ModelOf(const char* name) { return *GetModelList().GetAt(FindModel(name)); }

    static std::string Playing(const CEntityAnimated& entity)
    {
        const CModel& model = *entity.GetModel();
        return model.GetSequenceName(static_cast<std::uint32_t>(model.IndexOfSequence(entity.GetCurrentSequence())));
    }

    static std::unique_ptr<CFidgetSettings> Settings(std::uint32_t order)
    {
        auto settings = std::make_unique<CFidgetSettings>();
        settings->ResetToDefaults();
        // Set after the defaults, so that the requested order is the last value written.
        settings->SetFidgetSequenceOrder(order);
        return settings;
    }

    // The default of 1000 seconds outlasts the fidget tests, so the idle does not run out while
    // they wait for a fidget.
    static std::unique_ptr<CEntityBehaviorIdle> Idle(float seconds = 1000.0f)
    {
        auto idle = std::make_unique<CEntityBehaviorIdle>();
        idle->ResetToDefaults();
        idle->SetNumSeconds(seconds);
        return idle;
    }
};

TEST_F(IdleBehavior, SortsFidgetsIntoPlainAndCrouchListsWithoutRegardToCase)
{
    auto        entity = Make<CEntityAnimated>("Fidgety");
    CFidgetData data;
    data.ResetToDefaults();
    data.SetModel(entity->GetModelIndex());
    const CModel& model = ModelOf("Fidgety");
    // Turns sequence indices into names and keeps the list's order, so the comparisons below check
    // the order as well as the membership.
    auto names = [&](const std::vector<std::uint32_t>& list) {
        std::vector<std::string> out;
        for (std::uint32_t index : list) out.emplace_back(model.GetSequenceName(index));
        return out;
    };
    EXPECT_EQ(names(data.GetPlainFidgets()), (std::vector<std::string>{"Fidget1", "FIDGETscratch"}));
    EXPECT_EQ(names(data.GetCrouchFidgets()), (std::vector<std::string>{"fidgetcrouch2"}));

    const auto first = Settings(FidgetOrder::kFirstSequenceOnly);
    // The model has no sequence called IdleCrouch: the crouch list is chosen from the name passed
    // in, not from what the entity plays.
    EXPECT_STREQ(data.ChooseFidgetSequence(*first, *entity, "IdleCrouch").GetCString(), "fidgetcrouch2");
    EXPECT_STREQ(data.ChooseFidgetSequence(*first, *entity, "Walk").GetCString(), "Walk") << "only idles fidget";
    // The same data object now meets an entity with another model. Nobody calls SetModel for it;
    // choosing a fidget rebuilds the lists, and with none found the name passed in comes back.
    auto still = Make<CEntityAnimated>("Still");
    EXPECT_STREQ(data.ChooseFidgetSequence(*first, *still, "Idle").GetCString(), "Idle") << "lists follow the model";
    EXPECT_TRUE(data.GetPlainFidgets().empty());
}

TEST_F(IdleBehavior, PicksFidgetsInEachOrder)
{
    const struct {
        const char*              model;
        std::uint32_t            order;
        std::vector<std::string> picks;
    } cases[] = {
        {"Three", FidgetOrder::kFirstSequenceOnly, {"Fidget1", "Fidget1", "Fidget1"}},
        {"Three", FidgetOrder::kSequentialOrder, {"Fidget1", "Fidget2", "Fidget3", "Fidget1", "Fidget2", "Fidget3"}},
        {"One", FidgetOrder::kRandomOrder, {"FidgetOnly", "FidgetOnly", "FidgetOnly", "FidgetOnly"}},
        {"One", FidgetOrder::kNeverSameTwiceConsecutively, {"FidgetOnly", "FidgetOnly"}},
    };
    // Each case gets fresh fidget data, so the sequential order starts at the first fidget. Its
    // six picks from three fidgets go through the list twice, which shows the step from Fidget3
    // back to Fidget1. With a single fidget, the order that avoids repeats has to repeat it.
    for (const auto& c : cases) {
        auto        entity   = Make<CEntityAnimated>(c.model);
        const auto  settings = Settings(c.order);
        CFidgetData data;
        data.ResetToDefaults();
        std::vector<std::string> picks;
        for (std::size_t i = 0; i < c.picks.size(); ++i)
            picks.emplace_back(data.ChooseFidgetSequence(*settings, *entity, "Idle").GetCString());
        EXPECT_EQ(picks, c.picks) << c.model << " order " << c.order;
    }

    auto        two      = Make<CEntityAnimated>("Two");
    const auto  settings = Settings(FidgetOrder::kNeverSameTwiceConsecutively);
    CFidgetData data;
    data.ResetToDefaults();
    // Leaving out the previous pick from two fidgets leaves exactly one, so the result is fixed
    // even if the choice is random: A, B, A, B or the reverse.
    std::string previous = data.ChooseFidgetSequence(*settings, *two, "Idle").GetCString();
    for (int i = 0; i < 50; ++i) {
        std::string next = data.ChooseFidgetSequence(*settings, *two, "Idle").GetCString();
        ASSERT_NE(next, previous) << "two fidgets alternate strictly";
        previous = next;
    }
}

TEST_F(IdleBehavior, FidgetsBetweenThreeQuartersAndAllOfTheAverageApartAndReturnsToIdle)
{
    auto entity = Make<CEntityAnimated>("Three");
    auto idle   = Idle();
    // The release gives the settings to the behaviour, so the test must not delete them.
    idle->SetOverrideFidgetOptions(Settings(FidgetOrder::kSequentialOrder).release());
    ASSERT_TRUE(idle->Begin(entity.get()));
    EXPECT_EQ(Playing(*entity), "Idle");
    // 15 is three quarters of 20, the average that the default settings give.
    EXPECT_GE(idle->GetTimeUntilNextFidget(), 15.0f);
    EXPECT_LE(idle->GetTimeUntilNextFidget(), 20.0f);

    std::vector<std::string> fidgets;
    int                      idleSince = 0;
    bool                     wasFidgeting = false;
    // The step limit only stops an endless loop. Four gaps of at most 20 seconds and three fidgets
    // of one second need about 83 seconds, or 1328 steps, while 4000 steps are 250 seconds.
    for (int step = 1; fidgets.size() < 4; ++step) {
        ASSERT_LT(step, 4000) << "fidgets keep coming";
        ASSERT_TRUE(idle->Update(kStep, entity.get()));
        if (idle->IsFidgeting() && !wasFidgeting) {
            // The gap runs from the return to idle, not from the start of the last fidget, so the
            // fidget's own second is not part of it. At 0.0625 seconds a step the limits are 240
            // and 320 steps.
            const float gap = static_cast<float>(step - idleSince) * kStep;
            EXPECT_GE(gap, 15.0f);
            EXPECT_LE(gap, 20.0f);
            fidgets.push_back(Playing(*entity));
        } else if (!idle->IsFidgeting() && wasFidgeting) {
            idleSince = step;
            EXPECT_EQ(Playing(*entity), "Idle");
            EXPECT_EQ(entity->GetCurFrame(), 0.0f) << "idle starts over";
        }
        // Updated only after both comparisons, which need the state of the step before to notice a
        // fidget starting or ending.
        wasFidgeting = idle->IsFidgeting();
    }
    EXPECT_EQ(fidgets, (std::vector<std::string>{"Fidget1", "Fidget2", "Fidget3", "Fidget1"}));
}

TEST_F(IdleBehavior, ModelsWithoutFidgetsOrIdlePlayOnlyIdleOrEnd)
{
    auto still = Make<CEntityAnimated>("Still");
    auto idle  = Idle(2.0f);
    ASSERT_TRUE(idle->Begin(still.get()));
    EXPECT_EQ(idle->GetTimeUntilNextFidget(), 0.0f) << "no fidget settings, no countdown";
    int steps = 0;
    // Only updates that return true are counted: 2 seconds at 0.0625 a step give 32, and the 33rd
    // call ends the loop.
    while (idle->Update(kStep, still.get())) {
        ++steps;
        ASSERT_FALSE(idle->IsFidgeting());
        ASSERT_EQ(Playing(*still), "Idle");
    }
    EXPECT_EQ(steps, 32) << "the idle lasts its seconds";

    auto restless = Make<CEntityAnimated>("Restless");
    EXPECT_FALSE(Idle()->Begin(restless.get())) << "no Idle sequence ends the behaviour";

    EXPECT_TRUE(Idle()->Update(kStep, nullptr)) << "without an entity only the time counts";
}

TEST_F(IdleBehavior, KeepsItsOverrideInTextAndSkipsTheOldPlayRatio)
{
    auto written = Idle(5.0f);
    written->SetOverrideFidgetOptions(Settings(FidgetOrder::kSequentialOrder).release());
    std::string text = WriteText(*written);
    const auto  open = text.find("{\r\n");
    ASSERT_NE(open, std::string::npos);
    // The text searched for is three characters long, so the position plus 3 is the start of the
    // first line inside the braces. The added property has to be skipped without making the load
    // fail.
    text.insert(open + 3, "\tFPS Play Ratio=2.0\r\n");

    auto read = Idle();
    ASSERT_TRUE(LoadText(*read, text)) << text;
    auto entity = Make<CEntityAnimated>("Three");
    ASSERT_TRUE(read->Begin(entity.get()));
    std::vector<std::string> fidgets;
    // The loop goes by the fidgets and not by the result of Update, because the 5 seconds written
    // above are shorter than the first gap of at least 15.
    for (int step = 0; fidgets.size() < 2 && step < 4000; ++step) {
        const bool was = read->IsFidgeting();
        read->Update(kStep, entity.get());
        if (read->IsFidgeting() && !was) fidgets.push_back(Playing(*entity));
    }
    // Two different fidgets in list order rule out the first-only order, which would give Fidget1
    // twice.
    EXPECT_EQ(fidgets, (std::vector<std::string>{"Fidget1", "Fidget2"})) << "the loaded override's order";
}

}  // namespace
