// The sound, video and controls windows on the toolkit's test screen: what their controls apply
// and store, and when the controls window asks before it closes.
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/screens/options/ConfigControlWindow.h"
#include "rpg/screens/options/ControlConfiguration.h"
#include "rpg/screens/options/DefaultControls.h"
#include "rpg/screens/options/NetGameOptions.h"
#include "rpg/screens/options/NetworkOptionsWindow.h"
#include "rpg/screens/options/OptionsMessages.h"
#include "rpg/screens/options/SoundOptionsWindow.h"
#include "rpg/screens/options/VideoOptionsWindow.h"
#include "rpg/session/net/tests/GameTestKit.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/controls/ToggleButton.h"
#include "rpg/windows/tests/ToolkitTestSupport.h"
#include "rpg/windows/views/BrowsableImageView.h"

#include "platform/mmjoystick/headless/HeadlessJoystick.h"
#include "platform/win32/system/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adds an initialised sound device and the name Config.INI to the toolkit's test screen. The tests
// put settings in that file before they build a window, because the windows read them while they
// are being constructed, and then look in the same file for what the controls stored.
class OptionsWindowsTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        SetConfigFileName(".\\Config.INI");
        m_sound = GetSoundSystem();
        ASSERT_NE(m_sound, nullptr);
        ASSERT_TRUE(m_sound->Init());
    }
    // The sound system comes from a global accessor and outlives the test, so it is shut down and
    // started again to drop what the test set. A master volume of 0 is full volume, not silence:
    // the scale runs down to -10000.
    void TearDown() override
    {
        m_sound->Shutdown();
        ASSERT_TRUE(m_sound->Init());
        m_sound->SetMasterVolume(0);
        ToolkitTest::TearDown();
    }
    // A plain substring search over the whole file, so a short value also matches the start of a
    // longer one: "Brightness=1" would be found in "Brightness=1.5". Include the "\r\n" where that
    // matters.
    bool Holds(const std::string& line) { return Get("Config.INI").find(line) != std::string::npos; }

    CSoundSystem* m_sound = nullptr;
};

TEST_F(OptionsWindowsTest, SoundSlidersAndMutesApplyAndStoreAtOnce)
{
    Put("Config.INI", "[Options]\r\nMusic Mute=1\r\nSFx Voume=0.75\r\n");
    auto* window = new CSoundOptionsWindow(m_screen);
    EXPECT_TRUE(window->GetSlider(CSoundOptionsWindow::kMusic)->IsDimmed()) << "muted in the file";
    // The stored 0.75 lies halfway between the slider's lowest volume, 0.5, and full volume, 1.
    // The expected 1666 is half of 3333 with the fraction dropped.
    EXPECT_EQ(window->GetSlider(CSoundOptionsWindow::kEffects)->GetPosition(), 1666);

    // The music slider at 0 is silence, and moving it unmutes its row.
    window->GetSlider(CSoundOptionsWindow::kMusic)->SetPosition(0, false);
    ASSERT_NE(GetMusicPlayer(), nullptr);
    EXPECT_EQ(GetMusicPlayer()->GetMusicVolume(), -3333);
    // Both keys are written by the one slider movement. The file began with Music Mute=1, so
    // finding 0 shows that the unmuting was stored as well as applied.
    EXPECT_TRUE(Holds("Music Volume=-3333") && Holds("Music Mute=0"));
    EXPECT_FALSE(window->GetSlider(CSoundOptionsWindow::kMusic)->IsDimmed());

    // Dragging the master slider follows the fourth-root curve; muting and unmuting at 10000.
    window->GetSlider(CSoundOptionsWindow::kMaster)->SetPosition(5000, false);
    // Half of the 10000 range gives the fourth root of 0.5, about 0.8409. That is 8409 of 10000,
    // or 1591 below full volume.
    EXPECT_EQ(m_sound->GetMasterVolume(), -1591);
    window->GetSlider(CSoundOptionsWindow::kMaster)->SetPosition(10000, false);
    // Muting sends the device to -10000, and the second click has to bring back the volume of the
    // slider's position, which at 10000 is 0.
    window->GetMute(CSoundOptionsWindow::kMaster)->Click();
    EXPECT_EQ(m_sound->GetMasterVolume(), -10000);
    EXPECT_TRUE(Holds("Master Mute=1"));
    window->GetMute(CSoundOptionsWindow::kMaster)->Click();
    EXPECT_EQ(m_sound->GetMasterVolume(), 0);

    // The effects slider at 0 is half volume; only the toggle silences effects.
    window->GetSlider(CSoundOptionsWindow::kEffects)->SetPosition(0, false);
    EXPECT_FLOAT_EQ(m_sound->GetEffectsScale(), 0.5f);
    window->GetMute(CSoundOptionsWindow::kEffects)->Click();
    EXPECT_FLOAT_EQ(m_sound->GetEffectsScale(), 0.0f);
    window->Destroy();
}

