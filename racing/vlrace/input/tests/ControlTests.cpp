// The control mapping: default layouts by device, the device list and file names, binding names
// and texts, the ".map" files in the user-data folder (round trip, missing fields, bad entries
// and files that are not mapping files), and reading actions through the mapper.

#include "racing/vlrace/input/Control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/directinput8/headless/HeadlessInput.h"
#include "racing/vlgame/career/UserData.h"
#include "racing/zel/src/input/Input.h"

namespace {

// Checks vlControl's key and device mapping against emulated DirectInput devices and a scratch
// user-data folder. SetUp redirects the configuration folder; a test then plugs in controllers if
// it needs them, selects a device and reads the two tables: map 0 for the keyboard, map 1 for the
// chosen device. Selecting a device also reads its mapping file, so files are written first and
// table edits come after. The selection and the tables are static and outlive a test, which is why
// TearDown selects the keyboard again.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("vlrace_control_" + std::to_string(::getpid()));
        // An earlier process with the same id may have died before its TearDown; mapping files it
        // left would replace the defaults that the tests expect.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            savedConfig = config;
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        userData = vlUserDataFolder(true);
        // With an empty path, ReadFile and WriteFile would build names such as
        // "/keyboard_only.map" at the root.
        ASSERT_FALSE(userData.empty());
        di8HeadlessReset();
    }
    void TearDown() override
    {
        if (inputStarted)
            ioShutdown();
        // Done while XDG_CONFIG_HOME still names the scratch folder, so a mapping file read here
        // is not the user's.
        vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
        if (savedConfig)
            ::setenv("XDG_CONFIG_HOME", savedConfig->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    // Plugs in one emulated controller per type, in slot order. They are added after those already
    // there, so a test that wants a fresh set calls di8HeadlessReset first.
    void Controllers(std::initializer_list<BYTE> types)
    {
        int n = 0;
        for (BYTE type : types) {
            di8JoystickInfo info;
            info.product = "Controller " + std::to_string(n++);
            info.devType = type;
            info.axes = 6;
            info.buttons = 16;
            info.povs = 1;
            di8Headless().joysticks.push_back({info});
        }
        if (inputStarted)
            ioShutdown();
        // The order matters: ioInit finds the controllers put in place above, and the device list
        // is then built from them.
        ioInit(nullptr);
        inputStarted = true;
        vlControl::BuildDeviceList();
    }
    std::string ReadFile(const std::string& name) const
    {
        std::ifstream in(userData + "/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteFile(const std::string& name, const std::string& text) const
    {
        std::ofstream(userData + "/" + name, std::ios::binary) << text;
    }
    // Turns a null name into "(none)", which keeps it apart from "", the name of an unbound entry.
    static std::string Name(int map, int action)
    {
        const char* name = vlControl::GetBindingName(map, action);
        return name ? name : "(none)";
    }

    std::filesystem::path      folder;
    std::string                userData;
    std::optional<std::string> savedConfig;
    bool                       inputStarted = false;
};

TEST_F(ControlTest, DefaultLayoutsFollowTheChosenDevice)
{
    // The wheel sits in the third slot while the cases below choose a pad: an analog brake on
    // "padanalog2_z" shows that the wheel's layout is used all the same.
    Controllers({DI8DEVTYPE_GAMEPAD, DI8DEVTYPE_GAMEPAD, DI8DEVTYPE_DRIVING});
    struct Case {
        int         kind, index, action;
        const char* name;
    };
    // The wheel's layout follows the third controller slot, whichever controller is chosen.
    const Case cases[] = {
        {vlControl::kKeyboardOnly, -1, vlControl::ANALOG_STEER, ""},
        {vlControl::kMouse, -1, vlControl::ANALOG_STEER, "mouse_xaxis"},
        {vlControl::kMouse, -1, vlControl::HANDBRAKE, "mouseMiddle"},
        {vlControl::kController, 0, vlControl::ANALOG_BRAKE, "padanalog2_z"},
        {vlControl::kController, 0, vlControl::MAP, "povhat0_up"},
    };
    for (const Case& c : cases) {
        vlControl::SelectDevice(c.kind, c.index);
        EXPECT_EQ(Name(1, c.action), c.name) << c.kind << " " << c.action;
        EXPECT_EQ(Name(0, vlControl::GAS), "up_arrow");
        EXPECT_EQ(Name(0, vlControl::kUnnamedAction), "R");
    }

    di8HeadlessReset();
    Controllers({DI8DEVTYPE_GAMEPAD, DI8DEVTYPE_DRIVING});
    vlControl::SelectDevice(vlControl::kController, 1);
    // Now the wheel is chosen but sits in the second slot, so its layout is not used: the analog
    // brake is unbound.
    EXPECT_EQ(Name(1, vlControl::ANALOG_BRAKE), "");
    EXPECT_EQ(Name(1, vlControl::GAS), "padbtn_3");
    EXPECT_EQ(Name(1, vlControl::POPUP_BACK), "padbtn_3");
}

TEST_F(ControlTest, EveryBindingOfAFullKeyboardAndPadMappingIsBound)
{
    Controllers({DI8DEVTYPE_GAMEPAD});
    vlControl::SelectDevice(vlControl::kController, 0);
    vlControl       control;   // the first one in the process loads the chosen device's mapping
    // References to the static tables. They are filled after the control exists, because its
    // loading would overwrite them, and reach the mapper at the next Rebind.
    vlControl::Map& keys = vlControl::GetMap(0);
    vlControl::Map& pad = vlControl::GetMap(1);
    for (int action = 0; action < vlControl::kActionCount; ++action) {
        keys[action] = {ioKindKey, 0x50 + action};   // no Control or Shift among them
        pad[action] = {ioKindJoystickButton, action % 32};
    }
    keys[vlControl::GAS] = {ioKindKey, 0x1D};     // either Control key: two bindings
    keys[vlControl::BRAKE] = {ioKindKey, 0x2A};   // either Shift key
    control.Rebind();
    // With 36 actions, 36 keys and 36 buttons make 72, and the second Control and Shift keys bring
    // it to 74.
    EXPECT_EQ(control.Mapper().GetCount(), 2 * vlControl::kActionCount + 2);
}

// List entry 0 is the keyboard, 1 the mouse, and controllers follow from 2: slot 1 is entry 3.
TEST_F(ControlTest, DeviceListAndFileNames)
{
    Controllers({DI8DEVTYPE_GAMEPAD, DI8DEVTYPE_DRIVING});
    EXPECT_STREQ(vlControl::GetDevice(0).icon, "ui_icon_pckeyboard");
    EXPECT_STREQ(vlControl::GetDevice(1).image, "ui_pc_img_mouse 4");
    EXPECT_TRUE(vlControl::GetDevice(2).valid);
    EXPECT_STREQ(vlControl::GetDevice(2).image, "ui_pc_img_joystick");
    EXPECT_STREQ(vlControl::GetDevice(3).image, "ui_pc_img_wheel");
    EXPECT_EQ(vlControl::GetDevice(3).name[11], u'1');   // "Controller 1"
    EXPECT_FALSE(vlControl::GetDevice(4).valid);

    char name[64];
    vlControl::SelectDevice(vlControl::kMouse, -1);
    vlControl::GetDeviceFileName(name, sizeof name);
    EXPECT_STREQ(name, "mouse");
    vlControl::SelectDevice(vlControl::kController, 1);
    vlControl::GetDeviceFileName(name, sizeof name);
    // The name comes from the device type and not from the slot, so a controller keeps its file in
    // another slot, and two of one type share a file.
    EXPECT_EQ(std::string(name), "inputdevice_" + std::to_string(ioGetJoystick(1).deviceType));
    EXPECT_EQ(vlControl::FindSelectedDevice().index, 1);
    vlControl::SelectDevice(vlControl::kController, 3);   // no controller there
    vlControl::GetDeviceFileName(name, sizeof name);
    EXPECT_STREQ(name, "invalid");
    // A selection that points at no controller falls back to the keyboard here, although the file
    // name says "invalid".
    EXPECT_EQ(vlControl::FindSelectedDevice().kind, vlControl::kKeyboardOnly);
}

TEST_F(ControlTest, BindingNamesAndTexts)
{
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    EXPECT_STREQ(vlControl::FindBindingName(ioKindKey, 0), "");
    EXPECT_STREQ(vlControl::FindBindingName(ioKindKey, 181), "numpad_slash");   // the first of two
    EXPECT_STREQ(vlControl::FindBindingName(ioKindJoystickPov, 15), "povhat3_left");
    EXPECT_FALSE(vlControl::HasBindingName(ioKindKey, 58));
    EXPECT_FALSE(vlControl::HasBindingName(ioKindJoystickButton, 16));

    std::uint16_t text[8];
    EXPECT_TRUE(vlControl::GetBindingText(0, vlControl::HEADLIGHTS, text, 8));
    EXPECT_EQ(text[0], u'F');
    EXPECT_EQ(text[1], 0);
    // Unbound is a success with an empty text, while a bound key without a name is a failure: the
    // return value tells them apart.
    EXPECT_TRUE(vlControl::GetBindingText(1, vlControl::GAS, text, 8));   // unbound
    EXPECT_EQ(text[0], 0);
    vlControl::GetMap(0)[vlControl::HORN] = {ioKindKey, 58};           // a key without a name
    EXPECT_FALSE(vlControl::GetBindingText(0, vlControl::HORN, text, 8));
    EXPECT_TRUE(vlControl::GetBindingText(0, vlControl::HANDBRAKE, text, 4));   // a key: cut
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text)), u"spa");
    EXPECT_EQ(vlControl::GetHeadlightsKeyText()[0], u'F');
}

