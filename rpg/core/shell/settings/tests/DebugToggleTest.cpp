#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/DebugToggle.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/script/Action.h"
#include "rpg/world/parts/LayerPart.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"

#include "rpg/core/tests/DataFolderTest.h"

#include <string>
#include <vector>

// An action that records how it was run.
class CTestShout : public CAction {
    DECLARE_CLASS_INFO(CTestShout)
public:
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override
    {
        s_calls.push_back({map, triggerPart, triggerAI, instigator});
        return true;
    }
    struct Call {
        CMap*       map;
        CLayerPart* triggerPart;
        CAI*        triggerAI;
        CLayerPart* instigator;
    };
    static std::vector<Call> s_calls;
};
std::vector<CTestShout::Call> CTestShout::s_calls;
IMPLEMENT_CLASS_INFO(CTestShout, CAction, 1.0f)
void CTestShout::RegisterProperties(CClassInfo&) {}

namespace {

struct Button : CDebugToggleButton {
    bool IsPressed() const override { return m_bPressed; }
    void SetPressed(bool pressed) override { m_bPressed = pressed; }
    bool m_bPressed = false;
};

struct Window : CDebugToggleParent {
    CDebugToggleButton* AddToggleButtonAtBack(const char* caption, std::uint32_t flags, std::int32_t x, std::int32_t y) override
    {
        m_caption = caption;
        m_nFlags = flags;
        m_nX = x;
        m_nY = y;
        return &m_button;
    }
    Button        m_button;
    std::string   m_caption;
    std::uint32_t m_nFlags = 0;
    std::int32_t  m_nX = 0, m_nY = 0;
};

class DebugSettings : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        m_previous = ConfigFileName;
        SetConfigFileName(".\\Debug.INI");
    }
    void TearDown() override
    {
        SetConfigFileName(m_previous.c_str());
        DataFolderTest::TearDown();
    }
    std::string m_previous;
};

TEST_F(DebugSettings, ValuesComeFromAndGoToTheConfigurationFile)
{
    // Settings register themselves for the whole run, as the game's do.
    static CToggleSetting setting("&Trace Test", "Trace Test", true);
    static CToggleSetting unstored("Unstored", nullptr, false);
    setting.Load();  // no key: the value stays
    EXPECT_TRUE(setting.GetValue());

    IniWriteInt(ConfigFileName, "Options", "Trace Test", 2);
    setting.Load();
    EXPECT_TRUE(setting.GetValue());
    setting.Save();
    EXPECT_EQ(IniGetInt(ConfigFileName, "Options", "Trace Test", -1), 1);
    setting.SetValue(false);
    setting.Save();
    EXPECT_EQ(IniGetInt(ConfigFileName, "Options", "Trace Test", -1), 0);
    unstored.SetValue(true);
    unstored.Save();
    unstored.Load();
    EXPECT_TRUE(unstored.GetValue());

    // The game's settings are registered in order and load together.
    IniWriteInt(ConfigFileName, "Options", "Show AIs", 1);
    std::vector<CDebugSetting*> registered;
    for (std::uint32_t i = 0; i < GetDebugSettingCount(); ++i) registered.push_back(GetDebugSetting(i));
    const auto at = [&](CDebugSetting* s) { return std::find(registered.begin(), registered.end(), s) - registered.begin(); };
    EXPECT_LT(at(&g_ShowGrannyInfo), at(&g_ShowAIs));
    EXPECT_LT(at(&g_ShowAIs), at(&g_ShowCombatTester));
    EXPECT_LT(at(&g_ShowCombatTester), at(&setting));
    LoadAllDebugSettings();
    EXPECT_TRUE(g_ShowAIs.GetValue());
    EXPECT_FALSE(g_ShowCombatTester.GetValue());
    g_ShowAIs.SetValue(false);
}

TEST_F(DebugSettings, OnlyAClickOnTheSettingsOwnButtonChangesIt)
{
    static CToggleSetting setting("Show &Test", "Show Test", true);
    Window window;
    setting.CreateToggleButton(window);
    EXPECT_EQ(window.m_caption, "Show &Test");
    EXPECT_EQ(window.m_nFlags, 8u);
    EXPECT_EQ(window.m_nX, -1000);
    EXPECT_EQ(window.m_nY, -1000);
    EXPECT_TRUE(window.m_button.IsPressed());

    window.m_button.SetPressed(false);
    Button other;
    EXPECT_FALSE(setting.HandleButtonClick(&window.m_button, 1));
    EXPECT_FALSE(setting.HandleButtonClick(&other, 0));
    EXPECT_TRUE(setting.GetValue());
    EXPECT_TRUE(setting.HandleButtonClick(&window.m_button, 0));
    EXPECT_FALSE(setting.GetValue());
    EXPECT_EQ(IniGetInt(ConfigFileName, "Options", "Show Test", -1), 0);
}

TEST_F(DebugSettings, AButtonMadeWhereAnotherSettingsButtonWasChangesOnlyItsOwnSetting)
{
    static CToggleSetting first("First", "First Test", false);
    static CToggleSetting second("Second", "Second Test", false);
    Window window;
    first.CreateToggleButton(window);
    second.CreateToggleButton(window);  // the first button's storage now shows the second setting
    window.m_button.SetPressed(true);
    EXPECT_FALSE(first.HandleButtonClick(&window.m_button, 0));
    EXPECT_TRUE(second.HandleButtonClick(&window.m_button, 0));
    EXPECT_FALSE(first.GetValue());
    EXPECT_TRUE(second.GetValue());
}

TEST_F(DebugSettings, CannedActionsRunByName)
{
    CCannedObject shout;
    shout.m_pObject = new CTestShout;
    Put("Data/Canned/Shout.can", WriteText(shout));
    Put("Data/Canned/Silent.can", WriteText(CCannedObject()));
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);

    CTestShout::s_calls.clear();
    EXPECT_EQ(ExecuteCannedAction("Quest Log Updated", nullptr), -1);
    EXPECT_EQ(ExecuteCannedAction("Silent", nullptr), 0);
    EXPECT_TRUE(CTestShout::s_calls.empty());

    EXPECT_EQ(ExecuteCannedAction("Shout", nullptr), 1);
    ASSERT_EQ(CTestShout::s_calls.size(), 1u);
    EXPECT_EQ(CTestShout::s_calls[0].triggerPart, nullptr);
    CLayerPart part;  // on no map
    CLayerPart* target = &part;
    EXPECT_EQ(ExecuteCannedAction("shout", target), 1);
    ASSERT_EQ(CTestShout::s_calls.size(), 2u);
    EXPECT_EQ(CTestShout::s_calls[1].triggerPart, target);
    EXPECT_EQ(CTestShout::s_calls[1].instigator, target);
    EXPECT_EQ(CTestShout::s_calls[1].triggerAI, nullptr);
    EXPECT_EQ(CTestShout::s_calls[1].map, nullptr);
    GetCannedObjectList().UnloadAll();
}

} // namespace
