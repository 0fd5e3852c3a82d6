// Big icons: the limits of their tables, which icon a selection shows, and a fade-in that waits
// for the loader to deliver the picture.

#include "racing/uikit/icons/BigIcons.h"
#include "racing/uikit/loader/AsyncIo.h"
#include "racing/uikit/tests/MenuTestSupport.h"
#include "racing/zel/src/ui/Clock.h"

namespace {

// Checks how the big-icon view fills its tables, picks an icon for a selection and times its
// fades. The fixture makes a loader with no vehicles and then the view, and each test adds display
// types before the icons that refer to them by index. Tests that select an icon call
// PrepareForUsage after the last AddIcon, because it sorts the table and so decides the indices
// they expect.
class BigIcons : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        loader = std::make_unique<vlUiAsyncIo>(std::vector<std::string>{}, false);   // pictures loaded as asked
        view = new vlUiBigIcons("Big", 3);
        fixture.root->Build();
    }
    void ReleaseWidgets() override
    {
        // The view goes before the loader it draws its pictures from, and a test may already have
        // dropped it.
        if (view)
            view->Destroy();
        view.Reset();
        loader.reset();
    }

    std::unique_ptr<vlUiAsyncIo> loader;
    uiRef<vlUiBigIcons>          view;
};

TEST_F(BigIcons, TablesRefuseEntriesPastTheirLimits)
{
    // A refused type takes no slot: the next one added still gets index 0.
    EXPECT_EQ(view->AddDisplayType("unknown render type", 2), -1);
    EXPECT_EQ(view->AddDisplayType("blend", vlUiBigIcons::kAlphaBlended), 0);
    EXPECT_EQ(view->AddDisplayType("add", vlUiBigIcons::kAdditive), 1);
    EXPECT_EQ(view->AddDisplayType("third", 0), -1);
    EXPECT_TRUE(Printed("vlUiBigIcons::AddDisplayType: 'third' (render type 0) refused"));
    EXPECT_EQ(view->AddIcon(1, "no such type", 2, 0), 0);
    for (int i = 0; i < vlUiBigIcons::kMaxIcons; ++i)
        ASSERT_EQ(view->AddIcon(1, ("picture_" + std::to_string(i)).c_str(), i % 2, i), i + 1);
    // AddIcon returns the number of icons held, so a refusal on a full table gives the same value
    // as the last success; the printed line tells them apart.
    EXPECT_EQ(view->AddIcon(1, "one_too_many", 0, 0), vlUiBigIcons::kMaxIcons);
    EXPECT_TRUE(Printed("vlUiBigIcons::AddIcon: 'one_too_many' refused"));
    const std::string longName(40, 'n');
    EXPECT_EQ(view->AddIcon(1, longName.c_str(), 0, 0), vlUiBigIcons::kMaxIcons);
}

TEST_F(BigIcons, TuneFieldsAreNamedByTheirDisplayType)
{
    view->AddDisplayType("blend", vlUiBigIcons::kAlphaBlended);
    // The middle part of each field is the display type's name, so "blend" has to be added before
    // LoadTune.
    content.Tune("en", "Big", "dt.blend.FadeInDelay 0.5\ndt.blend.Scale 2\n");
    view->EnableTune(true);
    view->LoadTune();
    EXPECT_EQ(view->GetDisplayType(0).FadeInDelay, 0.5f);
    EXPECT_EQ(view->GetDisplayType(0).Scale, 2.0f);
}

TEST_F(BigIcons, ASelectionShowsItsKeysIconOrTheGroupsAny)
{
    MakeFlow({3});
    view->SetFlowControl(flow.Get());
    view->AddDisplayType("blend", 0);
    const std::string longName = "a_picture_whose_name_runs_on_and_on";
    vlUiFlowControl::SelectionGroup* group = groups[0].Get();
    const int                        id = static_cast<int>(group->GetId());
    view->AddIcon(id + 1, "other_group", 0, -1);
    view->AddIcon(id, longName.c_str(), 0, 1);
    view->AddIcon(id + 1, "wrong", 0, 1);
    view->AddIcon(id, "any", 0, -1);
    view->PrepareForUsage();
    EXPECT_STREQ(view->GetIcon(0).name, "any");   // sorted by group, then key
    // The name is 35 characters long and is kept cut to its first 29.
    EXPECT_STREQ(view->GetIcon(1).name, longName.substr(0, 29).c_str());

    group->GetEntry(1)->item->SetSecondValue(1);
    // Entry 1 has second value 1 and finds the icon with key 1; entry 0 matches no key and falls
    // back to key -1, at index 0; a disabled entry shows nothing. The last case checks that a
    // selection recovers from -1.
    const struct {
        int  entry;
        bool disabled;
        int  icon;
    } cases[] = {{1, false, 1}, {0, false, 0}, {2, true, -1}, {1, false, 1}};
    for (const auto& c : cases) {
        group->GetEntry(c.entry)->item->SetDisabled(c.disabled);
        view->SetCurrentIcon(group, group->GetEntry(c.entry)->item.Get(), false);
        EXPECT_EQ(view->GetCurrentIcon(), c.icon) << "entry " << c.entry;
    }
}

TEST_F(BigIcons, APictureFadesInOnceTheLoaderHasIt)
{
    MakeFlow({2});
    view->SetFlowControl(flow.Get());
    view->SetEnabled(true);
    view->AddDisplayType("blend", 0);
    view->AddIcon(static_cast<int>(groups[0]->GetId()), "big_picture", 0, -1);
    view->PrepareForUsage();
    EXPECT_FALSE(view->IsIconReady(0, true));
    loader->LocateTextures();
    view->Reset();   // the selection's icon, after the start delay
    EXPECT_EQ(view->GetCurrentIcon(), 0);
    EXPECT_TRUE(view->IsIconReady(0, true));
    // Long enough to pass the start delay, though the fade may still be running, so only an
    // opacity above zero is expected.
    Frames(int(3.5f / kFrameTime));
    EXPECT_GT(view->GetCurrentOpacity(), 0.0f);
    Frames(int(1.0f / kFrameTime));
    EXPECT_EQ(view->GetCurrentOpacity(), 1.0f);
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kIdle);
    view->BeginExit();
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kExiting);
    Frames(int(1.5f / kFrameTime));
    // Leaving ends in the same idle state as a finished fade-in.
    EXPECT_EQ(view->GetFadeState(), vlUiIconBase::kIdle);
}

} // namespace
