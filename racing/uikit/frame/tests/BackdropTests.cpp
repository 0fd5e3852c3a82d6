// The PC backdrop's cover size, title bar and hidden picture, and the windowed renderer's
// textures, mouse and way to the screen.

#include <cstring>
#include <string>

#include "racing/uikit/WindowedRendering.h"
#include "racing/uikit/frame/Backdrop.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/gfx/draw2d/Rect2D.h"
#include "racing/zel/src/gfx/pipeline/Clear.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/view/Viewport.h"

namespace {

TEST(Backdrop, CoversTheScreenAtFourToThree)
{
    const struct {
        int screenWidth, screenHeight, width, height;
    } cases[] = {
        {1280, 720, 1280, 960},
        {1024, 768, 1024, 768},
        {1280, 1024, 1365, 1024},
        {640, 480, 640, 480},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        vlUiBackground::CoverSize(c.screenWidth, c.screenHeight, &width, &height);
        EXPECT_EQ(width, c.width) << c.screenWidth << " x " << c.screenHeight;
        EXPECT_EQ(height, c.height) << c.screenWidth << " x " << c.screenHeight;
    }
}

// Only the title bar exists: a white 256 x 32 picture.
gfxImage* TitleBarOnly(const char* name, bool, bool)
{
    if (std::strcmp(name, "ui_pc_titlebar") != 0)
        return nullptr;
    gfxImage* image = gfxImage::Create(256, 32, gfxImage::kRGBA32, 0);
    std::memset(image->pixels, 255, std::size_t(image->stride) * 32);
    return image;
}

class BackdropPicture : public MenuTest {
protected:
    void SetUp() override
    {
        driver = "gl";
        screenWidth = 800;
        screenHeight = 600;
        MenuTest::SetUp();
        gfxLoadImage = TitleBarOnly;
    }
    void ReleaseWidgets() override
    {
        if (backdrop)
            backdrop->Destroy();
        backdrop.Reset();
    }
    uiRef<vlUiBackground> backdrop;
};

TEST_F(BackdropPicture, ATitleBarOfTheWindowsWidthStandsFiveRowsAboveIt)
{
    if (!DrawsPixels())
        GTEST_SKIP() << "no OpenGL context";
    backdrop = uiRef<vlUiBackground>(new vlUiBackground("Backdrop", 0));
    backdrop->SetEnabled(true);
    fixture.root->Build();
    const float red[4] = {1, 0, 0, 1};
    for (int corner = vlUiBackground::kTitleUpperLeft; corner <= vlUiBackground::kTitleLowerRight; ++corner)
        backdrop->SetColor(corner, red);
    PIPE.BeginFrame();
    gfxSetViewport(PIPE.DefaultViewport());
    gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    Frame();
    // The window 512 wide at (0, 100): 512 / 256 x 32 = a bar 64 high from row 31 to row 94.
    for (int y : {32, 60, 92})
        EXPECT_EQ(Pixel(200, y) & 0xFFFFFF, 0xFF0000u) << "row " << y;
    for (int y : {29, 97})
        EXPECT_EQ(Pixel(200, y) & 0xFFFFFF, 0u) << "row " << y;
    EXPECT_EQ(Pixel(600, 60) & 0xFFFFFF, 0u);   // right of the window
    PIPE.EndFrame();
}

// The backdrop's picture left out where the window, drawn over it, covers the screen: what is
// drawn is the picture (when shown) and the window's border.
TEST_F(MenuTest, TheBackdropLeavesOutAPictureTheWindowCovers)
{
    const struct {
        int  x, y, width, height;
        bool pictureDrawn;
    } cases[] = {
        {0, 100, 512, 512, true},   // a window lower than the screen's top
        {0, 0, 640, 480, false},    // the whole screen
        {-10, -10, 660, 500, false},
        {0, 0, 639, 480, true},     // a column short
    };
    uiRef<vlUiBackground> backdrop(new vlUiBackground("Backdrop", 0));
    backdrop->SetEnabled(true);
    fixture.root->Build();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.x << ", " << c.y);
        backdrop->SetWindowRect(c.x, c.y, c.width, c.height);
        d3dGetRecorder().Start();
        backdrop->DoRendering();
        EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitive"), c.pictureDrawn ? 2 : 1);
        d3dGetRecorder().Stop();
    }
    backdrop->Destroy();
}

class WindowedRenderer : public MenuTest {
protected:
    void ReleaseWidgets() override
    {
        if (renderer)
            renderer->Destroy();
        renderer.Reset();
    }
    void Make(int renderWidth, int renderHeight)
    {
        renderer = uiRef<uiWindowedRendering>(new uiWindowedRendering("Window", 0));
        renderer->SetScreenPosition(100, 50);
        renderer->SetScreenSize(320, 240);
        renderer->SetRenderSize(renderWidth, renderHeight);
        fixture.root->Build();
    }
    uiRef<uiWindowedRendering> renderer;
};

// Remembers where its master's children saw the mouse in their last update.
class MouseProbe : public uiWidget {
public:
    explicit MouseProbe(uiMaster* parent) : uiWidget("Probe", parent, true, true) { AttachToParent(0); }
    void Update() override
    {
        uiWidget::Update();
        x = vlUiMouse::GetInstance()->GetX();
        y = vlUiMouse::GetInstance()->GetY();
    }
    int x = -1, y = -1;
};

