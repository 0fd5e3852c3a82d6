/*
 * Checks how a destructible entity takes damage, heals and dies, and who is told about it.
 * TakeDamage is the common path: the entity's AI may scale the amount and set the maximum, then
 * actions, AI and session are notified. The helper classes stand at the ends of that path and
 * record what reaches them, so the tests compare both the damage kept by the entity and the
 * notices it gave. Collision and ground damage, the text form and old property names are covered
 * too.
 */
#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/content/profile/LevelOfDifficulty.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/lists/GroundTextureFrame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An action that counts its runs.
class CCountingAction : public CAction {
    DECLARE_CLASS_INFO(CCountingAction)

public:
    ~CCountingAction() override { DestroyOwnFields(); }
    bool Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) override
    {
        ++*m_pRuns;
        return true;
    }

    // Points at a counter owned by the test. It must be set before the action runs, because
    // Execute uses it unchecked, and the counter must outlive the last run.
    int* m_pRuns = nullptr;
};

IMPLEMENT_CLASS_INFO(CCountingAction, CAction, 1.0f)
void CCountingAction::RegisterProperties(CClassInfo&) {}

// An AI that watches the damage of its entity: it may answer for the maximum hit points and
// scale the damage, and it keeps the last damage notice and damaged message.
class CDamageWatcherAI : public CAIBase {
    DECLARE_CLASS_INFO(CDamageWatcherAI)

public:
    ~CDamageWatcherAI() override { DestroyOwnFields(); }

    // Returning false leaves the question to others, such as the model. The maximum is added to
    // the value passed in, so the result is the plain maximum only if the caller starts from 0.
    bool GetMaxHitPoints(CLayerPart*, float& value) override
    {
        if (m_fMaximum <= 0.0f) return false;
        value += m_fMaximum;
        return true;
    }
    float FilterDamage(CLayerPart*, float amount, std::uint32_t) override { return amount * m_fScale; }
    // The amount is the one left after filtering, and the part is the one held responsible, which
    // may differ from the part that hit.
    void  OnDamaged(CLayerPart* responsible, CLayerPart*, float amount) override
    {
        ++m_nNotices;
        m_pResponsible = responsible;
        m_fNoticed     = amount;
    }
    // The message is recorded and then still passed to the base class, so that watching does not
    // change how it is handled. The type is compared first, since the cast is unchecked.
    bool HandleMessage(CLayerPart* part, CMessage* message) override
    {
        if (message->m_nTypeId == CDamagedMessage::TypeId()) {
            const auto& damaged = *static_cast<CDamagedMessage*>(message);
            ++m_nMessages;
            m_pInstigator = damaged.m_pInstigator;
            m_pCharacter  = damaged.m_pInstigatingCharacter;
        }
        return CAIBase::HandleMessage(part, message);
    }

    // Zero or less means that this AI gives no answer for the maximum.
    float       m_fMaximum = 0.0f;
    float       m_fScale = 1.0f;
    int         m_nNotices = 0;
    int         m_nMessages = 0;
    float       m_fNoticed = 0.0f;
    CLayerPart* m_pResponsible = nullptr;
    CLayerPart* m_pInstigator = nullptr;
    CLayerPart* m_pCharacter = nullptr;
};

IMPLEMENT_CLASS_INFO(CDamageWatcherAI, CAIBase, 1.0f)
void CDamageWatcherAI::RegisterProperties(CClassInfo&) {}

namespace {

// A session that records the notices entities give it.
class CRecordingSession : public CTestLayerHolder {
public:
    CRecordingSession() : CTestLayerHolder(800, 600) {}

    void OnPlayerDamaged(float amount) override { Note("player damaged", amount); }
    void OnPlayerHealed(float amount) override { Note("player healed", amount); }
    void OnEntityKilled(CLayerPart* instigator, CLayerPart* entity) override
    {
        notices.push_back("killed");
        parts = {instigator, entity};
    }
    void OnEntityDying(CLayerPart*) override { notices.push_back("dying"); }
    void OnCollisionDamage(CLayerPart* instigator, CLayerPart* entity, CLayerPart* other) override
    {
        notices.push_back("collision");
        parts = {instigator, entity, other};
    }
    // Null, the default, means that there is no level to scale damage by.
    CLevelOfDifficulty* GetLevelOfDifficulty() const override { return level; }

    // The amount is cut to a whole number, so 4.0 is noted as "player healed 4"; tests that
    // compare notices need whole amounts.
    void Note(const char* what, float amount) { notices.push_back(what + std::string(" ") + std::to_string(int(amount))); }

