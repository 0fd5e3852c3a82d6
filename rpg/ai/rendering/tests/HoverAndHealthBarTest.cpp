// Hover highlights and health bars: the bar's colours and length on a 16-bit frame, when it is
// hidden, how the highlight level rises and falls, and a hovered character's screenshot.
#include "rpg/ai/rendering/ClientRenderHoverEffectAndHealthBar.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/LayerSaveData.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/tests/EntityTestModels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Renders the hover effect into a small frame and judges it by the pixels and the highlight level
// it leaves. A draw also moves the highlight, so those tests count Render calls, not seconds; the
// pulse alone takes a time, which is passed in. Whether the bar appears depends on the effect's
// own fields and on the HUD's stat bar, which both fixtures create and the effect does not own.
// The second fixture puts the same effect into a character's synced data package, draws it through
// a game session and compares a whole screenshot byte for byte.
class HoverAndHealthBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_statBar = std::make_unique<CQurnStatBar>(nullptr);
        m_statBar->SetQuickStatusShown(true);
        m_frame.Create(100, 40, 16);
        m_part.ResetToDefaults();
        // The part stands at the middle of the frame, so the 50-pixel bar covers columns 25 to 74,
        // with its border at 24 and 75.
        m_part.SetPosition(50.0f, 20.0f);
        m_bar.ResetToDefaults();
        m_bar.m_bMayShowHealthBar = 1;
    }
    void TearDown() override { m_statBar.reset(); }

    // The bar's drawn length along its middle row: columns from x0 = 25 that are neither the
    // background nor the frame (whose right side is column 75).
    std::int32_t DrawnLength()
    {
        const CColor black(0, 0, 0, 255);
        // Wipes the previous bar, so that old pixels are not measured when the next one is shorter
        // or hidden.
        m_frame.Fill(&black);
        m_bar.Render({&m_part, &m_frame});
        std::int32_t length = 0;
        // Sampled after the draw, so the border's colour need not be known here. With the bar
        // hidden it is 0 like the background, and the length comes out as 0.
        const std::uint32_t border = m_frame.GetPixel(75, 19);
        // At 100 percent this counts columns 25 to 74 and stops on the border at 75, giving 50.
        // The limit of 60 ends the walk by column 85, inside the 100-pixel frame.
        for (std::uint32_t pixel = m_frame.GetPixel(25, 19); pixel != 0 && pixel != border && length < 60;
             pixel = m_frame.GetPixel(25 + length, 19))
            ++length;
        return length;
    }

    CFrame                               m_frame;
    CTestAnimatedEntity                  m_part;
    CClientRenderHoverEffectAndHealthBar m_bar;
    std::unique_ptr<CQurnStatBar>        m_statBar;  // the HUD's, which shows the quick status
};

TEST_F(HoverAndHealthBarTest, FillColourFollowsRedYellowGreen)
{
    // 0.375 is halfway between the red end and yellow at 0.75 and checks the blend: green is (2 +
    // 253) / 2 = 127.5 and blue (25 + 0) / 2 = 12.5, both cut to whole numbers.
    const struct {
        float        h;
        std::uint8_t r, g, b;
    } cases[] = {{0.0f, 225, 2, 25}, {0.375f, 235, 127, 12}, {0.75f, 245, 253, 0}, {1.0f, 18, 189, 0}};
    for (const auto& c : cases) {
        const CColor color = CClientRenderHoverEffectAndHealthBar::GetHealthBarColor(c.h);
        EXPECT_EQ(color.GetRed(), c.r) << c.h;
        EXPECT_EQ(color.GetGreen(), c.g) << c.h;
        EXPECT_EQ(color.GetBlue(), c.b) << c.h;
    }
}

TEST_F(HoverAndHealthBarTest, BarLengthIsTheRoundedPercentOfFiftyPixels)
{
    // Halves round up: 75 percent of 50 is 37.5 and gives 38, and 1 percent is 0.5 and still shows
    // one column.
    const struct {
        std::int32_t percent, length;
    } cases[] = {{100, 50}, {75, 38}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        m_bar.m_nHealthPercent = c.percent;
        EXPECT_EQ(DrawnLength(), c.length) << c.percent;
    }
    // Reads what the last case left in the frame, so 0 percent has to stay last in the table.
    EXPECT_NE(m_frame.GetPixel(24, 19), 0u) << "the frame is drawn at 0 percent";
}