// The slider maps 0 to 100 onto a brightness of 1 to 1.5, that is 1 + position / 200. Each
// movement must reach both the file and the screen frame at once, with no OK button in between.
TEST_F(OptionsWindowsTest, TheBrightnessSliderStoresOneToOneAndAHalf)
{
    auto* window = new CVideoOptionsWindow(m_screen);
    CJSlider* slider = window->GetBrightnessSlider();
    // The second text carries its line ending because "Screen Brightness=1" alone would also match
    // the 1.5 stored by the first pass.
    for (const auto& [position, stored] : {std::pair{100, "Screen Brightness=1.5"}, std::pair{0, "Screen Brightness=1\r\n"}}) {
        slider->SetPosition(position, false);
        EXPECT_TRUE(Holds(stored)) << Get("Config.INI");
        EXPECT_FLOAT_EQ(CScreenFrame::GetInstance().GetBrightness(), position == 100 ? 1.5f : 1.0f);
    }
    window->Destroy();
}

// A game object that answers the option windows' messages: it gives the controls window a label
// of its own and keeps the brightness it was told.
class CAnsweringGame : public CGameBase {
public:
    // Constructing the object is enough for the option windows' messages to reach it; the test
    // below passes it to no window.
    CAnsweringGame() : CGameBase(1.0f / 90, 1.0f / 30, 1.0f / 6) {}
    // Records the type before looking at it, so m_Seen lists messages that it does not otherwise
    // handle too. The type id is what makes each static_cast valid. It answers true for every
    // message, unlike CTestGame, which answers false to both option messages.
    bool HandleMessage(CMessage& message) override
    {
        m_Seen.push_back(message.m_nTypeId);
        if (message.m_nTypeId == CGetConfigControlWindowPluginMessage::TypeId()) {
            auto& plugin = static_cast<CGetConfigControlWindowPluginMessage&>(message);
            m_pAsker = plugin.m_pAsker;
            // The label is made as a child of the parent named in the message, and m_pResult hands
            // it back to the asking window, which places it.
            plugin.m_pResult = new CJStaticText(plugin.m_pParent, "Plug-in");
        } else if (message.m_nTypeId == CChangedGammaMessage::TypeId()) {
            m_fBrightness = static_cast<CChangedGammaMessage&>(message).m_fBrightness;
        }
        return true;
    }
    std::vector<std::uint32_t> m_Seen;
    // Kept only to be compared with the window that asked; it is not cleared when that window is
    // destroyed.
    CJWindow*                  m_pAsker = nullptr;
    float                      m_fBrightness = 0.0f;
};

// Runs the two messages against a game that answers them, then against CTestGame, which does not.
// The inner braces end the first game's life before the second is constructed.
TEST_F(OptionsWindowsTest, TheControlsWindowShowsTheGamesPlugInAndTheVideoWindowTellsTheBrightness)
{
    {
        CAnsweringGame game;
        auto controls = MakeDefaultControlConfiguration(false);
        auto* window = new CConfigControlWindow(m_screen, controls.get());
        // Compares the whole list, so opening the window must send this one message and nothing
        // else.
        ASSERT_EQ(game.m_Seen, std::vector{CGetConfigControlWindowPluginMessage::TypeId()});
        EXPECT_EQ(game.m_pAsker, window);
        // The plug-in stands between the tabs and the joystick's name.
        CJWindow* tabs = window->GetFirstChild();
        ASSERT_NE(tabs, nullptr);
        CJWindow* plugin = tabs->GetNextSibling();
        ASSERT_NE(plugin, nullptr);
        EXPECT_STREQ(plugin->GetCaptionText(), "Plug-in");
        EXPECT_GE(plugin->GetRect().top, tabs->GetRect().bottom);
        ASSERT_NE(plugin->GetNextSibling(), nullptr);
        EXPECT_GE(plugin->GetNextSibling()->GetRect().top, plugin->GetRect().bottom);
        window->Destroy();

        auto* video = new CVideoOptionsWindow(m_screen);
        video->GetBrightnessSlider()->SetPosition(50, false);
        EXPECT_EQ(game.m_Seen.back(), CChangedGammaMessage::TypeId());
        // Position 50 is the middle of the slider: 1 + 50 / 200 = 1.25.
        EXPECT_FLOAT_EQ(game.m_fBrightness, 1.25f);
        video->Destroy();
    }
    // The role-playing game's object leaves both alone.
    CTestGame game;
    // The message is built by hand and given straight to the game, so a null m_pResult afterwards
    // means that the game supplied no plug-in.
    CGetConfigControlWindowPluginMessage plugin(m_screen);
    EXPECT_FALSE(game.HandleMessage(plugin));
    EXPECT_EQ(plugin.m_pResult, nullptr);
    CChangedGammaMessage changed(1.25f);
    EXPECT_FALSE(game.HandleMessage(changed));
}

