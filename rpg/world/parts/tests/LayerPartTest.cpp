#include "rpg/ai/base/ClientRenderAI.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/tests/WorldTestParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace LayerPartFlags;

namespace {

// Records the parts and arguments it is drawn with.
class CTestRenderAI : public CClientRenderAI {
    DECLARE_CLASS_INFO(CTestRenderAI)

public:
    ~CTestRenderAI() override { DestroyOwnFields(); }
    void Render(const SClientRenderContext& context) override { m_calls.push_back(context); }

    std::vector<SClientRenderContext> m_calls;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CTestRenderAI, CClientRenderAI, 1.0f)
void CTestRenderAI::RegisterProperties(CClassInfo&) {}

namespace {

std::unique_ptr<CTestBoxPart> MakeBox(float x, float y)
{
    auto part = std::make_unique<CTestBoxPart>();
    part->ResetToDefaults();
    part->SetPosition(x, y);
    return part;
}

CTestAI* MakeAI(std::vector<std::string>& log, const char* label)
{
    auto* ai = new CTestAI;
    ai->m_pLog = &log;
    ai->m_label = label;
    return ai;
}

}  // namespace

TEST(LayerPartFlags, ConstructionResetAndHeightSetters)
{
    CTestBoxPart part;
    EXPECT_EQ(part.GetFlags(), 0x00A60000u);
    part.AddFlags(0x0003 | kHalfHeight);  // category bits and an unnamed state survive the reset
    part.ResetToDefaults();
    EXPECT_EQ(part.GetFlags(), 0x00A60000u | kFullHeight | 0x0003);

    struct SCase { const char* name; const char* value; std::uint32_t before; std::uint32_t after; };
    const SCase cases[] = {
        {"Half Height", "1", kFullHeight, kHalfHeight},
        {"Full Height", "1", kHalfHeight, kFullHeight},
        {"Half Height", "0", kHalfHeight | kFullHeight, kFullHeight},
        {"Full Height", "0", kHalfHeight | kFullHeight, kHalfHeight},
        {"Collideable", "0", kCollideable, 0},
    };
    for (const SCase& c : cases) {
        part.SetFlags(c.before);
        part.SetPropertyFromText(c.name, c.value, nullptr);
        EXPECT_EQ(part.GetFlags(), c.after) << c.name << "=" << c.value;
    }
}

TEST(LayerPartAIs, AttachBeginReplaceAndDeleteDuringUpdates)
{
    std::vector<std::string> log;
    auto parent = MakeBox(0, 0);
    parent->RemoveFlags(kActive);
    auto* child = MakeBox(0, 0).release();
    parent->AddChild(child);
    // Own Active bit set, parent inactive: the AI begins at once.
    child->AddAI(MakeAI(log, "a"));
    EXPECT_EQ(log, (std::vector<std::string>{"a:Attached", "a:Begin"}));

    // Past the end is refused; a replaced AI goes to the end, marked for deletion.
    EXPECT_FALSE(child->ReplaceAIAt(1, nullptr));
    CTestAI* b = MakeAI(log, "b");
    CAIBase* a = child->GetAI(0);
    EXPECT_TRUE(child->ReplaceAIAt(0, b));
    ASSERT_EQ(child->GetAICount(), 2u);
    EXPECT_EQ(child->GetAI(1), a);
    EXPECT_TRUE(a->IsMarkedForDeletion());

    // An AI that adds AIs while it updates does not break the walk; a marked AI is told and
    // deleted in the same call.
    log.clear();
    b->m_onUpdate = [&](CLayerPart& part, CTestAI& self) {
        self.m_onUpdate = nullptr;
        for (int i = 0; i < 8; ++i) part.AddAI(MakeAI(log, "n"));
    };
    child->UpdateAIs(0.1f);
    EXPECT_EQ(child->GetAICount(), 9u);
    EXPECT_EQ(child->GetAI(0), b);
    EXPECT_NE(std::find(log.begin(), log.end(), "a:Message:AI Being Deactivated"), log.end());

    // A child marked for deletion goes at the end of its parent's update; only an active parent
    // updates its children.
    child->FlagForDeletion();
    parent->UpdateAIs(0.1f);
    EXPECT_EQ(parent->GetNumChildren(), 1u);
    parent->AddFlags(kActive);
    parent->UpdateAIs(0.1f);
    EXPECT_EQ(parent->GetNumChildren(), 0u);
}

TEST(LayerPartAIs, PendingChainAttachesInOrderAndFindAIAsks)
{
    std::vector<std::string> log;
    auto part = MakeBox(0, 0);
    CTestAI* first = MakeAI(log, "first");
    CTestAI* second = MakeAI(log, "second");
    *static_cast<CObject**>(second->GetOrCreateDynamicValue(CAIBase::SubAIProperty())) = nullptr;
    *static_cast<CObject**>(first->GetOrCreateDynamicValue(CAIBase::SubAIProperty())) = second;
    const CProperty* pending = part->GetDynamicPropertyList().Find("AI");
    ASSERT_NE(pending, nullptr);
    *static_cast<CObject**>(part->GetOrCreateDynamicValue(*pending)) = first;
    part->AttachPendingAIs();
    ASSERT_EQ(part->GetAICount(), 2u);
    EXPECT_EQ(part->GetAI(0), first);
    EXPECT_EQ(part->GetAI(1), second);
    EXPECT_FALSE(part->HasDynamicValue(*pending));
    EXPECT_FALSE(first->HasDynamicValue(CAIBase::SubAIProperty()));

    EXPECT_EQ(part->FindAI(CTestAI::GetStaticClassInfo(), false), first);
    first->MarkForDeletion();
    EXPECT_EQ(part->FindAI(CTestAI::GetStaticClassInfo(), true), second);
    EXPECT_EQ(part->GetAI(7), nullptr);
}

TEST(LayerPartMessages, EveryAIIsAskedAndCollisionChecksStayWithThePart)
{
    std::vector<std::string> log;
    auto part = MakeBox(0, 0);
    CTestAI* yes = MakeAI(log, "yes");
    yes->m_bAnswer = true;
    part->AddAI(yes);
    part->AddAI(MakeAI(log, "no"));
    auto* visible = MakeBox(0, 0).release();
    auto* hidden = MakeBox(0, 0).release();
    hidden->RemoveFlags(kVisible);
    visible->AddAI(MakeAI(log, "visible"));
    hidden->AddAI(MakeAI(log, "hidden"));
    part->AddChild(visible);
    part->AddChild(hidden);

    log.clear();
    CTargetChangedMessage message;
    EXPECT_TRUE(part->HandleMessage(&message));
    EXPECT_EQ(log, (std::vector<std::string>{"yes:Message:Target Changed", "no:Message:Target Changed",
                                             "visible:Message:Target Changed"}));

    log.clear();
    CLineCollisionQuery query;
    CCheckIfShouldCalculateCollision_Message check(nullptr, &query);
    part->HandleMessage(&check);
    EXPECT_EQ(log.size(), 2u);  // not passed to children
    EXPECT_TRUE(check.ShouldCalculate());

    // A named part answers a path test with do-not-calculate before its AIs hear of it.
    query.SetPathTest();
    part->SetName("Door");
    log.clear();
    CCheckIfShouldCalculateCollision_Message pathCheck(nullptr, &query);
    EXPECT_TRUE(part->HandleMessage(&pathCheck));
    EXPECT_FALSE(pathCheck.ShouldCalculate());
    EXPECT_TRUE(log.empty());
}

TEST(LayerPartTargets, SubscriptionFollowsTheTarget)
{
    std::vector<std::string> log;
    auto follower = MakeBox(0, 0);
    follower->AddAI(MakeAI(log, "f"));
    auto target = MakeBox(5, 5);
    auto companion = MakeBox(6, 6);
    log.clear();

    follower->SetTarget(nullptr);
    EXPECT_TRUE(log.empty());
    follower->SetTarget(target.get());
    follower->SetTarget(target.get());
    EXPECT_EQ(log.size(), 1u);
    ASSERT_NE(target->GetPublisher(), nullptr);
    follower->SetTarget(companion.get());
    EXPECT_EQ(target->GetPublisher(), nullptr);  // the last subscription takes the publisher along
    follower->SetTarget(target.get());
    log.erase(log.begin() + 1, log.end());

    target->Publish("Dying");
    EXPECT_EQ(follower->GetTarget(), nullptr);
    EXPECT_EQ(log.size(), 2u);

    follower->SetTarget(companion.get());
    follower->AboutToLeaveMap(companion.get());
    EXPECT_EQ(follower->GetTarget(), companion.get());
    follower->SetTarget(target.get());
    follower->AboutToLeaveMap(companion.get());
    EXPECT_EQ(follower->GetTarget(), nullptr);

    // A target that dies while followed leaves no subscription behind.
    follower->SetTarget(target.get());
    target.reset();
    EXPECT_EQ(follower->GetTarget(), nullptr);
}

TEST(LayerPartSpace, AnglesDistancesAndNearestPart)
{
    CLayer map;
    ASSERT_TRUE(map.SetSize(1024, 768));
    auto* self = MakeBox(100, 100).release();
    map.AddLayerPart(self);

    EXPECT_FLOAT_EQ(self->GetAngleToPosition({100, 200}, nullptr, 1.0f), std::atan2(100.0f, 0.0f));
    const SFloatPoint zero{0, 0};
    EXPECT_NEAR(self->GetAngleToPosition({0, 100}, &zero, 1.0f), 3.14159f, 1e-3f);
    const SFloatPoint longLead{500, 0};
    const float led = self->GetAngleToPosition({120, 110}, &longLead, 1.0f);
    EXPECT_GE(led, 0.0f);
    EXPECT_LT(led, 6.2832f);
    const float relative = self->GetRelativeAngleToPosition({0, 100}, nullptr, 1.0f);
    EXPECT_LE(std::fabs(relative), 3.1416f);

    auto* near = MakeBox(110, 100).release();
    auto* far = MakeBox(140, 100).release();
    auto* behind = MakeBox(95, 100).release();
    near->SetName("Guard 1");
    far->AddFlags(0x0001);
    near->AddFlags(0x0001);
    behind->AddFlags(0x0001);
    map.AddLayerPart(near);
    map.AddLayerPart(far);
    map.AddLayerPart(behind);
    EXPECT_FLOAT_EQ(CLayerPart::DistanceSquared(*self, *far, 1.0f), 1600.0f);
    EXPECT_TRUE(CLayerPart::IsWithinDistance(*self, *far, 40.0f, 1.0f));

    EXPECT_EQ(self->FindNearestPart(0.0f, 0, 0, nullptr, 0x0001, 0.0f, nullptr), nullptr);
    EXPECT_EQ(self->FindNearestPart(50.0f, 0, 0, nullptr, 0x0001, 0.0f, nullptr), behind);
    // A cone facing +x leaves out the part behind; an exclusion list leaves out what it holds.
    EXPECT_EQ(self->FindNearestPart(50.0f, 0, 0, nullptr, 0x0001, 0.5f, nullptr), near);
    CObjectList exclusions;
    exclusions.Append(near);
    exclusions.Append(behind);
    EXPECT_EQ(self->FindNearestPart(50.0f, 0, 0, nullptr, 0x0001, 0.0f, &exclusions), far);
    // By name only, loosely compared; the part itself is never the answer.
    EXPECT_EQ(self->FindNearestPart(50.0f, 0, 0, "  guard   1 ", 0, 0.0f, nullptr), near);
    self->SetName("Me");
    EXPECT_EQ(self->FindNearestPart(50.0f, 0, 0, "me", 0, 0.0f, nullptr), nullptr);

    std::vector<std::string> log;
    near->AddAI(MakeAI(log, "near"));
    far->AddAI(MakeAI(log, "far"));
    log.clear();
    CTargetChangedMessage message;
    self->SendMessageInRadius(&message, 20.0f, 0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"near:Message:Target Changed"}));
    log.clear();
    EXPECT_FALSE(self->SendMessageInBox(&message, 50.0f, -1.0f, 0, 0, 0));
    EXPECT_EQ(log.size(), 2u);
}

