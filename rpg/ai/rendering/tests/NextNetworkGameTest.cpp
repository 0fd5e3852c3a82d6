// A host that plays a second network game in the same run: the parts of the first game's last
// view read the records that the first game received (here a floating line's), so they must go
// when those records do, whether the first game was ended or the next one simply started.
#include "rpg/ai/rendering/text/AIFloatingText.h"
#include "rpg/ai/rendering/text/AIFloatingTextClient.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/replication/LayerNetworkView.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

namespace {

constexpr char kHost[] = "127.0.0.2";

bool HasFloatingTextRecord()
{
    for (const auto& package : CSyncedToClientDataPackage::GetClientPackageMap())
        for (CObject* item : package->GetDataArray())
            if (item && item->IsKindOf(CAIFloatingTextClient::GetStaticClassInfo())) return true;
    return false;
}

class NextNetworkGameTest : public EntityModels {};

TEST_F(NextNetworkGameTest, StartsWithoutTheLastViewOfTheGameBefore)
{
    AddModel("Figure", {{"Stand", 1, 1}});
    BuildMathTables();
    for (const bool endFirst : {true, false}) {
        SCOPED_TRACE(endFirst ? "the first game ended" : "the first game's session closed");
        {
            CTestGame first;
            ASSERT_TRUE(HostNewGameOnHall(first, kHost));
            CLayer* map = first.GetCurrentActiveLayer();
            ASSERT_NE(map, nullptr);
            auto* leader = static_cast<CEntityBase*>(MakeCharacter(0));
            leader->SetModel(FindModel("Figure"));
            leader->SetPosition(256.0f, 256.0f);
            first.GetPlayerCharacters().Add(leader);
            first.AddPartToLayer(leader, map);
            CAIFloatingText::AddLine(leader, "Hello");
            ASSERT_TRUE(RunFrames(first, [] { return HasFloatingTextRecord() && GetViewPartCount() > 0; }));
            if (endFirst) {
                first.EndGame();
                EXPECT_EQ(GetViewPartCount(), 0u) << "the view's parts go with the records they read";
            }
            first.GetNetSession()->Close();
        }
        CTestGame next;
        ASSERT_TRUE(HostNewGameOnHall(next, kHost));
        EXPECT_EQ(GetViewPartCount(), 0u) << "nothing of the last game's view is left";
        // The next game's first views replace the parts there are.
        for (int frame = 0; frame < 3; ++frame) {
            next.Update(kTestFrameSeconds);
            next.Draw();
        }
        next.GetNetSession()->Close();
    }
}

}  // namespace