    std::vector<std::string> notices;
    std::vector<CLayerPart*> parts;
    // Not owned. A test that points this at a local object sets it back to null before that object
    // goes.
    CLevelOfDifficulty*      level = nullptr;
};

// Maximum 10 hit points; "Player" and "Player Friend" categories; a session that listens.
class Destructables : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        // Both files must be in place before the definitions are set up, as the tests later ask
        // for the bits of these categories by name.
        Put("Data/Categories/Entity Categories/Player.TXT", "CCategoryDefinition\r\n{\r\n}\r\n");
        Put("Data/Categories/Entity Categories/Player Friend.TXT", "CCategoryDefinition\r\n{\r\n}\r\n");
        SetUpCategoryDefinitionList();
        AddModel("Arrow", {{"Idle", 1, 1}});
        AddModel("Spikes", {{"Idle", 1, 1}});
        AddModel("Barrel", {{"Idle", 1, 1}});
        // Set once every model is listed: adding a model loads the list anew.
        Model("Spikes").SetPropertyFromText("Collide Damage", "3", nullptr);
        Model("Barrel").SetPropertyFromText("Max Hit Points", "10", nullptr);
        m_session = std::make_unique<CRecordingSession>();
        m_barrel  = Make<CEntityAnimated>("Barrel");
        m_barrel->Activate();
        m_watcher = new CDamageWatcherAI;
        m_barrel->AddAI(m_watcher);
    }
    // The barrel goes first, while the session it reports to still exists. The category
    // definitions are reached through global functions and outlive the fixture, so they are
    // unloaded here and not left to the next test.
    void TearDown() override
    {
        m_barrel.reset();
        m_session.reset();
        GetCategoryDefinitionList().SetFolder("Entity Categories", "Categories/None", 0);
        GetCategoryDefinitions().UnloadAll();
        EntityModels::TearDown();
    }

    // The name must belong to a model already added, since the result is dereferenced unchecked.
    static CModel& Model(const char* name) { return *GetModelList().GetAt(FindModel(name)); }

    CCountingAction* Counting(int& runs)
    {
        auto* action     = new CCountingAction;
        action->m_pRuns = &runs;
        return action;
    }

    std::unique_ptr<CRecordingSession> m_session;
    std::unique_ptr<CEntityAnimated>   m_barrel;
    // Attached to the barrel, so it must not be used once the barrel has been reset.
    CDamageWatcherAI*                  m_watcher = nullptr;
};

TEST_F(Destructables, AProjectilesDamageIsCreditedToTheCharacterThatShotIt)
{
    const struct {
        const char* category;
        bool        byPlayer;
    } cases[] = {{"Player", true}, {"Player Friend", true}, {"", false}};
    for (const auto& c : cases) {
        // A fresh barrel for each case, so that a player's hit in one case cannot show in the
        // next.
        auto barrel = Make<CEntityAnimated>("Barrel");
        auto* watcher = new CDamageWatcherAI;
        barrel->AddAI(watcher);
        CEntityCharacter archer;
        archer.AddFlags(GetCategoryBit(c.category));
        auto arrow = Make<CEntityAnimated>("Arrow");
        arrow->SetCreator(&archer);

        // Two answers come from one hit: the AI's notice gets the archer, found through the
        // arrow's creator, while the message keeps the arrow itself.
        barrel->TakeDamage(2.0f, 0, arrow.get(), false);
        EXPECT_EQ(watcher->m_pResponsible, &archer) << c.category;
        EXPECT_EQ(watcher->m_pInstigator, arrow.get()) << "the message names what hit";
        EXPECT_EQ(watcher->m_pCharacter, nullptr) << "an arrow is no character";
        EXPECT_EQ(barrel->WasDamagedByPlayer(), c.byPlayer) << c.category;

        // The archer now hits directly, so the message can name a character as well.
        barrel->TakeDamage(2.0f, 0, &archer, false);
        EXPECT_EQ(watcher->m_pCharacter, &archer);
    }
}

TEST_F(Destructables, CreatorsThatMadeEachOtherEndTheSearchForTheResponsiblePart)
{
    auto first  = Make<CEntityAnimated>("Arrow");
    auto second = Make<CEntityAnimated>("Arrow");
    first->SetCreator(second.get());
    second->SetCreator(first.get());
    // The search goes from a part to its creator, here first, second, first and so on. It must
    // stop, and the damage must still be dealt exactly once.
    m_barrel->TakeDamage(1.0f, 0, first.get(), false);
    EXPECT_EQ(m_watcher->m_nNotices, 1);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 1.0f);
}