TEST(LayerPartNetwork, CreationDataAndPackagesHaveOneHolder)
{
    auto parent = MakeBox(0, 0);
    auto* child = MakeBox(0, 0).release();
    parent->AddChild(child);
    parent->RemoveFlags(kStationary);
    const std::uint16_t id = child->GetSyncedDataId();

    CMessageBlock block;
    child->WriteCreationData(block);
    auto copy = MakeBox(0, 0);
    // The package is already the child's: a block naming it does not hand it to another part.
    EXPECT_FALSE(copy->ReadCreationData(block));
    EXPECT_EQ(copy->GetSyncedToClientDataPackage(), nullptr);
    EXPECT_EQ(copy->GetFlags(), 0x08820000u);  // not stationary: the outermost part is not

    // A package that nobody holds is taken.
    CSyncedToClientDataPackage* loose = new CSyncedToClientDataPackage(static_cast<std::uint16_t>(id + 1000));
    const auto nameLoose = [&](CMessageBlock& stationaryWithPackage) {
        stationaryWithPackage.WriteBool(true);
        stationaryWithPackage.WriteBool(true);
        stationaryWithPackage.WriteU16(loose->GetId());
    };
    CMessageBlock second;
    nameLoose(second);
    auto taker = MakeBox(0, 0);
    EXPECT_TRUE(taker->ReadCreationData(second));
    EXPECT_EQ(taker->GetSyncedToClientDataPackage(), loose);
    EXPECT_EQ(taker->GetFlags(), 0x08A20000u);

    // A kept package (a client's record) outlives its holder and passes to the part that names it
    // next, as each view's parts on a client replace the last view's.
    loose->SetKept(true);
    taker.reset();
    CMessageBlock third;
    nameLoose(third);
    auto next = MakeBox(0, 0);
    EXPECT_TRUE(next->ReadCreationData(third));
    EXPECT_EQ(next->GetSyncedToClientDataPackage(), loose);
    next.reset();
    delete loose;
}

TEST(LayerPartDrawing, PreparationCallsTheRenderAIsOfItsSyncedData)
{
    auto parent = MakeBox(0, 0);
    auto* child = MakeBox(0, 0).release();
    parent->AddChild(child);
    EXPECT_EQ(parent->GetSyncedDataArray(), nullptr);

    CTestRenderAI parentDrawer, childDrawer;
    CTestAI notADrawer;
    parent->GetSyncedDataId();
    child->GetSyncedDataId();
    parent->GetSyncedToClientDataPackage()->GetDataArray() = {&notADrawer, nullptr, &parentDrawer};
    child->GetSyncedToClientDataPackage()->GetDataArray() = {&childDrawer};

    int argument = 0;
    parent->PrepareToDraw(&argument);
    ASSERT_EQ(parentDrawer.m_calls.size(), 1u);
    EXPECT_EQ(parentDrawer.m_calls[0].part, parent.get());
    EXPECT_EQ(parentDrawer.m_calls[0].argument, &argument);
    ASSERT_EQ(childDrawer.m_calls.size(), 1u);
    EXPECT_EQ(childDrawer.m_calls[0].part, child);
}
