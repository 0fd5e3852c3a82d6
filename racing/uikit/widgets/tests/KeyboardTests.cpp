#include "racing/uikit/widgets/Keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/gfx/tests/GfxTestSupport.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/text/GfxText.h"
#include "racing/zel/src/ui/tests/UiTestSupport.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        datClock::Reset();
        datClock::SetFixedFrameTime(1.0f / 60.0f);
        datClock::Update();
        di8HeadlessReset();
        ioInit(nullptr);
        keyboard = new vlUiKeyboard("Keyboard", 0);
        probe = new uiProbe("Screen", &log);
        keyboard->AddEventHandlerForElement(probe.Get(), vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
        keyboard->AddEventHandlerForElement(probe.Get(), vlUiKeyboard::kCancelled, &uiWidget::StandardHandler);
    }
    void TearDown() override
    {
        keyboard->Destroy();
        keyboard.Reset();
        probe.Reset();
        fixture.root.Reset();
        ioShutdown();
        datClock::SetVariableFrameTime();
    }
    void Event(std::uint32_t id) { keyboard->HandleEvent(nullptr, id, nullptr); }
    // Types the keys (DirectInput codes) and runs one frame.
    void Type(std::initializer_list<int> codes)
    {
        for (int code : codes) {
            di8Headless().Key(code, true);
            di8Headless().Key(code, false);
        }
        ioUpdate();
        datClock::Update();
        fixture.root->Update();
    }

    uiRootFixture        fixture;
    std::vector<std::string> log;
    uiRef<uiProbe>       probe;
    uiRef<vlUiKeyboard>  keyboard;
};