TEST_F(ControlTest, MapFileSavedAndLoadedKeepsBothTables)
{
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    vlControl::GetMap(0)[vlControl::NITRO] = {ioKindKey, 157};
    vlControl::GetMap(1)[vlControl::GAS] = {ioKindJoystickButton, 9};
    vlControl::GetMap(1)[vlControl::ANALOG_STEER] = {ioKindPadAnalog, 2};
    ASSERT_TRUE(vlControl::SaveMapping());

    const std::string text = ReadFile("keyboard_only.map");
    EXPECT_EQ(text.rfind("type: a\nmapping {\n  map0 {\n    STEER_LEFT_DVC 0\n    STEER_LEFT_KEY 203\n", 0), 0u);
    // Cuts from the opening text to just before the block's closing brace. If the opening is
    // missing, substr throws and the test fails.
    const auto blockOf = [&](const char* open) {
        const auto start = text.find(open);
        return text.substr(start, text.find("  }", start) - start);
    };
    for (const char* block : {"map0 {", "map1 {"}) {
        const std::string body = blockOf(block);
        // Two lines, DVC and KEY, for each of 36 actions, plus the end of the opening line.
        EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 1 + 72) << block;   // the block's own line first
    }
    EXPECT_NE(blockOf("map1 {").find("    HORN_DVC 0\n    HORN_KEY 0\n"), std::string::npos);

    // Selecting the same device again rereads the file; without it the checks would see the values
    // still in memory.
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    EXPECT_EQ(vlControl::GetMap(0)[vlControl::NITRO], (vlControl::Binding{ioKindKey, 157}));
    EXPECT_EQ(vlControl::GetMap(1)[vlControl::GAS], (vlControl::Binding{ioKindJoystickButton, 9}));
    EXPECT_EQ(vlControl::GetMap(1)[vlControl::ANALOG_STEER], (vlControl::Binding{ioKindPadAnalog, 2}));
    EXPECT_EQ(vlControl::GetMap(0)[vlControl::GAS], (vlControl::Binding{ioKindKey, 200}));
}