// Walks one set of controls through four openings of the window. The steps depend on each other:
// the controls carry over from one opening to the next, and the file must stay without a control
// section until the last OK.
TEST_F(OptionsWindowsTest, CancelAsksOnlyAfterAChangeAndYesPutsTheOpeningBindingsBack)
{
    auto controls = MakeDefaultControlConfiguration(true);
    // Returns a CWindowRef instead of a plain pointer because the tests ask whether the window is
    // gone: Get() answers null once it has been destroyed.
    const auto openWindow = [&] {
        auto* window = new CConfigControlWindow(m_screen, controls.get());
        m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
        return CWindowRef<CConfigControlWindow>(window);
    };
    // Acts as a click by sending the parent the child's clicked notification, then runs a frame so
    // that the effect can be seen. Captions must match exactly, including the spaces around them.
    // A caption that matches no direct child sends nothing and still runs the frame, and the
    // window must not be null.
    const auto press = [&](CJWindow* window, const char* caption) {
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling())
            if (std::string(child->GetCaptionText()) == caption) window->NotifyParent(child, kNotifyClicked);
        Frame();
    };
    // Looks through the screen's direct children for the question; null means that it is not open.
    const auto dialog = [&]() -> CJWindow* {
        for (CJWindow* child = m_screen->GetFirstChild(); child; child = child->GetNextSibling())
            if (dynamic_cast<CLoseChangesDialog*>(child)) return child;
        return nullptr;
    };

    // The joystick set-up has no control panel to start here: the window stays as it was.
    CWindowRef<CConfigControlWindow> window = openWindow();
    press(window.Get(), " Joystick Setup and Calibration ");
    ASSERT_NE(window.Get(), nullptr);
    EXPECT_EQ(dialog(), nullptr);
    // OK without changes closes without writing; CANCEL without changes closes without asking.
    press(window.Get(), "    OK    ");
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_FALSE(Holds("Control Configuration"));
    window = openWindow();
    press(window.Get(), " CANCEL ");
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_EQ(dialog(), nullptr);

    // After a change, CANCEL asks; No keeps the change, Yes restores and closes.
    window = openWindow();
    // Changes the bindings behind the window's back, directly in the configuration. CANCEL must
    // still notice, so the comparison is with the bindings themselves and not with clicks made in
    // the window.
    controls->SetBinding(kControlChat, 0x10, 0, 0, 0);
    press(window.Get(), " CANCEL ");
    ASSERT_NE(window.Get(), nullptr);
    ASSERT_NE(dialog(), nullptr);
    press(dialog(), " No ");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(controls->GetAction(kControlChat).key, 0x10u);
    // No closed only the question, so the same window is still open here and can take the reset.
    // The default chat key is 20.
    press(window.Get(), "Reset To Default Controls");
    EXPECT_EQ(controls->GetAction(kControlChat).key, 20u);
    controls->SetBinding(kControlChat, 0x11, 0, 0, 0);
    press(window.Get(), " CANCEL ");
    press(dialog(), " Yes ");
    // Runs one more frame than the one inside press before the controls window is expected to be
    // gone.
    Frame();
    EXPECT_EQ(window.Get(), nullptr);
    // The key is 20, as it was when this window opened; neither the 0x10 set earlier nor the 0x11
    // set just before CANCEL survives.
    EXPECT_EQ(controls->GetAction(kControlChat).key, 20u);
    EXPECT_FALSE(Holds("Control Configuration"));

    // OK after a change saves.
    window = openWindow();
    controls->SetBinding(kControlChat, 0x12, 0, 0, 0);
    press(window.Get(), "    OK    ");
    // The file holds the key in decimal, so 0x12 appears as 18, followed by the three zeros given
    // to SetBinding.
    EXPECT_TRUE(Holds("Multiplayer Chat=18,0,0,0"));
}