TEST_F(Destructables, ItselfAsInstigatorCountsAsNone)
{
    // The message still arrives, but with no instigator, so a part that hurts itself is credited
    // to nobody.
    m_barrel->TakeDamage(1.0f, 0, m_barrel.get(), false);
    EXPECT_EQ(m_watcher->m_nMessages, 1);
    EXPECT_EQ(m_watcher->m_pInstigator, nullptr);
    EXPECT_EQ(m_watcher->m_pResponsible, nullptr);
}

TEST_F(Destructables, SilentDamageRunsOnlyTheHitAction)
{
    int hits = 0, damagedEffects = 0, damagedScripts = 0;
    m_barrel->SetHitAction(Counting(hits));
    m_barrel->SetDamagedEffectAction(Counting(damagedEffects));
    m_barrel->SetDamagedScriptAction(Counting(damagedScripts));

    // The last argument makes the damage silent: the effect and script actions and the AI's notice
    // are skipped, but the hit action runs.
    m_barrel->TakeDamage(1.0f, 0, nullptr, true);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(damagedEffects + damagedScripts + m_watcher->m_nNotices, 0);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 1.0f) << "silent damage still counts";

    m_barrel->TakeDamage(1.0f, 0, nullptr, false);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(damagedEffects, 1);
    EXPECT_EQ(damagedScripts, 1);
    EXPECT_EQ(m_watcher->m_nNotices, 1);
}

TEST_F(Destructables, DestroyedActionsRunOnlyAtTheFirstDeath)
{
    int effects = 0, scripts = 0;
    m_barrel->SetDestroyedEffectAction(Counting(effects));
    m_barrel->SetDestroyedScriptAction(Counting(scripts));
    m_barrel->TakeDamage(50.0f, 0, nullptr, false);
    // Damage stops at the maximum of 10, so healing 5 leaves 5 and the next 50 brings the barrel
    // to its limit again. The actions must not run a second time, though the barrel had hit points
    // in between.
    m_barrel->Heal(5.0f);
    m_barrel->TakeDamage(50.0f, 0, nullptr, false);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(scripts, 1);
}

TEST_F(Destructables, AnAIAnswersForTheMaximumAndFiltersTheDamage)
{
    m_watcher->m_fMaximum = 40.0f;
    m_watcher->m_fScale   = 0.5f;
    EXPECT_FLOAT_EQ(m_barrel->GetMaxHitPoints(), 40.0f) << "before the model's 10";
    // The filter halves 30 to 15, and 40 - 15 leaves 25 hit points. The notice carries 15, not the
    // 30 first asked for.
    m_barrel->TakeDamage(30.0f, 0, nullptr, false);
    EXPECT_FLOAT_EQ(m_barrel->GetHitPoints(), 25.0f);
    EXPECT_FLOAT_EQ(m_watcher->m_fNoticed, 15.0f);
}

TEST_F(Destructables, TheSessionHearsOfDeathsAndOfItsFirstPlayersDamage)
{
    auto archer = std::make_unique<CEntityCharacter>();
    // The barrel is not yet among the player characters, so its death brings no "player damaged"
    // notice.
    m_barrel->TakeDamage(50.0f, 0, archer.get(), false);
    EXPECT_EQ(m_session->notices, (std::vector<std::string>{"killed", "dying"}));
    EXPECT_EQ(m_session->parts, (std::vector<CLayerPart*>{archer.get(), m_barrel.get()}));

    m_session->notices.clear();
    m_session->GetPlayerCharacters().Add(m_barrel.get());
    // Now it is the first player. Healing 4 and damage of 1 are each reported, but healing by 0
    // changes nothing and must stay silent.
    m_barrel->Heal(4.0f);
    m_barrel->TakeDamage(1.0f, 0, nullptr, false);
    m_barrel->Heal(0.0f);
    EXPECT_EQ(m_session->notices, (std::vector<std::string>{"player healed 4", "player damaged 1"}));
    // The list holds a plain pointer to the barrel, which is taken out before the fixture destroys
    // it.
    m_session->GetPlayerCharacters().RemoveAll();
}