TEST_F(KeyboardTest, TheFullLayoutFillsSevenRowsAndThePresetListFollows)
{
    struct Case { std::uint32_t flags; int rows, backspace, accept, space, set; };
    const Case cases[] = {
        {0x7D, 7, 60, 63, 67, 77},
        {0x3D, 7, 60, 63, 67, vlUiKeyboard::kNoSetCell},
        {0x05, 5, 40, 43, 47, vlUiKeyboard::kNoSetCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        keyboard->Build(9, 10, 64, "", c.flags);
        EXPECT_EQ(keyboard->GetRows(), c.rows);
        EXPECT_EQ(keyboard->GetSetCell(), c.set);
        EXPECT_EQ(keyboard->GetCell(c.backspace / 10, c.backspace % 10)->kind, vlUiKeyboardKey::kBackspace);
        EXPECT_EQ(keyboard->GetCell(c.accept / 10, c.accept % 10)->kind, vlUiKeyboardKey::kAccept);
        EXPECT_EQ(keyboard->GetCell(c.space / 10, c.space % 10)->kind, vlUiKeyboardKey::kSpace);
    }
    keyboard->Build(9, 10, 64, "", 0x7D);
    EXPECT_STREQ(keyboard->GetCell(0, 9)->label, "9");
    EXPECT_STREQ(keyboard->GetCell(3, 5)->shiftedLabel, "Z");
    EXPECT_EQ(keyboard->GetCell(3, 6)->kind, vlUiKeyboardKey::kShift);
    EXPECT_STREQ(keyboard->GetCell(4, 0)->label, "?");
    EXPECT_STREQ(keyboard->GetCell(5, 9)->label, "_");
    EXPECT_EQ(keyboard->GetCell(7, 5)->kind, vlUiKeyboardKey::kPreset);
    EXPECT_EQ(keyboard->GetCell(7, 6)->kind, vlUiKeyboardKey::kBack);

    keyboard->Build(9, 10, 200, "", 0x7D);   // the text is held to the work buffer
    EXPECT_EQ(std::string(keyboard->SetText(std::string(120, 'x').c_str())).size(), 79u);
    keyboard->Build(9, 3, 64, "", 0xFD);     // 3 columns: more rows than the list holds
    EXPECT_EQ(keyboard->GetSetCell(), vlUiKeyboard::kNoSetCell);
}

TEST_F(KeyboardTest, TheCursorStopsOnlyOnUsableKeys)
{
    keyboard->Build(9, 10, 64, "", 0x7D);
    keyboard->Show(true);
    keyboard->ResetCursor();
    EXPECT_EQ(keyboard->GetCursorCell(), 0);   // one step left of column 1
    std::set<int> visited;
    const std::uint32_t moves[] = {uiEvent::kKeyRight, uiEvent::kKeyDown, uiEvent::kKeyLeft, uiEvent::kKeyUp};
    for (int i = 0; i < 200; ++i) {
        Event(moves[(i / 7 + i) % 4]);
        const int cell = keyboard->GetCursorCell();
        const vlUiKeyboardKey* key = keyboard->GetCell(cell / 10, cell % 10);
        ASSERT_NE(key, nullptr) << cell;
        EXPECT_NE(key->kind, vlUiKeyboardKey::kAccept);   // the text is blank
        EXPECT_LT(key->kind, 10);
        visited.insert(cell);
    }
    EXPECT_GT(visited.size(), 20u);
}

TEST_F(KeyboardTest, TypedTextIsAcceptedOnceAndBlankTextIsNot)
{
    keyboard->Build(9, 10, 8, "", 0x7D);
    keyboard->Show(true);
    Event(uiEvent::kKeyAccept);
    Event(uiEvent::kKeyF1);   // a blank
    Event(uiEvent::kKeyAccept);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(keyboard->accepted);
    Event(uiEvent::kKeyF2);

    Type({30, 48, 46});   // "abc"
    EXPECT_STREQ(keyboard->GetText(), "abc");
    Event(uiEvent::kKeyAccept);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Screen:40022790");
    EXPECT_TRUE(keyboard->accepted);

    di8Headless().Key(42, true);   // Shift held: "A" by its shifted label
    Type({30, 26});                // '[' is on no key
    di8Headless().Key(42, false);
    EXPECT_STREQ(keyboard->GetText(), "abcA");
    Type({30, 30, 30, 30, 57});    // full at 7: letters and blanks are refused
    EXPECT_STREQ(keyboard->GetText(), "abcAaaa");
    Type({14});                    // Backspace still works
    EXPECT_STREQ(keyboard->GetText(), "abcAaa");

    log.clear();
    Event(uiEvent::kKeyBack);
    EXPECT_EQ(log, std::vector<std::string>{"Screen:40022791"});
    EXPECT_TRUE(keyboard->cancelled);
}

// Keys pressed before the keyboard shows (a menu walked at the arrows, letters of another
// screen: more than the device's buffer holds at once) are none of its text; letters typed while
// it fades in, more than one read takes and with Shift held for some, are.
TEST_F(KeyboardTest, TakesWhatIsTypedFromShowOnAndNothingFromBefore)
{
    constexpr int kRight = 205, kEnter = 28, kShift = 42, kE = 18, kR = 19;
    keyboard->Build(9, 10, 16, "", 0x7D);
    for (int i = 0; i < 12; ++i)
        Type({kRight, kEnter});
    Type({kE, kR, 57});
    keyboard->Show(false);
    ASSERT_TRUE(keyboard->IsFading());
    Type({30, 48, 46});   // "abc"
    di8Headless().Key(kShift, true);
    Type({32, 18});       // "DE" with Shift held
    di8Headless().Key(kShift, false);
    Type({33, 34});       // "fg", Shift let go
    for (int frame = 0; frame < 300 && keyboard->IsFading(); ++frame)
        Type({});
    ASSERT_FALSE(keyboard->IsFading());
    for (int frame = 0; frame < 30; ++frame)   // time enough for presses waiting behind others
        Type({});
    EXPECT_STREQ(keyboard->GetText(), "abcDEfg");
}

TEST_F(KeyboardTest, PresetsStoreAndRecallTexts)
{
    VLCONFIG.mPlayerSettings.SetChatPhrase(0, "hello");
    keyboard->Build(9, 10, 64, "", 0x7D);
    keyboard->Show(true);
    EXPECT_STREQ(keyboard->GetCell(7, 0)->label, "hello");
    Event(uiEvent::kKeyF4);   // into the list: the first preset
    EXPECT_TRUE(keyboard->IsInListMode());
    Event(uiEvent::kKeyAccept);   // a blank text is not accepted from the list either
    EXPECT_TRUE(log.empty());
    // Up from the first preset wraps to Back; right goes to KB_Set, up from there back to Back.
    Event(uiEvent::kKeyUp);
    EXPECT_EQ(keyboard->GetCursorCell(), 76);
    Event(uiEvent::kKeyRight);
    EXPECT_EQ(keyboard->GetCursorCell(), 77);
    Event(uiEvent::kKeyUp);
    EXPECT_EQ(keyboard->GetCursorCell(), 76);
    Event(uiEvent::kKeyBack);   // leaves the list
    EXPECT_FALSE(keyboard->IsInListMode());
    EXPECT_TRUE(log.empty());
    keyboard->Hide(true);
    EXPECT_FALSE(keyboard->IsEnabled());
    VLCONFIG.mPlayerSettings.SetChatPhrase(0, "");
}

class KeyboardDrawTest : public GfxTest {};

TEST_F(KeyboardDrawTest, DrawsTheBoxAndTheTextOnlyWhileShown)
{
    Start("memory");
    uiRootFixture       fixture;
    uiRef<vlUiKeyboard> keyboard(new vlUiKeyboard("Keyboard", 0));
    keyboard->DoRendering();   // hidden: nothing, not even the default grid
    EXPECT_FALSE(keyboard->IsBuilt());
    keyboard->Show(true);
    keyboard->ShowDuplicateNameWarning();
    for (int frame = 0; frame < 3; ++frame)
        keyboard->DoRendering();
    EXPECT_TRUE(keyboard->IsBuilt());
    EXPECT_STREQ(keyboard->GetText(), "default");
    EXPECT_EQ(keyboard->GetRows(), 7);
    keyboard->Destroy();
}

}  // namespace