// The open window looks for another joystick every 2 s: one plugged in brings its own saved
// bindings after the old device's were saved, and unplugging it brings those back.
TEST_F(OptionsWindowsTest, TheControlsWindowSwapsInTheBindingsOfAJoystickPluggedInWhileItIsOpen)
{
    // The headless joystick list is shared by the whole process, so it is emptied before the
    // controls are made; otherwise they could start with a device instead of "NO JOYSTICK".
    mmjHeadlessReset();
    // The section is named after the device that will be plugged in later, and it binds one
    // control only. That leaves the chat key to show what happens to a control the section does
    // not mention.
    Put("Config.INI", "[Options]\r\nControler ID Number=1\r\n[Unknown Joystick Control Configuration]\r\n"
                      "General Select=0,0,2,0\r\n");
    auto controls = MakeDefaultControlConfiguration(true);
    ASSERT_STREQ(controls->GetJoystickName(), "NO JOYSTICK");
    auto* window = new CConfigControlWindow(m_screen, controls.get());
    m_screen->AddChildAtTop(window, 0, nullptr, 0, 0, kPlaceNoGrow);
    // Searches the captions of the window's direct children, which tells whether the label was
    // updated and not just the configuration.
    const auto showsName = [&](const char* name) {
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling())
            if (std::string(child->GetCaptionText()) == name) return true;
        return false;
    };
    controls->SetBinding(kControlChat, 0x12, 0, 0, 0);  // not saved yet

    mmjHeadlessJoystick pad;
    pad.info.axes = 2;
    pad.info.buttons = 4;
    pad.info.max = 1000;
    pad.position.x = pad.position.y = 500;
    mmjHeadless().joysticks.push_back(pad);
    // The search for a device happens while the screen is drawn. This draw comes before the 2 s
    // are over and must change nothing, even though the device is already in the list.
    m_screen->DrawToScreen();
    EXPECT_STREQ(controls->GetJoystickName(), "NO JOYSTICK") << "not looked for again yet";
    Sleep(2000);
    m_screen->DrawToScreen();
    EXPECT_STREQ(controls->GetJoystickName(), "Unknown Joystick");
    EXPECT_TRUE(showsName("Unknown Joystick"));
    // The saved "0,0,2,0" gives joystick mask 2 and clears the mouse mask, which is 1 in the
    // defaults. Checking both shows that the entry replaces the whole binding and is not merged
    // into it.
    EXPECT_EQ(controls->GetAction(kControlSelect).joystickMask, 2u) << "the new device's bindings";
    EXPECT_EQ(controls->GetAction(kControlSelect).mouseMask, 0u);
    EXPECT_EQ(controls->GetAction(kControlChat).key, 0x12u) << "one its section lacks stays as it was";
    EXPECT_TRUE(Holds("Multiplayer Chat=18,0,0,0")) << "the old device's bindings were saved first";

    // The device stays in the list and is only marked as unplugged, so its absence has to be
    // noticed from its state.
    mmjHeadless().joysticks[0].unplugged = true;
    Sleep(2000);
    m_screen->DrawToScreen();
    EXPECT_STREQ(controls->GetJoystickName(), "NO JOYSTICK");
    EXPECT_TRUE(showsName("NO JOYSTICK"));
    // Back to joystick mask 0 and mouse mask 1, the values that Select had before the device
    // appeared.
    EXPECT_EQ(controls->GetAction(kControlSelect).joystickMask, 0u);
    EXPECT_EQ(controls->GetAction(kControlSelect).mouseMask, 1u);
    window->Destroy();
    // Leaves no device behind for the tests that run after this one.
    mmjHeadlessReset();
}