TEST_F(WindowedRenderer, RendersIntoThePowersOfTwoAboveItsSizeWithDepthWhenTheScreenIsSmaller)
{
    const struct {
        int  screenWidth, screenHeight, renderWidth, renderHeight, textureWidth, textureHeight;
        bool depth;
    } cases[] = {
        {640, 480, 640, 480, 1024, 512, true},
        {1280, 1024, 640, 480, 1024, 512, false},
        {1280, 1024, 512, 256, 512, 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.renderWidth) + " x " + std::to_string(c.renderHeight) + " on " +
                     std::to_string(c.screenWidth));
        gfxGetDisplayOptions().width = c.screenWidth;
        gfxGetDisplayOptions().height = c.screenHeight;
        Make(c.renderWidth, c.renderHeight);
        ASSERT_NE(renderer->GetRenderTexture(), nullptr);
        EXPECT_EQ(renderer->GetRenderTexture()->width, c.textureWidth);
        EXPECT_EQ(renderer->GetRenderTexture()->height, c.textureHeight);
        EXPECT_EQ(renderer->GetDepthTexture() != nullptr, c.depth);
        ReleaseWidgets();
    }
    gfxGetDisplayOptions().width = 640;
    gfxGetDisplayOptions().height = 480;
}

// Draws a red square from (10, 10) to (20, 20) of its master's drawing.
class RedSquare : public uiWidget {
public:
    explicit RedSquare(uiMaster* parent) : uiWidget("Square", parent, true, true) { AttachToParent(0); }
    void DoRendering() override
    {
        gfxSetTexture(nullptr);
        gfxDrawRect2D(10.0f, 10.0f, 20.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0xFFFF0000u, 0.0f);
    }
};

class WindowedRendererPicture : public WindowedRenderer {
protected:
    void SetUp() override
    {
        driver = "gl";
        WindowedRenderer::SetUp();
    }
};

// A window that is the whole screen at its render size draws straight into the screen; any other
// goes through its texture. Either way the square shows where the window puts it.
TEST_F(WindowedRendererPicture, AWindowThatIsTheScreenAtItsSizeDrawsStraightIntoIt)
{
    const struct {
        int  x, y, width, height, renderWidth, renderHeight;
        bool straight;
        int  squareX, squareY;   // a pixel inside the square on the screen
    } cases[] = {
        {0, 0, 640, 480, 640, 480, true, 15, 15},
        {100, 50, 320, 240, 640, 480, false, 107, 57},
        {0, 0, 640, 480, 320, 240, false, 30, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renderWidth << " x " << c.renderHeight << " in " << c.width << " x "
                                        << c.height << " at " << c.x << ", " << c.y);
        renderer = uiRef<uiWindowedRendering>(new uiWindowedRendering("Window", 0));
        renderer->SetScreenPosition(c.x, c.y);
        renderer->SetScreenSize(c.width, c.height);
        renderer->SetRenderSize(c.renderWidth, c.renderHeight);
        (new RedSquare(renderer.Get()))->SetEnabled(true);
        renderer->SetEnabled(true);
        fixture.root->Build();
        fixture.root->Update();
        PIPE.BeginFrame();
        gfxSetViewport(PIPE.DefaultViewport());
        gfxClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF0000FFu, 1.0f, 0);
        d3dGetRecorder().Start();
        renderer->DoRendering();
        EXPECT_EQ(d3dGetRecorder().Count("SetRenderTarget") == 0, c.straight);
        d3dGetRecorder().Stop();
        if (DrawsPixels()) {
            EXPECT_EQ(Pixel(c.squareX, c.squareY) & 0xFFFFFF, 0xFF0000u);
            // The window's black around the square, over the blue it was drawn on.
            EXPECT_EQ(Pixel(c.x + 2, c.y + 2) & 0xFFFFFF, 0u);
        }
        PIPE.EndFrame();
        ReleaseWidgets();
    }
}

TEST_F(WindowedRenderer, ARenderSizeOfNothingMakesNoRendererAndDrawsNothing)
{
    for (int size : {0, -1, uiWindowedRendering::kMaxRenderSize + 1}) {
        Make(size, 480);
        EXPECT_EQ(renderer->GetRenderTexture(), nullptr);
        d3dGetRecorder().Start();
        renderer->SetEnabled(true);
        renderer->DoRendering();
        EXPECT_EQ(d3dGetRecorder().Count("DrawPrimitiveUP"), 0);
        d3dGetRecorder().Stop();
        ReleaseWidgets();
    }
    EXPECT_TRUE(Printed("uiWindowedRendering::Build - 'Window' has a render size of 0 x 480"));
}

TEST_F(WindowedRenderer, ChildrenReadTheMouseInRenderCoordinates)
{
    Make(640, 480);
    auto* probe = new MouseProbe(renderer.Get());
    renderer->SetEnabled(true);
    ioMouse().windowX = 260;
    ioMouse().windowY = 170;
    Frame();
    EXPECT_EQ(probe->x, 320);
    EXPECT_EQ(probe->y, 240);
    // Outside the renderer the mouse reads as before.
    EXPECT_EQ(mouse.GetX(), 260);
    EXPECT_EQ(mouse.GetY(), 170);
}

}  // namespace
