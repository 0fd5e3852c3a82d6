// The sequence actions: a played sequence that holds the entity's AI aside until it has played,
// refused while an earlier interruption runs; a random member of a numbered set, named in any
// case; the sequence shown set and tested loosely; the damaged script action removed.

#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/script/sequences/SequenceActions.h"
#include "rpg/script/tests/DoorTestMap.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Defaults are applied before the target name, so the name set here is not overwritten by the
// reset. Execute later looks the name up on the map it is given.
template <typename T>
std::unique_ptr<T> Aimed(const char* target)
{
    auto action = std::make_unique<T>();
    action->ResetToDefaults();
    action->m_TargetName = target;
    return action;
}

using SequenceActions = DoorTestMap;

}  // namespace

TEST_F(SequenceActions, AnInterruptedAIComesBackWhenTheSequenceHasPlayed)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 100, 100);
    auto* idle = new CIdleAI;
    idle->ResetToDefaults();
    gate->AddAI(idle);
    auto play = Aimed<CPlayAnimationAction>("Gate");
    play->m_Animation = "Opening";
    play->m_nWhenDone = CPlayAnimationAction::kSetSequence;
    play->m_EndSequenceName = "Open";
    play->m_pAIToInterrupt = CIdleAI::GetStaticClassInfo();
    ASSERT_TRUE(play->Execute(&m_map, nullptr, nullptr, nullptr));
    // Execute has wrapped the idle AI in a temporary task, which remembers it as the original to
    // put back.
    auto* task = static_cast<CTemporaryTaskAI*>(gate->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false));
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetOriginalAI(), idle);
    EXPECT_FALSE(play->Execute(&m_map, nullptr, nullptr, nullptr)) << "an interruption still runs";

    // Twelve updates of 0.1 make 1.2 in all, which has to cover the whole of "Opening". A longer
    // sequence in the door model needs more steps here.
    for (int i = 0; i < 12; ++i) gate->UpdateAIs(0.1f);
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Open");
    EXPECT_EQ(gate->GetAI(0), idle) << "the idle AI is back in its place";
    EXPECT_EQ(gate->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false), nullptr);
}

TEST_F(SequenceActions, TheSequenceShownIsSetAndTestedLooselyAndScriptActionsReplaced)
{
    CEntityAnimated* gate = AddDoor("Gate", "Gate", 100, 100);
    auto set = Aimed<CSetCurSequenceAction>("Gate");
    set->m_Sequence = "Open";
    EXPECT_TRUE(set->Execute(&m_map, nullptr, nullptr, nullptr));
    auto check = Aimed<CCheckCurSequenceAction>("Gate");
    // The blanks at both ends and the swapped case all differ from "Open", yet the check has to
    // accept the name.
    check->m_Animation = "  oPEN ";
    EXPECT_TRUE(check->Execute(&m_map, nullptr, nullptr, nullptr));
    // The recorder starts after the successful calls, so a report it holds comes from the refused
    // "Flying".
    CReportRecorder recorder;
    set->m_Sequence = "Flying";
    EXPECT_FALSE(set->Execute(&m_map, nullptr, nullptr, nullptr));
    EXPECT_FALSE(recorder.reports.empty());
    EXPECT_STREQ(gate->GetCurrentSequenceName(), "Open");

    CEntityDestructable* crate = AddCrate("Crate", 200, 100);
    CTestLogAction::Log().clear();
    auto replace = Aimed<CSetDamagedScriptActionAction>("Crate");
    replace->m_pNewAction = NewLogAction("hurt");
    EXPECT_TRUE(replace->Execute(&m_map, nullptr, nullptr, nullptr));
    crate->TakeDamage(1.0f, 0, nullptr, false);
    EXPECT_EQ(CTestLogAction::Log().size(), 1u);
    // No new action is set this time, so Execute takes the present one away and the second hit
    // leaves the log at one entry.
    auto clear = Aimed<CSetDamagedScriptActionAction>("Crate");
    EXPECT_TRUE(clear->Execute(&m_map, nullptr, nullptr, nullptr));
    crate->TakeDamage(1.0f, 0, nullptr, false);
    EXPECT_EQ(CTestLogAction::Log().size(), 1u) << "the damaged action is gone";
}

TEST_F(SequenceActions, ARandomSetMemberIsPlayedWhateverTheCaseOfItsName)
{
    // The set "Attack" takes in the bare name and the name followed by digits. "AttackFast" shares
    // the prefix but goes on with letters, and "Idle" does not match at all.
    AddModel("Fighter", {{"Idle", 1, 1}, {"attack", 1, 1}, {"ATTACK2", 1, 1}, {"Attack12", 1, 1}, {"AttackFast", 1, 1}});
    CEntityAnimated* fighter = Make<CEntityAnimated>("Fighter").release();
    fighter->SetName("Fighter");
    fighter->AddFlags(LayerPartFlags::kActive);
    m_map.AddLayerPart(fighter);
    auto play = Aimed<CPlayAnimationAction>("Fighter");
    play->m_Animation = "Attack";
    play->m_bRandomFromSet = 1;
    // With no AI to interrupt, a repeated Execute is not refused the way the second call on the
    // gate is, so the loop can draw again at once.
    play->m_pAIToInterrupt = nullptr;

    std::set<std::string> shown;
    // If draws are even and independent, one given member stays unseen in 60 draws with a chance
    // of (2/3)^60, about 3 in 100 billion.
    for (int draw = 0; draw < 60; ++draw) {
        ASSERT_TRUE(play->Execute(&m_map, nullptr, nullptr, nullptr));
        fighter->UpdateAIs(0.01f);
        shown.insert(fighter->GetCurrentSequenceName());
    }
    EXPECT_EQ(shown, (std::set<std::string>{"attack", "ATTACK2", "Attack12"})) << "never AttackFast, never Idle";
}
