// Casting spells: the checks of a spell skill for a player caster (mana, skill value, the wand's
// hold, range, recast timer) with the canned reactions they run, the cost and timer of a cast,
// the two timer actions and the duration variable, a wand with charges, and a saved timer list
// shorter than the skill list.
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/rules/actions/SpellTimerActions.h"
#include "rpg/rules/skills/PlugInBehaviorWand.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/rules/tests/CombatScene.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

// Counts how often each canned reaction ran.
class CSpellReactionCounter : public CAction {
    // The objects that run are made from the canned files, so a test has no pointer to them. Their
    // counts therefore go to a static map, keyed by the text each file gives its counter.
    DECLARE_CLASS_INFO(CSpellReactionCounter)
public:
    ~CSpellReactionCounter() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++s_Runs[m_Reaction.GetCString()];
        return true;
    }
    // Shared by all instances and kept between tests, hence the clearing in SetUp and before each
    // case that expects fresh counts.
    static std::map<std::string, int> s_Runs;
    CStr                              m_Reaction;  // "Reaction"
};
std::map<std::string, int> CSpellReactionCounter::s_Runs;
IMPLEMENT_CLASS_INFO(CSpellReactionCounter, CAction, 1.0f)
void CSpellReactionCounter::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CStringProperty("Reaction", MemberOffset(&CSpellReactionCounter::m_Reaction), sizeof(CStr), 1,
                                         "", nullptr));
}

namespace {

// Each name serves twice: as the canned object's file name, by which a refused check finds it, and
// as the key under which the counter records the run.
const char* const kReactions[] = {"Skill Is Disabled", "Skill Value Zero", "Not Enough Mana",
                                  "Spell Cast Location Too Far Away", "Too Soon To Recast Spell"};

// A player caster and a goblin 80 apart, with the clock at 100 and two spell skills that differ
// only in their initial value. Check asks whether a cast may happen, Launch carries one out, and
// neither calls the other, so a test can look at each step alone.
class SpellCastTest : public CombatScene {
protected:
    void SetUp() override
    {
        CombatScene::SetUp();
        PutDerived("SkillMultiplier", 1.0f);
        const std::string kRange = "Initial Minimum & Maximum=0,100\n";
        // The expected numbers of the tests follow from these: a cast costs 5 mana, blocks its
        // skill for 3 seconds and reaches 100 units.
        const std::string spell = "PlugIn Behaviors=Array\n{\nPlugIn Behavior=CPlugInBehaviorSpell\n{\nManaUse=" +
                                  Constant(5) + "Duration=" + Constant(3) + "Maximum Range=" + Constant(100) + "}\n}\n";
        // The "!" sorts before the letters and so keeps index 0 from a real spell; the tests pass
        // 0 to SetWandDisabledSkill for "no skill held".
        Put("Resources/Skills/!None.Skill", Object("CSkillDescription", ""));  // skill 0 stands for none
        Put("Resources/Skills/Fireball.Skill", Object("CSkillDescription", "Initial Value=" + Constant(50) + kRange + spell));
        Put("Resources/Skills/Unlearnt.Skill", Object("CSkillDescription", "Initial Value=" + Constant(0) + kRange + spell));
        for (const char* reaction : kReactions)
            Put(std::string("Resources/Canned/") + reaction + ".can",
                Object("CCannedObject", std::string("Object=CSpellReactionCounter\n{\nReaction=") + reaction + "\n}\n"));
        // Must follow the writing of the files and precede the lookups by name below, since the
        // indexes depend on what the list has loaded.
        Rescan();
        CSpellReactionCounter::s_Runs.clear();
        // The clock moves only when a test sets it, so remaining times can be compared exactly: a
        // cast at 100 ends its block at 103.
        CLayerHolder::SetGameTime(100.0);
        m_caster = AddCharacter(100.0f, true);
        m_goblin = AddCharacter(180.0f, false);
        m_fireball = GetSkillDescriptionList().FindIndexByName("Fireball", 0);
        m_unlearnt = GetSkillDescriptionList().FindIndexByName("Unlearnt", 0);
        // Both values are preconditions of the refusal tests. Were Fireball's 0, every player
        // check of it would fail for a reason the test does not mean.
        ASSERT_GT(Profile(m_caster)->GetSkillValue(m_fireball), 0);
        ASSERT_EQ(Profile(m_caster)->GetSkillValue(m_unlearnt), 0);
    }
    static CAICharacterProfile* Profile(CLayerPart* part) { return CAICharacterProfile::GetFromLayerPart(part); }
    static CSkillDescription*   Skill(std::uint32_t index) { return GetSkillDescriptionList().GetAt(index); }
    // The skill's check for the caster against the goblin.
    bool Check(CLayerPart* caster, std::uint32_t skill, std::uint32_t flags = 0)
    {
        CPlugInUseContext context;
        context.user = caster;
        context.profile = Profile(caster);
        context.target = m_goblin;
        context.skill = skill;
        // The flags let a caller skip single checks, as a wand does; with the default of 0 all of
        // them apply.
        context.flags = flags;
        return Skill(skill)->CanUseNow(context);
    }
    // Makes no check of its own. The item is passed apart from the skill because a wand's
    // container can be launched as well as a skill description.
    void Launch(CLayerPart* caster, std::uint32_t skill, CContainerForPlugInBehaviors& item)
    {
        CLaunchRequest launch;
        launch.user = caster;
        launch.profile = Profile(caster);
        launch.target = m_goblin;
        launch.item = &item;
        launch.skill = skill;
        item.Launch(launch);
    }
    static std::map<std::string, int> Runs() { return CSpellReactionCounter::s_Runs; }