// Hosting or joining a game makes the local player's controls again: a window still open on the
// old ones closes without asking, and a binding it was capturing gives the input back.
TEST_F(OptionsWindowsTest, TheControlsWindowClosesWhenItsControlsAreMadeAgain)
{
    auto controls = MakeDefaultControlConfiguration(true);
    auto* opened = new CConfigControlWindow(m_screen, controls.get());
    m_screen->AddChildAtTop(opened, 0, nullptr, 0, 0, kPlaceNoGrow);
    // The reference is what tells later whether the window has gone; the plain pointer is not used
    // after the controls are reset.
    const CWindowRef<CConfigControlWindow> window(opened);
    // A depth-first search for the first binding row at any depth, since the rows need not be
    // direct children. A lambda cannot name itself, so it is passed to itself as the second
    // argument.
    const auto firstRow = [](CJWindow* window, const auto& self) -> CControlBindingButton* {
        if (auto* row = dynamic_cast<CControlBindingButton*>(window)) return row;
        for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNextSibling())
            if (CControlBindingButton* row = self(child, self)) return row;
        return nullptr;
    };
    CControlBindingButton* row = firstRow(opened, firstRow);
    ASSERT_NE(row, nullptr);
    // Clicking a row starts capturing a binding, which turns the screen's input off. The change to
    // the chat key then creates the state in which CANCEL would ask, so the missing question at
    // the end means something.
    row->Click();
    controls->SetBinding(kControlChat, 0x10, 0, 0, 0);
    ASSERT_FALSE(m_screen->IsInputEnabled());

    // Destroys the configuration while the window still shows it. The window has to find this out
    // on the next draw, and it must be gone after the frame that follows.
    controls.reset();
    m_screen->DrawToScreen();
    Frame();
    EXPECT_EQ(window.Get(), nullptr);
    EXPECT_TRUE(m_screen->IsInputEnabled());
    for (CJWindow* child = m_screen->GetFirstChild(); child; child = child->GetNextSibling())
        EXPECT_EQ(dynamic_cast<CLoseChangesDialog*>(child), nullptr);
}

// Follows the options from the file into the window and back. Opening the window loads them, the
// controls change them, and destroying the window writes them, so the file is not examined before
// Destroy.
TEST_F(OptionsWindowsTest, TheNetworkOptionsAreLoadedWhenTheWindowOpensAndSavedWhenItGoes)
{
    Put("Config.INI", "[Options]\r\nWeapon AutoSwitch=0\r\n[Net Game]\r\nPlayer Name=Bob\r\nPlayer Color 1=12\r\n"
                      "Player Color 2=many\r\n");
    auto* window = new CNetworkOptionsWindow(m_screen);
    // A reference to the shared options and not to anything inside the window, so it can still be
    // read after the window is destroyed.
    const CNetGameOptions& options = GetNetGameOptions();
    EXPECT_STREQ(options.m_Name.GetCString(), "Bob");
    EXPECT_EQ(window->GetColourSlider(0)->GetPosition(), 12);
    EXPECT_EQ(window->GetColourSlider(1)->GetPosition(), 100) << "not a number: the current value stays";
    EXPECT_FALSE(options.m_bWeaponAutoSwitch);
    window->GetColourSlider(1)->SetPosition(315, false);
    window->GetNameEdit()->SetCaption("Alice");
    window->Destroy();
    EXPECT_STREQ(options.m_Name.GetCString(), "Alice");
    // The text spans the section's header and its three lines, so it also checks their order, and
    // that 315 took the place of the unreadable "many".
    EXPECT_TRUE(Holds("[Net Game]\r\nPlayer Name=Alice\r\nPlayer Color 1=12\r\nPlayer Color 2=315\r\n"))
        << Get("Config.INI");
    EXPECT_TRUE(Holds("Weapon AutoSwitch=0")) << "read, never written here";
}

// Checks the layout through relations between rectangles; the name field's width of 230 is the one
// fixed size.
TEST_F(OptionsWindowsTest, TheNetworkOptionsSlidersRunUnderTheNameAndTheWindowHoldsThem)
{
    auto* window = new CNetworkOptionsWindow(m_screen);
    const RECT name = window->GetNameEdit()->GetRect();
    const RECT preview = window->GetPreview()->GetRect();
    EXPECT_EQ(name.right - name.left, 230);
    EXPECT_EQ((preview.left + preview.right) / 2, (name.left + name.right) / 2) << "the preview centred over the name";
    // Holds the preview's bottom edge for the first slider and the previous slider's top edge for
    // the second, so each must start lower than the one before.
    std::int32_t below = preview.bottom;
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        const RECT slider = window->GetColourSlider(which)->GetRect();
        EXPECT_EQ(slider.left, name.left);
        EXPECT_EQ(slider.right, name.right);
        EXPECT_GT(slider.top, below) << "each row below the one before";
        EXPECT_LE(slider.right, window->GetWidth());
        below = slider.top;
    }
    window->Destroy();
}

}  // namespace
