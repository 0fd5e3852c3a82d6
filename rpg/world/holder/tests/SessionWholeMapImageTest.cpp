// A whole map drawn into one image: what the filters hide and show, the grid, and the map, its
// parts and the live view as they were afterwards.

#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/render/tests/DrawingTestModels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace LayerPartFlags;

// Raw 16-bit pixel values, compared directly with what GetPixel returns; they differ, so a pixel
// tells which model covers it.
constexpr std::uint16_t kCrate = 0x8410, kWalker = 0xF800;

bool NamedHidden(CLayerPart* part) { return std::strcmp(part->GetName(), "hidden") == 0; }
bool NamedShown(CLayerPart* part) { return std::strcmp(part->GetName(), "shown") == 0; }

class WholeMapImage : public DrawingModels {
protected:
    void SetUp() override
    {
        DrawingModels::SetUp();
        AddModel("Crate", {{.name = "Crate", .width = 20, .height = 20, .colour = kCrate}});
        AddModel("Walker", {{.name = "Walk", .width = 8, .height = 8, .colour = kWalker}});
    }
    // The map goes before the session, and both before the base fixture takes down the models that
    // the map's parts were made from.
    void TearDown() override
    {
        m_map.reset();
        m_session.reset();
        DrawingModels::TearDown();
    }
    // The session (reading its settings now) and a 512 x 512 map shown on a 320 x 256 screen.
    void Start()
    {
        // Tests call this themselves rather than SetUp, so that a setting written beforehand is in
        // place when the session is constructed.
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        m_screen.Create(320, 256, 16);
        m_map = std::make_unique<CLayer>(&m_screen);
        ASSERT_TRUE(m_map->SetSize(512, 512));
        // The screen then shows map x 96 to 416 and y 64 to 320, so a map point is found on the
        // screen by subtracting 96 and 64.
        m_map->SetViewPosition(96.0f, 64.0f);
        OpenNeutralGround(*m_map);
    }
    template <typename Entity>
    Entity* Place(const char* model, const char* name, float x, float y)
    {
        // The entity leaves its unique_ptr here and is handed to the map; the returned pointer is
        // only for the test to look through.
        Entity* entity = Make<Entity>(model, x, y).release();
        entity->SetName(name);
        m_map->AddLayerPart(entity);
        return entity;
    }

    std::unique_ptr<CLayerHolder> m_session;
    CFrame                        m_screen;
    // Declared after m_screen, whose address it keeps, so that it is destroyed first.
    std::unique_ptr<CLayer>       m_map;
};

}  // namespace

TEST_F(WholeMapImage, TheFiltersDecideWhatIsDrawnAndEverythingIsAsBeforeAfterwards)
{
    Start();
    CEntityBase* crate = Place<CEntityBase>("Crate", "crate", 60.0f, 60.0f);
    CEntityAnimated* walker = Place<CEntityAnimated>("Walker", "walker", 400.0f, 300.0f);
    walker->RemoveFlags(kStationary);
    walker->AddFlags(kMarker);
    CEntityBase* hidden = Place<CEntityBase>("Crate", "hidden", 200.0f, 400.0f);
    CEntityBase* shown = Place<CEntityBase>("Crate", "shown", 300.0f, 100.0f);
    shown->RemoveFlags(kVisible);
    m_map->Draw();
    // Flags are recorded after the first Draw, so the later comparison covers only what making the
    // image did to them.
    const CLayerPart* parts[] = {crate, walker, hidden, shown};
    std::uint32_t flags[4];
    for (int i = 0; i < 4; ++i) flags[i] = parts[i]->GetFlags();
    // A static switch that outlives this map, hence turned off again once it has been checked.
    CLayer::SetShowAIs(true);

    CFrame image;
    m_session->RenderLayerToFrame(m_map.get(), image, &NamedHidden, &NamedShown);
    ASSERT_EQ(image.GetWidth(), 512u);
    ASSERT_EQ(image.GetHeight(), 512u);
    EXPECT_EQ(image.GetBitsPerPixel(), 16u);
    // Samples lie above each part's position, inside its picture: the 8-pixel walker at y 300 is
    // read at 296. The crate at (60, 60) lies outside the live view, so finding it shows that the
    // image isn't limited to that view.
    EXPECT_EQ(image.GetPixel(60, 50), kCrate);
    EXPECT_EQ(image.GetPixel(400, 296), kWalker) << "a moving part is drawn too";
    EXPECT_NE(image.GetPixel(200, 396), kCrate) << "hidden";
    EXPECT_EQ(image.GetPixel(300, 96), kCrate) << "shown";

    for (int i = 0; i < 4; ++i) EXPECT_EQ(parts[i]->GetFlags(), flags[i]) << parts[i]->GetName();
    EXPECT_TRUE(CLayer::IsShowAIsEnabled());
    CLayer::SetShowAIs(false);
    EXPECT_EQ(m_map->GetTargetFrame(), &m_screen);
    EXPECT_EQ(m_map->GetSaveData().m_ViewPosition, (SFloatPair{96.0f, 64.0f}));

    // The live view: the walker was still only for the image, so it leaves no trace when it moves.
    m_map->Draw();
    // Map point (400, 296) is screen pixel (304, 232).
    EXPECT_EQ(m_screen.GetPixel(400 - 96, 296 - 64), kWalker);
    walker->SetPosition(150.0f, 150.0f);
    m_map->Draw();
    m_map->Draw();
    EXPECT_NE(m_screen.GetPixel(400 - 96, 296 - 64), kWalker);
    EXPECT_EQ(m_screen.GetPixel(150 - 96, 146 - 64), kWalker);
}

TEST_F(WholeMapImage, TheGridIsDrawnOverTheMapWhenTheSettingIsOn)
{
    for (const int grid : {0, 1}) {
        SCOPED_TRACE(grid);
        IniWriteInt(ConfigFileName, ConfigSection, "Show Grid", grid);
        Start();
        CFrame image;
        m_session->RenderLayerToFrame(m_map.get(), image, nullptr, nullptr);
        // A grid line runs along y 256 and none along 250; without the grid both pixels show the
        // same ground.
        const bool lined = image.GetPixel(100, 256) != image.GetPixel(100, 250);
        EXPECT_EQ(lined, grid != 0);
        EXPECT_EQ(image.GetPixel(256, 100) != image.GetPixel(250, 100), grid != 0);
        // Otherwise the next Start would replace the session while the old map still existed.
        m_map.reset();
        m_session.reset();
    }
}
