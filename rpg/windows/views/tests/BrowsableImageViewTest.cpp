/*
 * Checks sliding, clicking and picture creation of the browsable image window with fake pictures
 * in place of real previews. The fakes record where they were drawn, how much time they were given
 * and when they died, which shows the window's ownership and timing from outside. The view sits in
 * a listener window that collects the notices sent to the parent.
 */
#include "rpg/core/text/StringList.h"
#include "rpg/windows/views/BrowsableImageView.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A picture of a fixed extent that counts its updates and reports its destruction.
class FakePicture : public CResourcePreview {
public:
    // The flag is written from the destructor, so it must outlive the picture.
    FakePicture(RECT bounds, bool* destroyed = nullptr) : m_bounds(bounds), m_pDestroyed(destroyed) {}
    ~FakePicture() override
    {
        if (m_pDestroyed) *m_pDestroyed = true;
    }
    void Draw(CFrameInterface*, const POINT* at) override { m_lastDrawnAt = *at; }
    void Update(float elapsed) override { m_fUpdated += elapsed; }
    void GetRect(RECT* out) override { *out = m_bounds; }

    RECT  m_bounds;
    bool* m_pDestroyed;
    POINT m_lastDrawnAt{};
    float m_fUpdated = 0.0f;
};

// Records what its children tell it.
class Listener : public CJWindow {
public:
    using CJWindow::CJWindow;
    // Only recorded, not passed on to CJWindow, so a test sees exactly the codes that arrived.
    void NotifyParent(CJWindow* sender, std::int32_t code) override { codes.push_back(code), (void)sender; }
    std::vector<std::int32_t> codes;
};

class BrowsableImage : public ToolkitTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the windows below are attached to m_screen.
        ToolkitTest::SetUp();
        m_listener = new Listener(m_screen, "Screen page");
        m_listener->SetRect({0, 0, 400, 300});
        m_screen->AddChildAtTop(m_listener, 0, nullptr, 0, 0, kPlaceNoGrow);
        m_view = new CWindowedBrowsableImage(m_listener);
        m_listener->AddChildAtTop(m_view, 0, nullptr, 0, 0, kPlaceNoGrow);
    }
    Listener*                m_listener = nullptr;
    CWindowedBrowsableImage* m_view = nullptr;
};

TEST_F(BrowsableImage, ASlideEasesTheNewPictureInAlongAQuarterSine)
{
    m_view->SetImage(new FakePicture(RECT{-10, -5, 90, 45}));  // 100 x 50, origin inside
    EXPECT_EQ(m_view->GetWidth(), 100);
    EXPECT_EQ(m_view->GetHeight(), 50);
    // Left bound -10 gives offset 10; centring adds nothing, since the window has the picture's
    // own size.
    EXPECT_EQ(m_view->GetImagePosition().x, 10);  // at rest its extent starts at the origin
    EXPECT_EQ(m_view->GetBackgroundColour().GetAlpha(), 0);

    bool oldGone = false;
    m_view->SetImage(new FakePicture(RECT{0, 0, 100, 50}, &oldGone));
    // The slide must start before the new picture is set: SetImage alone would destroy the old one
    // at once.
    m_view->StartSlide(0.5f, 1);
    auto* next = new FakePicture(RECT{0, 0, 100, 50});
    m_view->SetImage(next);
    // A duration of 0.5 gives a speed of 2 per second, so 0.25 s brings the progress to 0.5.
    m_view->Update(0.25f);
    EXPECT_FLOAT_EQ(m_view->GetProgress(), 0.5f);
    // 100 x sin(pi/4) = 70.7, truncated to 70: about 0.29 W short of its place.
    EXPECT_EQ(m_view->GetImagePosition().x, -30);
    // The old picture left x = 0 by the same 70 pixels, so the two stay one window width apart: 70
    // - (-30) = 100.
    EXPECT_EQ(m_view->GetPreviousPosition().x, 70);
    EXPECT_FLOAT_EQ(next->m_fUpdated, 0.25f);
    m_screen->DrawToScreen();
    EXPECT_EQ(next->m_lastDrawnAt.x, -30);

    // 0.5 + 0.3 x 2 = 1.1 passes the end; the progress is set to exactly 1 and the old picture is
    // released.
    m_view->Update(0.3f);
    EXPECT_EQ(m_view->GetProgress(), 1.0f);
    EXPECT_TRUE(oldGone);
    EXPECT_EQ(m_view->GetImagePosition().x, 0);
}

TEST_F(BrowsableImage, ASlideOfNoDurationEndsAtTheNextUpdate)
{
    bool oldGone = false;
    m_view->SetImage(new FakePicture(RECT{0, 0, 40, 40}, &oldGone));
    // An elapsed time of 0 matters here: with speed 0 the slide must end without any time having
    // passed.
    for (const float elapsed : {0.0f, 0.033f}) {
        // The previous pass left the flag true. Both pictures report to it, but only the outgoing
        // one may die in the update.
        oldGone = false;
        m_view->StartSlide(0.0f, -1);
        m_view->SetImage(new FakePicture(RECT{0, 0, 40, 40}, &oldGone));
        m_screen->DrawToScreen();
        m_view->Update(elapsed);
        EXPECT_EQ(m_view->GetProgress(), 1.0f) << elapsed;
        EXPECT_TRUE(oldGone) << elapsed;
    }
    m_view->SetImage(nullptr);  // the last picture reports to this test's flag
}

TEST_F(BrowsableImage, LeftPressesNotifyTheParentWhileClickable)
{
    m_view->SetImage(new FakePicture(RECT{0, 0, 40, 40}));
    // The view now covers 20 to 60 on both axes, so the pointer at (30, 30) is over it.
    m_view->MoveTo(20, 20);
    struct Case {
        std::int32_t button;
        bool         clickable;
        std::size_t  notices;
    };
    // One notice for a left press, none for another button, and none while clicking is off. The
    // release adds no notice of its own.
    for (const Case c : {Case{0, true, 1}, Case{1, true, 0}, Case{0, false, 0}}) {
        m_listener->codes.clear();
        m_view->SetClickable(c.clickable);
        MoveTo(30, 30);
        Press(c.button);
        Frame();
        Release(c.button);
        Frame();
        EXPECT_EQ(m_listener->codes.size(), c.notices) << c.button << c.clickable;
        if (c.notices) { EXPECT_EQ(m_listener->codes.front(), kNotifyClicked); }
    }
}

TEST_F(BrowsableImage, PicturesComeFromTheListsFactoryByIndexOrName)
{
    CStringList names;
    names.AddItem("Sword");
    names.AddItem("Shield");
    const ResourcePreviewFactory factory = [](CVirtualArrayBase*, std::uint32_t index) -> CResourcePreview* {
        // The width encodes the index, so the size shows which entry was asked for: "Shield" is
        // entry 1 and gives 11.
        return new FakePicture(RECT{0, 0, static_cast<std::int32_t>(10 + index), 10});
    };
    auto* byName = new CWindowedBrowsableImage(m_listener, &names, factory, "Shield");
    m_listener->AddChildAtTop(byName, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(byName->GetWidth(), 11);
    // Index 7 lies past the two names, so the factory is not called and no picture is made.
    auto* missing = new CWindowedBrowsableImage(m_listener, &names, factory, 7u);
    m_listener->AddChildAtTop(missing, 0, nullptr, 0, 0, kPlaceNoGrow);
    EXPECT_EQ(missing->GetImage(), nullptr);
}

} // namespace
