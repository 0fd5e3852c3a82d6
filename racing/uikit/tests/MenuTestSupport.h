#pragma once
// Shared by the menu widgets' tests: the memory renderer started, every texture a 20 x 20
// picture, the front end's menu font, a fixed clock, the UI mouse and a root, and flows of
// menu levels whose items are named "a", "b", "c"... by level.

#include <memory>
#include <string>
#include <vector>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/gfx/image/Image.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/tests/UiContent.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

class MenuTest : public GfxTest {
protected:
    using Group = vlUiFlowControl::SelectionGroup;
    static constexpr float kFrameTime = 1.0f / 64.0f;   // exact in binary, so times add up exactly

    static gfxImage* Picture(const char*, bool, bool) { return gfxImage::Create(20, 20, gfxImage::kRGBA32, 0); }

    void SetUp() override
    {
        Start(driver, "vl2 -window", screenWidth, screenHeight);
        gfxSetTextServices(nullptr);   // text is recorded, so tests can see what is drawn
        gfxInitTextureTable();
        gfxLoadImage = Picture;
        std::vector<TestGlyph> glyphs;
        for (char c : std::string("ABCKSabcdefghijklmnopqrstuvwxyz "))
            glyphs.push_back({static_cast<std::uint32_t>(c), 0, 0, 5, 5, 0, 0});
        FontFile(1.02f, 20, 1, 6, glyphs, {static_cast<std::uint32_t>(glyphs.size())}, 0, 15)
            .Save(content.scratch.Font("navigator_largest"));
        gfxRecordingReset();
        datClock::Reset();
        datClock::SetFixedFrameTime(kFrameTime);
        ioMouse() = ioMouseState();
    }
    void TearDown() override
    {
        ReleaseWidgets();
        fixture.root.Reset();
        groups.clear();
        flow.Reset();
        ioMouse() = ioMouseState();
        gfxLoadImage = gfxLoadTexture;
        datClock::SetVariableFrameTime();
        txtFreeAllFontTex();   // their pages go with the textures
        gfxReleaseAllTextures();
        gfxInitTextureTable();
        GfxTest::TearDown();
    }
    // The fixture's own references to widgets, dropped before the root and the fonts go.
    virtual void ReleaseWidgets() {}
    // Levels 100, 200, ... with `items[i]` entries each, every entry leading to the next level;
    // entry texts are the level's letter repeated (entry + 1) times, icons "icon_<level>_<entry>".
    void MakeFlow(const std::vector<int>& items)
    {
        groups.clear();
        for (std::size_t i = 0; i < items.size(); ++i)
            groups.emplace_back(new Group(static_cast<int>(100 * (i + 1)), static_cast<std::uint32_t>(i + 1)));
        for (std::size_t i = items.size(); i-- > 0;) {
            for (int e = 0; e < items[i]; ++e) {
                const std::string text(static_cast<std::size_t>(e + 1), static_cast<char>('a' + i));
                const std::string icon = "icon_" + std::to_string(i) + "_" + std::to_string(e);
                groups[i]->AddItemWithText(text.c_str(), icon.c_str(), e, i + 1 < items.size() ? groups[i + 1].Get() : nullptr,
                                           -1, false);
            }
        }
        flow = new vlUiFlowControl;
        flow->SetFirstGroup(groups[0].Get());
        flow->Restart();
    }
    void Disable(int level, int entry) { groups[static_cast<std::size_t>(level)]->GetEntry(entry)->item->SetDisabled(true); }
    // One frame: the clock, the mouse's buttons of the last frame, update, drawing.
    void Frame()
    {
        datClock::Update();
        fixture.root->Update();
        gfxRecorded().draws.clear();
        fixture.root->DoRendering();
        ioMouse().previous = ioMouse().buttons;
        ioMouse().wheel = 0;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    void Click(int x, int y)
    {
        ioMouse().windowX = x;
        ioMouse().windowY = y;
        ioMouse().buttons = 1;
        ioMouse().previous = 0;
    }

    // A derived fixture may ask for another driver or screen size before SetUp.
    const char*                driver = "memory";
    int                        screenWidth = 640, screenHeight = 480;
    uiContent                  content;
    uiRootFixture              fixture;
    vlUiMouse                  mouse;
    std::vector<uiRef<Group>>  groups;
    uiRef<vlUiFlowControl>     flow;
};
