#pragma once
// A cheat code entered at the headless keyboard from the main menu, as a person would: the first
// row's Options item, the options row's "Cheat codes" item and Enter, the code's letters typed on
// the code screen's keyboard, Enter, and Backspace back to the main menu.

#include "racing/vlgame/frontend/mainmenu/MainMenuRows.h"
#include "racing/vlgame/frontend/options/FeCheatCodes.h"
#include "racing/vlgame/tests/FrontEndKeysTestSupport.h"

#include <cstdint>
#include <string>
#include <utility>

// On a row whose values are in order: Left or Right from the value `now` towards `wanted`, Down
// once there.
inline int KeyToward(std::int32_t now, std::int32_t wanted)
{
    return now == wanted ? kKeyDown : now < wanted ? kKeyRight : kKeyLeft;
}

class CheatCodeTyper {
public:
    // `code`: lower-case letters only.
    explicit CheatCodeTyper(std::string code) : m_code(std::move(code)) {}

    // Called once a tick while the keys are idle; true once Backspace left the code screen with
    // the code entered (the main menu then shows again).
    bool Step(vlFeHUB* hub, KeyPresser& keys)
    {
        switch (m_stage) {
        case Stage::ToCheats: {
            if (!ScreenReady(hub, eMainMenu))
                return false;
            const vlFeMainMenu::Rows& rows = *static_cast<vlFeMainMenu*>(hub->GetScreen(eMainMenu))->GetRows();
            const auto*               row = rows.flow->GetCurrentGroup();
            if (row == rows.first.Get()) {
                keys.Press(KeyToward(hub->Selection(kMainSelectionVar), kOptions));
            } else if (row != rows.options.Get()) {
                keys.Press(kKeyUp);
            } else {
                const int item = rows.options->GetSelectedEntry()->item->GetSecondValue();
                keys.Press(item == kCheatCodesItem ? kKeyEnter : item < kCheatCodesItem ? kKeyRight : kKeyLeft);
                if (item == kCheatCodesItem)
                    m_stage = Stage::Typing;
            }
            return false;
        }
        case Stage::Typing: {
            auto* screen = hub ? static_cast<vlFeCheatCodes*>(hub->GetScreen(eCheatCodes)) : nullptr;
            if (!ScreenReady(hub, eCheatCodes) || screen->IsKeyboardPending() || screen->GetKeyboard()->IsFading())
                return false;
            if (m_typed < m_code.size()) {
                keys.Press(LetterKey(m_code[m_typed++]));
            } else {
                keys.Press(kKeyEnter);
                m_stage = Stage::Typed;
            }
            return false;
        }
        case Stage::Typed:
            if (!ScreenReady(hub, eCheatCodes))
                return false;
            keys.Press(kBackKey);
            m_stage = Stage::Done;
            return true;
        case Stage::Done: return true;
        }
        return false;
    }

private:
    static constexpr int kBackKey = 0x0E;
    static constexpr int kOptions = 4;         // the first row's options item
    static constexpr int kCheatCodesItem = 5;  // of the options row

    // The DirectInput number of a lower-case letter, row by row of the keyboard.
    static int LetterKey(char letter)
    {
        for (const auto& [first, letters] : {std::pair{0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}})
            for (int i = 0; letters[i]; ++i)
                if (letters[i] == letter)
                    return first + i;
        return -1;
    }

    enum class Stage { ToCheats, Typing, Typed, Done };
    Stage       m_stage = Stage::ToCheats;
    std::string m_code;
    std::size_t m_typed = 0;
};
