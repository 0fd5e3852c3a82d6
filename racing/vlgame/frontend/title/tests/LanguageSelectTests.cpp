// The language list: the current language highlighted on entering (English for one the list does
// not offer), the flag following the highlight, and a choice that stores a new language, turns
// subtitles on and reloads the front end, or only goes back when nothing changes.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/vlgame/frontend/title/FeLanguageSelect.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/ui/EventIds.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class LanguageSelect : public HubTest {
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        configHome.emplace(folder / "config");
        ASSERT_TRUE(PIPE.Begin());   // the list slides as it draws
        begun = true;
        VLCONFIG.mUserOptions.SetLanguage(0);
        VLCONFIG.mPlayerSettings.SetSubtitles(false);
    }
    void TearDown() override
    {
        VLCONFIG.mUserOptions.SetLanguage(0);
        HubTest::TearDown();
        configHome.reset();
    }
    vlFeLanguageSelect& Open()
    {
        Build(false);
        EXPECT_TRUE(Settle());
        hub->RequestScreen(eLanguageSelect);
        EXPECT_TRUE(Settle());
        return *static_cast<vlFeLanguageSelect*>(hub->GetScreen(eLanguageSelect));
    }
    std::optional<ScopedConfigHome> configHome;
};

TEST_F(LanguageSelect, DeutschIsStoredWithSubtitlesAndReloadsTheFrontEnd)
{
    vlFeLanguageSelect& screen = Open();
    EXPECT_EQ(screen.GetList()->GetCursorRow(), 0);
    ASSERT_TRUE(screen.GetList()->SetCursorRow(1));
    Frames(1);
    // The flag follows the highlight at once.
    EXPECT_EQ(screen.GetFlow()->GetCurrentGroup()->GetSelectedValue(), 3);
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(VLCONFIG.mLanguage, 3);
    EXPECT_EQ(VLCONFIG.mUserOptions.GetLanguage(), 3);
    EXPECT_FALSE(VLCONFIG.mUserOptions.IsDirty());   // saved
    EXPECT_TRUE(VLCONFIG.mPlayerSettings.GetSubtitles());
    EXPECT_EQ(Posted(), std::vector<int>{vlFeLanguageSelect::kReloadFrontEnd});
}

TEST_F(LanguageSelect, TheLanguageInForceOnlyGoesBack)
{
    vlFeLanguageSelect& screen = Open();
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_TRUE(Posted().empty());
    EXPECT_FALSE(VLCONFIG.mPlayerSettings.GetSubtitles());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
}

TEST_F(LanguageSelect, ALanguageTheListLacksReadsAsEnglish)
{
    VLCONFIG.mUserOptions.SetLanguage(7);
    vlFeLanguageSelect& screen = Open();
    EXPECT_EQ(screen.GetList()->GetCursorRow(), 0);
    screen.HandleEvent(screen.GetInput(), uiEvent::kKeyAccept, nullptr);
    EXPECT_EQ(VLCONFIG.mLanguage, 0);
    EXPECT_EQ(Posted(), std::vector<int>{vlFeLanguageSelect::kReloadFrontEnd});
}

} // namespace
