// The help popup over the main menu: its own copy of the text, the fade in and out on the UI
// clock with the colours' message mode, and the help key or back closing it.

#include "racing/vlgame/frontend/hub/FeHelpPopup.h"
#include "racing/vlgame/frontend/tests/HubTestSupport.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class HelpPopup : public HubTest {
protected:
    vlFeHelpPopup& Open(const std::u16string& text)
    {
        Build(false);
        EXPECT_TRUE(Settle());
        vlFeHelpPopup* popup = vlFeFindHelpPopup();
        EXPECT_NE(popup, nullptr);
        std::u16string caller = text;
        popup->ShowHelp(reinterpret_cast<const std::uint16_t*>(caller.c_str()));
        caller.assign(caller.size(), u'x');   // the caller's buffer changes at once
        Frames(1);
        return *popup;
    }
    std::u16string ShownText(const vlFeHelpPopup& popup) const
    {
        return reinterpret_cast<const char16_t*>(popup.GetTextElement()->GetText());
    }
};

TEST_F(HelpPopup, ItShowsItsOwnCopyAtFullLevelAfterTheFadeAndTheHelpKeyClosesIt)
{
    vlFeHelpPopup& popup = Open(u"Race the clock");
    EXPECT_EQ(hub->GetCurrentScreen(), eHelpPopup);
    EXPECT_TRUE(Shown(eMainMenu));   // the screen below stays shown
    ASSERT_TRUE(Settle());
    EXPECT_FLOAT_EQ(popup.GetLevel(), 1.0f);
    EXPECT_EQ(ShownText(popup), u"Race the clock");
    EXPECT_TRUE(hub->GetColors()->GetMessageLevel() > 0.99f);

    popup.HandleEvent(popup.GetInput(), uiEvent::kKeyF2, nullptr);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(hub->GetCurrentScreen(), eMainMenu);
    EXPECT_FLOAT_EQ(popup.GetLevel(), 0.0f);
}

TEST_F(HelpPopup, LeavingHalfwayFadesOutFromFullOverTheWholeDuration)
{
    vlFeHelpPopup& popup = Open(u"Half");
    const int half = static_cast<int>(popup.MsgFadeDuration / 2 / kFrameTime);
    Frames(half);
    EXPECT_GT(popup.GetLevel(), 0.3f);
    EXPECT_LT(popup.GetLevel(), 0.7f);
    popup.OnLeave();
    Frames(1);
    EXPECT_GT(popup.GetLevel(), 0.9f);
    Frames(half);
    EXPECT_GT(popup.GetLevel(), 0.3f);
    EXPECT_LT(popup.GetLevel(), 0.7f);
}

TEST_F(HelpPopup, WithNoFadeTheTextIsAtFullLevelAtOnce)
{
    Build(false);
    ASSERT_TRUE(Settle());
    vlFeHelpPopup* popup = vlFeFindHelpPopup();
    popup->MsgFadeDuration = 0.0f;
    popup->ShowHelp(reinterpret_cast<const std::uint16_t*>(u"Now"));
    Frames(2);
    EXPECT_FLOAT_EQ(popup->GetLevel(), 1.0f);
}

} // namespace
