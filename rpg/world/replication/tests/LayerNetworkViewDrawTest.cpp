// A client map drawing the server's view: the same picture as the server's own draw.

#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/session/multiplayer/GameNetwork.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/render/tests/DrawingTestModels.h"
#include "rpg/world/replication/EntityBlockFields.h"
#include "rpg/world/replication/LayerNetworkView.h"

#include <gtest/gtest.h>

#include <vector>

using namespace LayerPartFlags;

namespace {

// A 320 x 256 screen over a 1024 x 1024 map, its view at (64, 32).
class NetworkViewDrawing : public DrawingModels {
protected:
    // Each model has a colour of its own, so a single pixel tells which one was drawn there.
    static constexpr std::uint16_t kCrate = 0x8410, kWalker = 0xF800, kMat = 0x07E0;
    // 384 - 64 = 320 wide and 288 - 32 = 256 high, the size of the screen.
    static constexpr RECT          kView{64, 32, 384, 288};

    void SetUp() override
    {
        DrawingModels::SetUp();
        AddModel("Crate", {{.name = "Crate", .width = 20, .height = 20, .colour = kCrate}});
        AddModel("Mat", {{.name = "Mat", .width = 40, .height = 10, .colour = kMat, .flags = SequenceRenderOnGround}});
        AddModel("Walker", {{.name = "Walk", .width = 8, .height = 8, .colour = kWalker}});
        CBlockReader* registry[1 + kEntityBlockReaderCount] = {&CLayerBlockReader::Get()};
        std::copy_n(GetEntityBlockReaders(), kEntityBlockReaderCount, registry + 1);
        for (CMessageBlock* block : {&m_ToClient, &m_FromServer})
            block->BuildReaderList(2, registry, 1 + kEntityBlockReaderCount);
    }
    void TearDown() override
    {
        // The view's parts are program-wide and outlive the test's maps; they are deleted while
        // the models they draw are still set up.
        DeleteViewParts();
        SetGameNetworkState(false, true);
        SetNetworkViewOrigin({0, 0});
        DrawingModels::TearDown();
    }

    // A map of the test's size drawing into the screen, its view at the test's view.
    static CLayer* MakeMap(CFrame& screen)
    {
        // The map draws into the caller's frame, so the frame must outlive the map.
        screen.Create(320, 256, 16);
        auto* map = new CLayer(&screen);
        map->SetSize(1024, 1024);
        map->SetViewPosition(static_cast<float>(kView.left), static_cast<float>(kView.top));
        OpenNeutralGround(*map);
        return map;
    }
    template <typename Entity>
    Entity* Place(CLayer& map, const char* model, float x, float y, std::uint32_t added = 0,
                  std::uint32_t removed = 0)
    {
        // The map takes the entity over, and the pointer returned is only borrowed. A flag both
        // added and removed ends up removed.
        Entity* entity = Make<Entity>(model, x, y).release();
        entity->SetFlags((entity->GetFlags() | added) & ~removed);
        map.AddLayerPart(entity);
        return entity;
    }
    // One server frame of the view for player 1, read by the client.
    void SendView(CLayer& server)
    {
        // One process plays both sides, so the network state is switched to server for writing and
        // to client for reading. It stays client afterwards.
        SetGameNetworkState(true, true);
        ASSERT_TRUE(server.WriteClientView(m_ToClient, 1, kView));
        SetGameNetworkState(true, false);
        m_FromServer.Reset();
        m_FromServer.AppendBytes(m_ToClient.GetData(), m_ToClient.GetSize());
        // Emptied once copied, or the next frame would carry this view again.
        m_ToClient.Reset();
        while (m_FromServer.HasMoreData()) m_FromServer.ReadBlock();
    }

    CMessageBlock m_ToClient, m_FromServer;
};

std::vector<std::uint16_t> Pixels(const CFrame& frame)
{
    // Reads the rows as one run of width * height pixels, 320 * 256 = 81920 here. The cast is
    // needed because GetPixels is not const.
    const auto* pixels = reinterpret_cast<const std::uint16_t*>(const_cast<CFrame&>(frame).GetPixels());
    return std::vector<std::uint16_t>(pixels, pixels + frame.GetWidth() * frame.GetHeight());
}

}  // namespace

TEST_F(NetworkViewDrawing, AClientDrawsTheServersViewAsTheServerDrawsItself)
{
    // Declared before the maps that draw into them, so they are destroyed after them.
    CFrame serverScreen, clientScreen;
    std::unique_ptr<CLayer> server(MakeMap(serverScreen));
    Place<CEntityBase>(*server, "Crate", 160.0f, 120.0f);
    Place<CEntityAnimated>(*server, "Walker", 250.0f, 150.0f, 0, kStationary);
    Place<CEntityBase>(*server, "Mat", 200.0f, 250.0f);
    Place<CEntityBase>(*server, "Crate", 320.0f, 200.0f)->SetRenderingHeight(12);  // sent complete
    // Client-side data is not sent; the client places its own copy below.
    Place<CEntityBase>(*server, "Crate", 120.0f, 220.0f, kClientSideData);
    for (int frame = 0; frame < 2; ++frame) server->Draw();
    const std::vector<std::uint16_t> local = Pixels(serverScreen);
    // Map positions become screen ones by subtracting the view: 160 - 64 = 96 and 110 - 32 = 78.
    // These checks keep two blank pictures from passing as equal.
    ASSERT_EQ(serverScreen.GetPixel(160 - kView.left, 110 - kView.top), kCrate);
    ASSERT_EQ(serverScreen.GetPixel(250 - kView.left, 146 - kView.top), kWalker);
    ASSERT_EQ(serverScreen.GetPixel(120 - kView.left, 210 - kView.top), kCrate);
    // 172 lies 28 above the crate's y of 200, out of reach for a picture 20 high unless the
    // rendering height lifted it.
    ASSERT_EQ(serverScreen.GetPixel(320 - kView.left, 172 - kView.top), kCrate);

    CTestLayerHolder session(800, 600);
    CLayer* client = MakeMap(clientScreen);
    session.SetPlayerLayer(client, 0);
    Place<CEntityBase>(*client, "Crate", 120.0f, 220.0f, kClientSideData);  // from its own map file
    // The client map is never told to draw: its picture comes from reading the views.
    for (int frame = 0; frame < 2; ++frame) SendView(*server);
    // Five parts less the client-side crate. After two views it is still 4, so a view replaces the
    // parts of the one before.
    EXPECT_EQ(GetViewPartCount(), 4u);
    // Compared as a plain truth value, so that a failure doesn't print the pixel lists.
    EXPECT_TRUE(Pixels(clientScreen) == local) << "the client's picture differs from the server's";
}