TEST_F(HoverAndHealthBarTest, BarIsHiddenForSelfNoBarUnattackedOrWithoutQuickStatus)
{
    m_bar.m_nHealthPercent = 100;
    const struct {
        const char* why;
        void (*change)(CClientRenderHoverEffectAndHealthBar&);
    } cases[] = {
        {"own character", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_bIsSelf = 1; }},
        {"no bar", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_nHealthPercent = -1; }},
        {"never attacked", [](CClientRenderHoverEffectAndHealthBar& b) { b.m_bMayShowHealthBar = 0; }},
        {"quick status off", [](CClientRenderHoverEffectAndHealthBar&) {
             // This switch belongs to the HUD and not to the effect passed in, so it is reached
             // through the stat bar's instance.
             CQurnStatBar::GetInstance()->SetQuickStatusShown(false);
         }},
    };
    for (const auto& c : cases) {
        // Starts each case from fresh defaults, so that a switch thrown by one case does not hide
        // the bar in the next.
        SetUp();
        m_bar.m_nHealthPercent = 100;
        c.change(m_bar);
        EXPECT_EQ(DrawnLength(), 0) << c.why;
        // The border must be gone too: a bar at 0 percent also has length 0 but keeps its border.
        EXPECT_EQ(m_frame.GetPixel(24, 19), 0u) << c.why;
    }
}

TEST_F(HoverAndHealthBarTest, HighlightPeaksOnTheEleventhDrawAndFadesAfter)
{
    // A percent of -1 turns the bar off, so the highlight is tested by itself.
    m_bar.m_nHealthPercent = -1;
    m_bar.m_bDrawHighlight = 1;
    for (int draw = 1; draw <= 10; ++draw) m_bar.Render({&m_part, &m_frame});
    // Still below the peak after ten draws; with the next check this fixes the rise at exactly
    // eleven.
    EXPECT_LT(m_bar.GetHighlightLevel(), CClientRenderHoverEffectAndHealthBar::kMaxHighlight);
    m_bar.Render({&m_part, &m_frame});
    EXPECT_FLOAT_EQ(m_bar.GetHighlightLevel(), CClientRenderHoverEffectAndHealthBar::kMaxHighlight);
    m_bar.m_bDrawHighlight = 0;
    m_bar.Render({&m_part, &m_frame});
    EXPECT_FLOAT_EQ(m_bar.GetHighlightLevel(), 0.75f);
    for (int draw = 0; draw < 10; ++draw) m_bar.Render({&m_part, &m_frame});
    // Compared exactly: the fall has to end on zero, with no small remainder and nothing below it.
    EXPECT_EQ(m_bar.GetHighlightLevel(), 0.0f);
}

TEST_F(HoverAndHealthBarTest, PulseRisesToFortyFiveAndBackOncePerSecond)
{
    // The intensity climbs by 90 per second up to 45, so 0.25 s gives 22.5, cut to 22. At 0.75 s
    // it is 23 and not 22, which fits 67.5 cut to 67 and taken from 90. The value at 1.5 s repeats
    // the one at 0.5 s.
    const struct {
        double       seconds;
        std::int32_t intensity;
    } cases[] = {{0.0, 0}, {0.25, 22}, {0.5, 45}, {0.75, 23}, {1.0, 0}, {1.5, 45}};
    for (const auto& c : cases)
        EXPECT_EQ(CClientRenderHoverEffectAndHealthBar::GetPulseIntensity(c.seconds), c.intensity) << c.seconds;
}

}  // namespace

// A hovered character on a map of a game session, drawn through the session's frames: the
// character glows at the pulse's peak with a three-quarter bar over it; the session's F10
// screenshot must match the kept one (UPDATE_AI_RENDER_REFERENCE writes it instead).
class HoveredCharacterTest : public EntityModels {
protected:
    void SetUp() override
    {
        EntityModels::SetUp();
        m_statBar = std::make_unique<CQurnStatBar>(nullptr);
        m_statBar->SetQuickStatusShown(true);
    }
    void TearDown() override
    {
        m_statBar.reset();
        EntityModels::TearDown();
    }
    std::unique_ptr<CQurnStatBar> m_statBar;  // the HUD's, which shows the quick status