TEST_F(Destructables, TheLevelOfDifficultyScalesOnlyWhatPlayersTake)
{
    CLevelOfDifficulty easy;
    easy.ResetToDefaults();
    easy.SetPropertyFromText("Player Damage Percent", "0.5", nullptr);
    m_session->level = &easy;

    // The same hit is dealt twice. Without the category it counts in full, 4; with it the level
    // halves it to 2, which makes 6.
    m_barrel->TakeDamage(4.0f, 0, nullptr, false);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 4.0f);
    m_barrel->AddFlags(GetCategoryBit("Player"));
    m_barrel->TakeDamage(4.0f, 0, nullptr, false);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 6.0f);
    // The level is local to this test, and the session lives on until TearDown.
    m_session->level = nullptr;
}

TEST_F(Destructables, CollidingWithSomethingThatDealsCollideDamageHurtsTheLiving)
{
    auto archer = std::make_unique<CEntityCharacter>();
    auto spikes = Make<CEntityAnimated>("Spikes");
    spikes->SetCreator(archer.get());
    auto arrow = Make<CEntityAnimated>("Arrow");

    // The arrow's model has no collide damage, so the message counts as not handled and nothing is
    // lost.
    CDoProcessCollision_Message harmless(arrow.get(), nullptr, nullptr, false);
    EXPECT_FALSE(m_barrel->HandleMessage(&harmless));
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 0.0f);

    CDoProcessCollision_Message hit(spikes.get(), nullptr, nullptr, false);
    // The spikes' 3 points are credited to their creator, but the session is also given the spikes
    // themselves as the third part.
    EXPECT_TRUE(m_barrel->HandleMessage(&hit));
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 3.0f);
    EXPECT_EQ(m_watcher->m_pInstigator, archer.get()) << "the spikes' creator";
    EXPECT_EQ(m_session->parts, (std::vector<CLayerPart*>{archer.get(), m_barrel.get(), spikes.get()}));

    // Dying raises the damage to the maximum of 10. A further collision must be turned down, not
    // counted on top.
    m_barrel->Die(nullptr);
    EXPECT_FALSE(m_barrel->HandleMessage(&hit));
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 10.0f) << "the dead take no collision damage";
}

TEST_F(Destructables, GroundThatDealsDamageHurtsOverTime)
{
    CGroundTextureFrame lava;
    // The damage is a rate per second: 4 over half a second gives 2. It counts only once the frame
    // has a damage type as well.
    lava.SetPropertyFromText("Damage", "4", nullptr);
    m_barrel->TakeGroundDamage(&lava, 0.5f);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 0.0f) << "no damage type: no damage";

    // Writes the property's member in the frame directly; a type other than 0 is what turns the
    // damage on.
    CGroundTextureFrame::GetStaticClassInfo()->FindProperty("Damage Type")->MemberAs<std::uint32_t>(
        static_cast<CObject*>(&lava)) = 2;
    m_barrel->TakeGroundDamage(&lava, 0.5f);
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 2.0f);

    // A frame of the base class carries no damage, and a null frame or an entity on no map is
    // accepted and does nothing. The total therefore stays at 2.
    CFrame plain;
    m_barrel->TakeGroundDamage(&plain, 0.5f);
    m_barrel->TakeGroundDamage(nullptr, 0.5f);
    m_barrel->ApplyGroundDamage(0.5f);  // on no map
    EXPECT_FLOAT_EQ(m_barrel->GetCurDamage(), 2.0f);
}

TEST_F(Destructables, TextFormKeepsTheDamageAndTheDeath)
{
    m_barrel->TakeDamage(50.0f, 0, nullptr, false);
    CEntityAnimated copy;
    copy.ResetToDefaults();
    ASSERT_TRUE(LoadText(copy, WriteText(*m_barrel)));
    // The 50 was limited to 10 before it was written. The death mark has to survive as well, or a
    // loaded wreck would count as one that has not died yet.
    EXPECT_FLOAT_EQ(copy.GetCurDamage(), 10.0f);
    EXPECT_TRUE(copy.HasDoneDeathProcessing());
}

}  // namespace

// Looking up an old name must find the property under its present name, so that files written with
// the old names still load.
TEST(DestructableProperties, OldFilesNameTheirActionsAndDeathTypeAsBefore)
{
    const CClassInfo* info = CEntityDestructable::GetStaticClassInfo();
    const struct { const char* oldName; const char* name; } cases[] = {
        {"Destroyed Action", "Destroyed Effect Action"},
        {"Damaged Action", "Damaged Effect Action"},
        {"Death Type", "Default Death Type"},
    };
    for (const auto& c : cases) {
        const CProperty* property = info->FindProperty(c.oldName);
        ASSERT_NE(property, nullptr) << c.oldName;
        EXPECT_STREQ(property->GetName().GetCString(), c.name);
    }
}
