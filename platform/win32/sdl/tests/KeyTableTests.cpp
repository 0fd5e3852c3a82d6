/*
 * Checks that the key table's lookups by scancode, number, virtual key and name agree with one
 * another. Each case starts from a scancode, compares the entry's fields, then looks the same
 * entry up again by number and by name. Shared virtual keys and failed lookups are checked after
 * the loop.
 */
#include "platform/win32/sdl/SdlKeys.h"
#include "platform/win32/ui/VirtualKeys.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

namespace {

TEST(KeyTable, LookupsAgree)
{
    struct Case {
        int         sdl;
        unsigned    number;
        BYTE        virtualKey;
        const char* name;
    } const cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01, VK_ESCAPE, "Esc"},      {SDL_SCANCODE_TAB, 0x0F, VK_TAB, "Tab"},
        {SDL_SCANCODE_A, 0x1E, 'A', "A"},                   {SDL_SCANCODE_0, 0x0B, '0', "0"},
        {SDL_SCANCODE_LCTRL, 0x1D, VK_CONTROL, "Ctrl"},     {SDL_SCANCODE_RCTRL, 0x11D, VK_CONTROL, "Right Ctrl"},
        {SDL_SCANCODE_F10, 0x44, VK_F10, "F10"},            {SDL_SCANCODE_F11, 0x57, VK_F11, "F11"},
        {SDL_SCANCODE_LEFT, 0x14B, VK_LEFT, "Left"},        {SDL_SCANCODE_KP_4, 0x4B, VK_NUMPAD0 + 4, "Num 4"},
        {SDL_SCANCODE_KP_ENTER, 0x11C, VK_RETURN, "Num Enter"}, {SDL_SCANCODE_RALT, 0x138, VK_MENU, "Right Alt"},
        {SDL_SCANCODE_APPLICATION, 0x15D, VK_APPS, "Application"},
    };
    for (const Case& c : cases) {
        const KeyInfo* key = FindKeyBySdlScancode(c.sdl);
        // Stops the test on null, since the lines below read through the pointer.
        ASSERT_NE(key, nullptr) << c.name;
        EXPECT_EQ(key->keyNumber, c.number) << c.name;
        EXPECT_EQ(key->virtualKey, c.virtualKey) << c.name;
        EXPECT_STREQ(key->name, c.name);
        // Compares addresses: both lookups must answer the very same entry, not an equal copy.
        EXPECT_EQ(FindKeyByNumber(c.number), key);
        EXPECT_EQ(FindKeyByName(c.name), key);
    }
    // Where two keys share a virtual key, the main one is found.
    EXPECT_EQ(FindKeyByVirtualKey(VK_RETURN)->keyNumber, 0x1C);
    // Both Ctrl keys, 0x1D and 0x11D, carry VK_CONTROL.
    EXPECT_EQ(FindKeyByVirtualKey(VK_CONTROL)->keyNumber, 0x1D);
    // The table's name is "Right Ctrl", so name lookup has to ignore case.
    EXPECT_EQ(FindKeyByName("right ctrl")->keyNumber, 0x11D);
    EXPECT_EQ(FindKeyBySdlScancode(SDL_SCANCODE_UNKNOWN), nullptr);
    EXPECT_EQ(FindKeyByName("NoSuchKey"), nullptr);
}

} // namespace