    // A model of one 24 x 40 figure: a grey body with darker bands, transparent corners.
    void AddFigureModel()
    {
        // Nothing here deletes the frame or the sequence: the frame is handed to the sequence and
        // the sequence to the model.
        auto* frame = new CFrame;
        frame->Create(24, 40, 16);
        for (std::int32_t y = 0; y < 40; ++y)
            for (std::int32_t x = 0; x < 24; ++x) {
                // Rows 0 to 7 and 35 to 39 lose six columns on each side.
                const bool corner = (y < 8 || y > 34) && (x < 6 || x > 17);
                const std::uint8_t shade = y % 8 < 2 ? 90 : 150;
                // Black stands for the transparent pixels. Blue is 40 above the shade, at most
                // 190, so the cast loses nothing.
                const CColor colour(corner ? 0 : shade, corner ? 0 : shade, corner ? 0 : static_cast<std::uint8_t>(shade + 40), 255);
                frame->SetPixel(x, y, &colour);
            }
        auto* sequence = new CRotationSequence;
        sequence->ResetToDefaults();
        sequence->AppendFrame(frame);
        sequence->SetRotationCount(1);
        CModel model;
        model.ResetToDefaults();
        model.AddSequence("Stand", sequence);
        InstallModel("Figure", model, {});
    }
};

TEST_F(HoveredCharacterTest, ScreenshotMatchesTheKeptOne)
{
    BuildMathTables();
    AddFigureModel();
    CTestGame game;
    CLayer* map = LoadEmptyHall(game);
    ASSERT_NE(map, nullptr);
    game.SetPlayerLayer(map, -1);
    game.SetInGame(true);
    // No fog pusher is added in this test, so the fog is switched off to keep it out of the
    // picture.
    map->GetSaveData().GetTerrain()->DisableFogOfWar();

    auto* character = new CEntityCharacter;
    character->ResetToDefaults();
    character->SetModel(FindModel("Figure"));
    character->SetPosition(200.0f, 150.0f);
    map->AddLayerPart(character);
    // What a client holds for the character under the pointer.
    CClientRenderHoverEffectAndHealthBar hover;
    hover.ResetToDefaults();
    hover.m_bDrawHighlight = 1;
    hover.m_nHealthPercent = 75;
    hover.m_bMayShowHealthBar = 1;
    character->GetSyncedDataId();
    character->GetSyncedToClientDataPackage()->GetDataArray().assign(1, &hover);

    // The time is set by hand and no Update is called, so the draws share one pulse intensity, 45,
    // and the picture can be repeated exactly.
    CLayerHolder::SetGameTime(0.5);  // the pulse's peak
    // Eleven draws bring the level to its peak, as the highlight test counts; fewer would put a
    // weaker glow in the picture.
    for (int frame = 0; frame < 11; ++frame) game.Draw();
    EXPECT_FLOAT_EQ(hover.GetHighlightLevel(), CClientRenderHoverEffectAndHealthBar::kMaxHighlight);
    ASSERT_TRUE(game.OnCharacterTyped(25));  // F10
    // The screenshot file is read only after this draw, the first one since the key.
    game.Draw();
    // The package points at a local object that is destroyed before the game, so the pointer is
    // taken out once the last draw is done.
    character->GetSyncedToClientDataPackage()->GetDataArray().clear();

    const std::string shot = Get(m_root / "Data/Screen Shot 00.TGA");
    ASSERT_FALSE(shot.empty());
    const std::string reference = std::string(AI_RENDER_TEST_DATA) + "/HoveredCharacter.tga";
    // With the variable set, the comparison below reads back what was just written, so such a run
    // does not test the picture.
    if (std::getenv("UPDATE_AI_RENDER_REFERENCE")) Put(reference, shot);
    // Compared as a bool, because EXPECT_EQ would print both binary files on a mismatch.
    EXPECT_TRUE(shot == Get(reference)) << "the screenshot differs from " << reference;
}
