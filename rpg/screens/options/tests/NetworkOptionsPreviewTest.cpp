// The network options' preview of the multiplayer model: a model tinted by a hue remap shows the
// chosen colours as the remap's hues and is drawn without the rest of its frames, and a click on
// the preview changes its sequence.
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/hue/HueRemapHolder.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/ModelPreview.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/screens/options/NetGameOptions.h"
#include "rpg/screens/options/NetworkOptionsWindow.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/views/BrowsableImageView.h"
#include "rpg/world/entities/EntityHueRemap.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Writes a small model to disk, compiles it and opens the network options window, whose preview
// then shows it. The preview is judged in three ways: by the hues in its entity's remap, by the
// pixels it draws and by the name of its current sequence. AuthorModel has to run before the
// window is made, so that there is a model to preview. The model list and the network options are
// shared by the whole process, so TearDown puts both back.
class NetworkOptionsPreviewTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        SetConfigFileName(".\\Config.INI");
        // The two hues differ from each other and from those the sliders set later, so swapped or
        // stale colours show up.
        Put("Config.INI", "[Net Game]\r\nPlayer Color 1=20\r\nPlayer Color 2=300\r\n");
    }
    void TearDown() override
    {
        // Turns the list away from the model files before the base class ends the test.
        GetModelList().SetFolder("Models", "", 0);
        GetNetGameOptions() = CNetGameOptions();  // later tests load over the defaults
        ToolkitTest::TearDown();
    }

    // The multiplayer model with a walk and a run, each frame an 8 x 8 picture of a red 2 x 2
    // square (the colour a remap at its defaults takes); tinted when `remap` is set.
    static constexpr std::uint32_t kSide = 8;
    static void AuthorModel(bool remap)
    {
        // The ASSERT macros below return from the function they stand in, which is why this helper
        // has to return void.
        auto* entity = new CEntityAnimated;
        entity->ResetToDefaults();
        // Without this the entity has no remap at all, which is the untinted case.
        if (remap) SetEntityHueRemap(*entity, new CHueRemapHolder);
        CModel model;
        model.ResetToDefaults();
        model.SetDefaultEntity(entity);
        // The folder name starts with a dash that the name given to CompileModel lacks; a rename
        // has to change both.
        ASSERT_TRUE(SaveObjectToFile(model, "Models/-Caldwick Multiplayer/Properties.txt", kOpenMakeFolders));
        for (const char* name : {"Walk", "Run"}) {
            CRotationSequence sequence;
            sequence.ResetToDefaults();
            for (int i = 0; i < 2; ++i) {
                // The placeholders give the saved sequence its two frames; the pictures themselves
                // are 100.tga and 101.tga, written below.
                auto* placeholder = new CFrame;
                placeholder->Create(1, 1, 16);
                sequence.AppendFrame(placeholder);
            }
            const std::string folder = std::string("Models/-Caldwick Multiplayer/") + name + "/";
            ASSERT_TRUE(SaveObjectToFile(sequence, (folder + "Properties.txt").c_str(), kOpenMakeFolders));
            for (int i = 0; i < 2; ++i) {
                CFrame frame;
                frame.Create(kSide, kSide, 32);
                const CColor red(255, 0, 0, 255);
                // Pixels 3 and 4 in both directions, so 2 x 2 = 4 in the middle of the picture.
                // The drawing test counts on exactly these four.
                for (std::int32_t y = 3; y < 5; ++y)
                    for (std::int32_t x = 3; x < 5; ++x) frame.SetPixel(x, y, &red);
                ASSERT_TRUE(TgaWriteImage(&frame, (folder + std::to_string(100 + i) + ".tga").c_str(), kOpenMakeFolders));
            }
        }
        GetModelList().SetFolder("Models", "Models", 0);
        ASSERT_TRUE(CompileModel("Models", "Caldwick Multiplayer", 16));
    }

    static CEntityAnimated* PreviewEntity(const CNetworkOptionsWindow& window)
    {
        // Null if the view shows something other than a model preview, or if its entity is of
        // another type, so callers assert the result before using it.
        auto* preview = dynamic_cast<CModelPreview*>(window.GetPreview()->GetImage());
        return preview ? dynamic_cast<CEntityAnimated*>(preview->GetEntity()) : nullptr;
    }
    static const HueRemapSettings* Remap(const CEntityAnimated& entity)
    {
        auto* holder = dynamic_cast<CHueRemapHolder*>(GetEntityHueRemap(entity));
        // Points into the holder and copies nothing, so a test that keeps the pointer sees later
        // slider changes through it. Null means untinted.
        return holder ? &holder->m_settings : nullptr;
    }

    // 16 bits is also the depth the model is compiled for and that of the ground it is drawn on.
    ScopedScreenDepth m_depth{16};
};