TEST_F(ControlTest, MapFileFieldsReplaceOnlyWhatTheyNameAndBadEntriesKeepTheirDefault)
{
    // GAS_KEY appears three times: 17 in its place, 3 in an unknown block inside map0, and 4 in a
    // map0 outside mapping. Just the first may count.
    WriteFile("keyboard_only.map", "type: a\nmapping {\n  map0 {\n    GAS_KEY 17\n"
                                   "    BRAKE_DVC 0\n    BRAKE_KEY 300\n"       // a key code over 255
                                   "    HORN_DVC 7\n"                          // no such kind
                                   "    NITRO_KEY 1e3\n"                       // not an integer
                                   "    MAP_DVC 10\n    MAP_KEY 15\n"
                                   "    junk { GAS_KEY 3 }\n  }\n  map1 { PAUSE_DVC 12 PAUSE_KEY 6 }\n}\n"
                                   "map0 { GAS_KEY 4 }\n");
    vlControl::SelectDevice(vlControl::kKeyboardOnly, -1);
    const vlControl::Map& keys = vlControl::GetMap(0);
    EXPECT_EQ(keys[vlControl::GAS], (vlControl::Binding{0, 17}));
    // 300 is refused and not cut to 44, so the default, 208, stays.
    EXPECT_EQ(keys[vlControl::BRAKE], (vlControl::Binding{0, 208}));
    EXPECT_EQ(keys[vlControl::HORN], (vlControl::Binding{0, 35}));
    EXPECT_EQ(keys[vlControl::NITRO], (vlControl::Binding{0, 45}));
    EXPECT_EQ(keys[vlControl::MAP], (vlControl::Binding{ioKindJoystickButton, 15}));
    EXPECT_EQ(vlControl::GetMap(1)[vlControl::PAUSE], (vlControl::Binding{ioKindJoystickPov, 6}));

    // The first three are refused. The last has the right type and a mapping block, so it is
    // accepted although it ends early; its GAS_KEY has no value and changes nothing.
    for (const char* notAMap : {"", "type: b\nmapping { map0 { GAS_KEY 17 } }", "type: a\nsomething { }",
                                "type: a\nmapping { map0 { GAS_KEY"}) {
        vlControl::Map maps[2] = {};
        const std::string text(notAMap);
        const bool read = vlControl::ReadMapping(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), maps);
        EXPECT_EQ(read, text == "type: a\nmapping { map0 { GAS_KEY") << notAMap;
        EXPECT_EQ(maps[0][vlControl::GAS], vlControl::Binding{}) << notAMap;
    }
}