    CEntityWalking* m_caster = nullptr;
    CEntityWalking* m_goblin = nullptr;
    std::uint32_t   m_fireball = 0;
    std::uint32_t   m_unlearnt = 0;
};

using Reactions = std::map<std::string, int>;

TEST_F(SpellCastTest, APlayersRefusedCastRunsTheReactionOfEachReason)
{
    const struct Case {
        const char*   what;
        float         mana;
        bool          wandHoldsFireball;
        std::uint32_t flags;
        // A map coordinate, not a distance: the caster is at 100, so 200 lies exactly at the range
        // of 100 and 201 just past it.
        float         goblinX;
        bool          castable;
        // The full set expected, compared as a whole, so an extra reaction fails the case too. A
        // skill held by a wand runs two: it is disabled, and its value reads as zero.
        Reactions     reactions;
    } cases[] = {
        {"enough mana, in range", 20, false, 0, 180, true, {}},
        {"mana equal to the use", 5, false, 0, 180, true, {}},
        {"too little mana", 4, false, 0, 180, false, {{"Not Enough Mana", 1}}},
        {"a wand skips the mana", 0, false, PlugInUseFlags::kSkipManaCheck, 180, true, {}},
        {"target at exactly the range", 20, false, 0, 200, true, {}},
        {"target beyond the range", 20, false, 0, 201, false, {{"Spell Cast Location Too Far Away", 1}}},
        {"held by a wand", 20, true, 0, 180, false, {{"Skill Is Disabled", 1}, {"Skill Value Zero", 1}}},
        {"cast by the wand", 20, true, PlugInUseFlags::kMayCastWandDisabledSkill, 180, true, {}},
    };
    for (const Case& c : cases) {
        // The counts would otherwise add up from case to case.
        CSpellReactionCounter::s_Runs.clear();
        CAICharacterProfile* profile = Profile(m_caster);
        // Spending the difference leaves exactly the wanted mana, whatever the case before left:
        // from 20 to 5 it spends 15, and from 0 to 20 it spends -20, which adds.
        profile->SpendMana(profile->GetManaAvailable() - c.mana);
        profile->SetWandDisabledSkill(c.wandHoldsFireball ? m_fireball : 0);
        m_goblin->SetMapPositionXY(c.goblinX, 100.0f);
        EXPECT_EQ(Check(m_caster, m_fireball, c.flags), c.castable) << c.what;
        EXPECT_EQ(Runs(), c.reactions) << c.what;
    }
    // The last case ran no reaction and left 20 mana and the goblin in range, so the skill's value
    // is the one reason left to refuse.
    EXPECT_FALSE(Check(m_caster, m_unlearnt));
    EXPECT_EQ(Runs(), (Reactions{{"Skill Value Zero", 1}})) << "a skill of value 0";
}

TEST_F(SpellCastTest, OthersAreStoppedOnlyByRangeAndTimerAndRunNoReaction)
{
    // Not a player, and 60 from the goblin, so well in range. It casts the skill whose value is 0,
    // which stops the player caster.
    CEntityWalking* orc = AddCharacter(120.0f, false);
    EXPECT_TRUE(Check(orc, m_unlearnt)) << "no mana, skill 0";
    // Starts the 3-second block. The clock stands still, so the next check falls inside it and is
    // refused, again without a reaction.
    Launch(orc, m_unlearnt, *Skill(m_unlearnt));
    EXPECT_FALSE(Check(orc, m_unlearnt)) << "the timer runs";
    EXPECT_TRUE(Runs().empty());
}

TEST_F(SpellCastTest, ACastSpendsItsManaOnceAndBlocksTheCastSkillForItsDuration)
{
    CAICharacterProfile* profile = Profile(m_caster);
    // A negative amount adds mana: the caster starts at 0 and now has 20.
    profile->SpendMana(-20.0f);
    profile->SelectSkill(m_unlearnt);  // the timer belongs to the skill cast, not the one selected
    ASSERT_TRUE(Check(m_caster, m_fireball));
    Launch(m_caster, m_fireball, *Skill(m_fireball));
    // 20 - 5 = 15 after both a check and a launch, which shows that the check itself takes
    // nothing.
    EXPECT_EQ(profile->GetManaAvailable(), 15.0f);
    CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(m_caster);
    EXPECT_EQ(tracker->GetRemainingTime(m_fireball), 3.0f);
    EXPECT_EQ(tracker->GetRemainingTime(m_unlearnt), 0.0f);
    // One second of the block is left. The cast is refused now, but CanCastWithin with 1 second
    // agrees, because 103 is not later than 102 + 1.
    CLayerHolder::SetGameTime(102.0);
    EXPECT_FALSE(Check(m_caster, m_fireball));
    EXPECT_EQ(Runs(), (Reactions{{"Too Soon To Recast Spell", 1}}));
    EXPECT_TRUE(tracker->CanCastWithin(m_fireball, 1.0f));
    // The end of the block is inclusive: at exactly 103 the skill may be cast again.
    CLayerHolder::SetGameTime(103.0);
    EXPECT_TRUE(Check(m_caster, m_fireball));
    // The duration comes from the spell, not from the timer, so it is still 3 when no block runs.
    EXPECT_EQ(GetSpellDuration(m_fireball, profile), 3.0f);
}

TEST_F(SpellCastTest, TheTimerActionsResetOrBlockWithoutShorteningALaterBlock)
{
    CResetSpellCastTimerAction reset;
    ASSERT_TRUE(LoadText(reset, Object("CResetSpellCastTimerAction", "Spell=Fireball\n")));
    CDisableRecastingOfSpellForSpellsDuration own;
    ASSERT_TRUE(LoadText(own, Object("CDisableRecastingOfSpellForSpellsDuration", "Spell=Fireball\n")));
    CDisableRecastingOfSpellForSpellsDuration longer;
    // Here the duration is given by an expression that reads the same spell, so this action also
    // asks for 3 seconds, that is a block until 103.
    ASSERT_TRUE(LoadText(longer, Object("CDisableRecastingOfSpellForSpellsDuration",
                                        "Spell=Fireball\nOPTIONAL Duration=CVariableSpellDuration\n{\nSpell=Fireball\n}\n")));
    CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(m_caster);
    // The fourth argument is the instigator, whose tracker the action changes; map and actors are
    // otherwise not needed here.
    EXPECT_TRUE(own.Execute(m_map, nullptr, nullptr, m_caster)) << "\"$Caster\" is the instigator";
    EXPECT_EQ(tracker->GetRemainingTime(m_fireball), 3.0f) << "the spell's own duration";
    // An absolute time, not a length: 110 at clock 100 leaves 10 seconds. The action that follows
    // asks for 103, which is earlier and must change nothing.
    tracker->DisableUntil(m_fireball, 110.0);
    EXPECT_TRUE(longer.Execute(m_map, nullptr, nullptr, m_caster));
    EXPECT_EQ(tracker->GetRemainingTime(m_fireball), 10.0f) << "a later block stays";
    // Resetting is the one way here to end a block early; it clears even the one until 110.
    EXPECT_TRUE(reset.Execute(m_map, nullptr, nullptr, m_caster));
    EXPECT_TRUE(tracker->CanCastWithin(m_fireball, 0.0f));
}

TEST_F(SpellCastTest, AWandCastsItsSpellWithoutManaUntilItsChargesRunOut)
{
    // The charges come from a float expression and are rounded to the nearest whole number, not
    // cut: 2.4 gives 2 and 2.6 gives 3. A negative -1 is kept as it is.
    const struct {
        float charges;
        int   counted;
    } counts[] = {{2.4f, 2}, {2.6f, 3}, {-1.0f, -1}};
    for (const auto& c : counts) {
        CPlugInBehaviorWand wand;
        ASSERT_TRUE(LoadText(wand, Object("CPlugInBehaviorWand", "Spell=Fireball\nMaximum Charges=" + Constant(c.charges))));
        CPlugInUseContext context;
        context.profile = Profile(m_caster);
        // The answer is dropped; what matters is the count that stands after a first check with a
        // profile.
        wand.CanUseNow(context);
        EXPECT_EQ(wand.GetChargesRemaining(), c.counted) << c.charges;
    }

    CContainerForPlugInBehaviors item;
    item.ResetToDefaults();
    // The pointer is kept to read the charges later and is valid only as long as the item lives.
    auto* wand = new CPlugInBehaviorWand;  // the item's
    ASSERT_TRUE(LoadText(*wand, Object("CPlugInBehaviorWand", "Spell=Fireball\nMaximum Charges=" + Constant(2.4f))));
    item.AddPlugIn(wand);
    CAICharacterProfile* profile = Profile(m_caster);
    // Kept for the Unequip at the end, which must release the skill on the same profile.
    SPlugInEquip equip;
    equip.profile = profile;
    item.Equip(equip);
    EXPECT_EQ(profile->GetWandDisabledSkill(), m_fireball);
    EXPECT_FALSE(Check(m_caster, m_fireball)) << "the skill itself is held";

    // The refused check just above ran reactions for the player; without this the final test for
    // none would fail.
    CSpellReactionCounter::s_Runs.clear();
    for (int cast = 0; cast < 2; ++cast) {
        // The skill is left unset on purpose: the check has to fill in the wand's spell, as the
        // expectation on context.skill shows.
        CPlugInUseContext context;
        context.user = m_caster;
        context.profile = profile;
        context.target = m_goblin;
        EXPECT_TRUE(item.CanUseNow(context)) << "cast " << cast << " at mana " << profile->GetManaAvailable();
        EXPECT_EQ(context.skill, m_fireball);
        // Skill 0 names no spell, so the wand must supply its own for the cost.
        Launch(m_caster, 0, item);
        // Steps past the 3-second block, to 103 and then 106. The second cast would otherwise be
        // too soon, and the last refusal could not be put down to the charges.
        CLayerHolder::SetGameTime(CLayerHolder::GetGameTime() + 3.0);
    }
    // 0 - 5 - 5 = -10: a wand's check ignores the mana, but each launch still spends it, so it may
    // go below zero.
    EXPECT_EQ(profile->GetManaAvailable(), -10.0f) << "the spell's use once a cast";
    EXPECT_EQ(wand->GetChargesRemaining(), 0);
    CPlugInUseContext empty;
    empty.user = m_caster;
    empty.profile = profile;
    empty.target = m_goblin;
    // Both charges are used up. Unlike a refused skill, an empty wand runs no reaction, even for a
    // player.
    EXPECT_FALSE(item.CanUseNow(empty)) << "emptied";
    EXPECT_TRUE(Runs().empty());
    item.Unequip(equip);
    EXPECT_EQ(profile->GetWandDisabledSkill(), 0u);
}

TEST_F(SpellCastTest, ASavedTimerListShorterThanTheSkillListGrowsToIt)
{
    // One saved entry against three skills in the list, and that entry is not a number.
    CSpellCastTimeTracker tracker;
    ASSERT_TRUE(LoadText(tracker, Object("CSpellCastTimeTracker", "Next Available Cast Times=Array\n{\n"
                                                                  "Next Available Cast Time=nan\n}\n")));
    EXPECT_TRUE(tracker.CanCastWithin(0, 0.0f)) << "no number reads as 0";
    // The index lies past the one saved entry, so the array has to grow before the time can be
    // stored; 104 - 100 gives the 4 seconds.
    tracker.DisableUntil(m_unlearnt, 104.0);
    EXPECT_EQ(tracker.GetRemainingTime(m_unlearnt), 4.0f);
    // The count itself is the first index past the end. Such a skill has no entry, and the answer
    // is that it may be cast.
    EXPECT_TRUE(tracker.CanCastWithin(GetSkillDescriptionList().GetCount(), 0.0f)) << "past the list: no timer";
}

}  // namespace