TEST_F(NetworkOptionsPreviewTest, ATintedPreviewShowsTheChosenHuesAndAnUntintedOneStaysSo)
{
    for (const bool tinted : {true, false}) {
        SCOPED_TRACE(tinted ? "tinted" : "untinted");
        AuthorModel(tinted);
        auto* window = new CNetworkOptionsWindow(m_screen);
        CEntityAnimated* entity = PreviewEntity(*window);
        ASSERT_NE(entity, nullptr);
        const HueRemapSettings* remap = Remap(*entity);
        ASSERT_EQ(remap != nullptr, tinted);
        if (remap) {
            EXPECT_FLOAT_EQ(remap->first.destHue, 20.0f) << "the stored colours, from the start";
            EXPECT_FLOAT_EQ(remap->second.destHue, 300.0f);
        }
        window->GetColourSlider(0)->SetPosition(315, false);
        window->GetColourSlider(1)->SetPosition(0, false);
        // Moving the sliders must not give an untinted model a remap, so its absence is checked
        // again.
        ASSERT_EQ(Remap(*entity) != nullptr, tinted);
        if (remap) {
            EXPECT_FLOAT_EQ(remap->first.destHue, 315.0f);
            EXPECT_FLOAT_EQ(remap->second.destHue, 0.0f);
        }
        // The window goes before the list is emptied, as its preview shows a model from that list;
        // the next round then writes the model anew.
        window->Destroy();
        GetModelList().SetFolder("Models", "", 0);
    }
}

// A tinted figure is drawn without the rest of its frame: the ground around it stays.
TEST_F(NetworkOptionsPreviewTest, ATintedPreviewDrawsTheFigureInTheHuesAndNothingAroundIt)
{
    AuthorModel(true);
    auto* window = new CNetworkOptionsWindow(m_screen);
    auto* preview = dynamic_cast<CModelPreview*>(window->GetPreview()->GetImage());
    ASSERT_NE(preview, nullptr);
    CFrame ground;
    ground.Create(32, 32, 16);
    const CColor grey(128, 128, 128, 255);
    ground.Fill(&grey);
    // Read back from the frame because 16-bit pixels cannot hold the grey 128 exactly; comparing
    // with the converted value avoids false differences.
    const std::uint32_t groundPixel = ground.GetPixel(0, 0);
    // The 8 x 8 picture covers 12 to 19 in both directions and its square 15 and 16, all well
    // inside the 32 x 32 ground.
    const POINT at{12, 12};
    preview->Draw(&ground, &at);
    int changed = 0;
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 32; ++x) {
            const std::uint32_t pixel = ground.GetPixel(x, y);
            if (pixel == groundPixel) continue;
            ++changed;
            // 0xF800 is pure red in 5-6-5 pixels, what the square would show if the remap were not
            // applied. The first colour is the stored hue 20.
            EXPECT_NE(pixel, 0xF800u) << "red turned to the first colour's hue";
        }
    EXPECT_EQ(changed, 4) << "the square's pixels, not the frame's " << kSide * kSide;
    window->Destroy();
}

TEST_F(NetworkOptionsPreviewTest, AClickOnThePreviewChangesItsSequence)
{
    AuthorModel(false);
    auto* window = new CNetworkOptionsWindow(m_screen);
    // The window is placed on the screen here because the clicks go to screen positions; the other
    // tests talk to it directly.
    m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    CEntityAnimated* entity = PreviewEntity(*window);
    ASSERT_NE(entity, nullptr);
    // Asserted, because the loop below takes leaving "Walk" as the sign of a change.
    ASSERT_STREQ(entity->GetCurrentSequenceName(), "Walk");
    const RECT area = window->GetPreview()->GetScreenRect();
    const POINT inside{(area.left + area.right) / 2, (area.top + area.bottom) / 2};

    // Without a click the preview keeps its sequence (no time passes); each click draws again,
    // and some draw of a few dozen takes the run.
    Frame();
    EXPECT_STREQ(entity->GetCurrentSequenceName(), "Walk");
    // Stops at the first change, as a further click could draw the walk again. The names are C
    // strings, so one side is made a std::string to compare the text and not the pointers.
    for (int click = 0; click < 40 && std::string(entity->GetCurrentSequenceName()) == "Walk"; ++click)
        ClickAt(inside.x, inside.y);
    EXPECT_STREQ(entity->GetCurrentSequenceName(), "Run");
    window->Destroy();
}

}  // namespace