TEST_F(ControlTest, ActionsReadThroughTheMapper)
{
    Controllers({DI8DEVTYPE_DRIVING});
    vlControl control;   // the first in the process loads the mapping: the tables change after
    vlControl::SelectDevice(vlControl::kController, 0);
    vlControl::GetMap(1)[vlControl::ANALOG_GAS] = vlControl::GetMap(1)[vlControl::ANALOG_BRAKE] = {ioKindJoystickAxis, 2};
    control.SetDevice(0);
    control.Rebind();
    EXPECT_TRUE(control.PedalsShareAxis());

    // Axis x full left, button 3 (gas) held, Control key on the right for nitro.
    vlControl::GetMap(0)[vlControl::NITRO] = {ioKindKey, 29};
    // Key 29 is the left Control key, but Rebind binds both, so the right one, 157, presses nitro
    // below.
    control.Rebind();
    di8Headless().joysticks[0].state.lX = 0;
    // Button names count from 1, so padbtn_3 is index 2. The high bit marks a button as held.
    di8Headless().joysticks[0].state.rgbButtons[2] = 0x80;
    di8Headless().Key(157, true);
    ioUpdate();
    control.Update();
    EXPECT_FLOAT_EQ(control.GetValue(vlControl::ANALOG_STEER), -1.0f);
    EXPECT_EQ(control.GetValue(vlControl::GAS), 1.0f);
    EXPECT_TRUE(control.IsNewlyPressed(vlControl::NITRO));
    EXPECT_FALSE(vlControl::KeyNewlyPressed(vlControl::NITRO));   // the map names the left key
    di8Headless().joysticks[0].state.lX = 32767;
    ioUpdate();
    control.Update();
    EXPECT_EQ(control.GetValue(vlControl::ANALOG_STEER), 0.0f);   // centre: the dead zone
    EXPECT_TRUE(control.IsDown(vlControl::NITRO));
    EXPECT_FALSE(control.IsNewlyPressed(vlControl::NITRO));

    // Tab for talking does not count in the frame an Alt key goes down.
    di8Headless().Key(15, true);
    di8Headless().Key(184, true);
    ioUpdate();
    EXPECT_FALSE(vlControl::KeyNewlyPressed(vlControl::TALK));
    // Tab must be up for a frame to count as a new press again. The Alt key stays held: what
    // blocks talking is Alt going down, not Alt being down.
    di8Headless().Key(15, false);
    ioUpdate();
    di8Headless().Key(15, true);
    ioUpdate();
    EXPECT_TRUE(vlControl::KeyNewlyPressed(vlControl::TALK));
}

} // namespace
