#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/ai/search/SecretReveal.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A searcher whose "Find Traps Secret Doors" skill has the given value, on a map beside hidden
// parts that carry reveal AIs.
class TrapSearch : public RolePlayingDataTest {
protected:
    void SetUpSkill(float value)
    {
        PutDerived("SkillMultiplier", 1.0f);
        Put("Resources/Skills/Find Traps Secret Doors.Skill",
            Object("CSkillDescription", "Initial Value=" + Constant(value) + "Initial Minimum & Maximum=0,100\n"));
        Rescan();
        searcher = std::make_unique<CEntityBase>();
        searcher->ResetToDefaults();
        searcher->SetFlags(searcher->GetFlags() | LayerPartFlags::kActive);
        searcher->SetPosition(50.0f, 240.0f);
        map.SetSize(640, 480);
        map.AddLayerPart(searcher.get());
        auto* profile = new CAICharacterProfile;
        profile->ResetToDefaults();
        searcher->AddAI(profile);
        profile->InitializeStats(false);
        ASSERT_EQ(profile->GetSkillValue(GetSkillDescriptionList().FindIndexByName("Find Traps Secret Doors", 0)),
                  static_cast<std::int32_t>(value));
    }
    // A hidden part (a small box, so that the map files it) at the position with a reveal AI that runs a counting action and
    // holds one AI to add.
    CAISecretReveal* AddTrap(float x, float y, int adjustment, std::uint32_t flags = LayerPartFlags::kActive)
    {
        auto part = std::make_unique<CTestBoxPart>();
        part->ResetToDefaults();
        part->SetFlags(flags | LayerPartFlags::kVisible);
        auto* reveal = new CAISecretReveal;
        reveal->ResetToDefaults();
        EXPECT_TRUE(LoadText(*reveal, "CAISecretReveal\r\n{\r\n\tSkill Adjustment=" + std::to_string(adjustment) +
                                          "\r\n\tReveal Action=CCountingAction\r\n\t{\r\n\t}\r\n"
                                          "\tAIs To Add=Array\r\n\t{\r\n\t\tItem Count=1\r\n\t\tAI=CLoggingAI\r\n"
                                          "\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n"));
        part->AddAI(reveal);
        part->SetPosition(x, y);
        map.AddLayerPart(part.get());
        traps.push_back(std::move(part));
        return reveal;
    }
    static int LoggingAIs(CLayerPart& part)
    {
        int count = 0;
        for (std::uint32_t i = 0; i < part.GetAICount(); ++i)
            count += part.GetAI(i)->IsKindOf(CLoggingAI::GetStaticClassInfo()) ? 1 : 0;
        return count;
    }
    void TearDown() override
    {
        for (auto& trap : traps) map.RemoveLayerPart(trap.get());
        if (searcher) map.RemoveLayerPart(searcher.get());
        traps.clear();
        searcher.reset();
        RolePlayingDataTest::TearDown();
    }

    CLayer                                         map;
    std::unique_ptr<CEntityBase>                   searcher;
    std::vector<std::unique_ptr<CTestBoxPart>>     traps;
};

}  // namespace

TEST_F(TrapSearch, SkillHundredRevealsAtTheFirstSearchOnceAndOnlyWithinReachOfActiveParts)
{
    SetUpSkill(100.0f);
    CAISecretReveal* near = AddTrap(150.0f, 240.0f, 0);
    CAISecretReveal* far = AddTrap(500.0f, 240.0f, 0);      // beyond the 400 px default
    CAISecretReveal* asleep = AddTrap(100.0f, 240.0f, 0, 0);  // not active: never asked
    CCountingAction::s_nRuns = 0;

    EXPECT_FALSE(CAISearchForTrapsAndSecrets::IsSearching(searcher.get()));
    CAISearchForTrapsAndSecrets::SetSearching(searcher.get(), true);
    CAISearchForTrapsAndSecrets::SetSearching(searcher.get(), true);  // the same AI, the same timer
    ASSERT_TRUE(CAISearchForTrapsAndSecrets::IsSearching(searcher.get()));
    auto* search = static_cast<CAISearchForTrapsAndSecrets*>(
        searcher->FindAI(CAISearchForTrapsAndSecrets::GetStaticClassInfo(), false));
    search->Update(searcher.get(), 0.1f);  // the first update searches
    EXPECT_TRUE(near->HasBeenRevealed());
    EXPECT_FALSE(far->HasBeenRevealed());
    EXPECT_FALSE(asleep->HasBeenRevealed());
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(LoggingAIs(*traps[0]), 1);
    EXPECT_NEAR(search->GetSecondsUntilNextSearch(), 0.9f, 1e-5f);

    // Later searches leave a revealed part alone: its action runs and its AIs move only once.
    search->Update(searcher.get(), 1.0f);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(LoggingAIs(*traps[0]), 1);

    CAISearchForTrapsAndSecrets::StopSearching(searcher.get());
    EXPECT_FALSE(CAISearchForTrapsAndSecrets::IsSearching(searcher.get()));
    search->Update(searcher.get(), 5.0f);
    EXPECT_EQ(search->GetSecondsUntilNextSearch(), 0.0f);  // an idle timer stays at 0
}

TEST_F(TrapSearch, AnAdjustedSkillOfZeroNeverFindsAndASearcherWithoutAProfileFindsNothing)
{
    SetUpSkill(20.0f);
    CAISecretReveal* hard = AddTrap(150.0f, 240.0f, -30);
    CAISearchForTrapsAndSecrets::SetSearching(searcher.get(), true);
    auto* search = static_cast<CAISearchForTrapsAndSecrets*>(
        searcher->FindAI(CAISearchForTrapsAndSecrets::GetStaticClassInfo(), false));
    for (int second = 0; second < 200; ++second) search->Update(searcher.get(), 1.0f);
    EXPECT_FALSE(hard->HasBeenRevealed());

    CAISecretReveal* easy = AddTrap(150.0f, 240.0f, 100);
    auto stranger = MakeTestPart();  // no character profile
    CRevealTrapsAndSecretsMessage fromStranger(stranger.get(), 1.0f);
    EXPECT_TRUE(easy->HandleMessage(traps.back().get(), &fromStranger));
    EXPECT_FALSE(easy->HasBeenRevealed());
    CMessage other("Something Else");
    EXPECT_FALSE(easy->HandleMessage(traps.back().get(), &other));
}

// The map's frame steps, as the session runs them, run the search.
TEST_F(TrapSearch, TheMapsFrameStepsSearchAndRevealOnce)
{
    SetUpSkill(100.0f);
    CAISecretReveal* near = AddTrap(150.0f, 240.0f, 0);
    CCountingAction::s_nRuns = 0;
    CAISearchForTrapsAndSecrets::SetSearching(searcher.get(), true);
    // A searcher without a model has no size for the view's area query to meet: it is kept
    // updated by request instead.
    map.KeepPartUpdated(searcher.get(), 0, 0);
    const std::vector<RECT> view{{0, 0, 640, 480}};
    map.GetSaveData().Update(view, 1.0f / 30.0f);
    EXPECT_TRUE(near->HasBeenRevealed());
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(LoggingAIs(*traps[0]), 1);
    for (int frame = 0; frame < 90; ++frame) map.GetSaveData().Update(view, 1.0f / 30.0f);
    EXPECT_EQ(CCountingAction::s_nRuns, 1);
    EXPECT_EQ(LoggingAIs(*traps[0]), 1);
}
