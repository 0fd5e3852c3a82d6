#pragma once
// The widget kit's test screen: a three-level flow shown by a central menu and an icon menu and
// moved by a navigator, a list of ten rows (or as many as asked) of which rows 1, 3 and 8 cannot
// be selected, and the
// on-screen keyboard, all driven by the screen's own input. Element positions come from the
// tune files the test writes (WriteTestScreenTune). The screen records the row clicks and the
// accepted texts it hears. Shared by the kit's tests, its benchmark and the game's front-end
// tests.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "racing/uikit/Group.h"
#include "racing/uikit/menus/CentralMenu.h"
#include "racing/uikit/menus/IconMenu.h"
#include "racing/uikit/menus/ListMenu.h"
#include "racing/uikit/menus/Navigator.h"
#include "racing/uikit/widgets/Keyboard.h"

// Tune files for the screen's elements, written into `folder` (a root's tune folder for its
// language, such as "<game folder>/tune/ui/en").
inline void WriteTestScreenTune(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    auto tune = [&](const char* name, const char* fields) {
        std::ofstream(folder / (std::string(name) + ".ui")) << "type: a\nui {\n" << fields << "}\n";
    };
    tune("TS_Central", "PosX 40\nPosY 120\nMotionBlurIterations 3\n");
    // A visual's own position keeps its name as prefix, even in the element's own file.
    tune("TS_Icons", "TS_Icons.PosX 320\nTS_Icons.PosY 400\n");
    tune("TS_List", "TS_List.PosX 380\nTS_List.PosY 40\nRowHeight 20\nBoundingBoxHeight 200\nColumn_0.Width 200\n");
}

class vlTestScreen : public vlUiGroup {
public:
    static constexpr std::uint32_t kFirstId = 500;

    explicit vlTestScreen(int rows = 10) : vlUiGroup("TestScreen", 100), m_rows(rows) {}

    static bool Selectable(int row) { return row != 1 && row != 3 && row != 8; }

    void BuildContents() override
    {
        vlUiGroup::BuildContents();
        using Group = vlUiFlowControl::SelectionGroup;
        const int counts[3] = {3, 8, 4};
        for (int level = 0; level < 3; ++level)
            groups[level] = new Group(100 * (level + 1), static_cast<std::uint32_t>(level + 1));
        for (int level = 2; level >= 0; --level)
            for (int e = 0; e < counts[level]; ++e) {
                const std::string text(static_cast<std::size_t>(e + 1), static_cast<char>('a' + level));
                const std::string icon = "icon_" + std::to_string(level) + "_" + std::to_string(e);
                groups[level]->AddItemWithText(text.c_str(), icon.c_str(), e, level < 2 ? groups[level + 1].Get() : nullptr,
                                               -1, false);
            }
        flow = new vlUiFlowControl;
        flow->SetFirstGroup(groups[0].Get());
        flow->Restart();
        central = new vlUiCentralMenu("TS_Central", 20);
        central->SetFlowControl(flow.Get());
        icons = new vlUiIconMenu("TS_Icons", 15);
        icons->SetFlowControl(flow.Get());
        navigator = new vlUiNavigator("TS_Navigator", flow.Get(), central.Get(), icons.Get(), nullptr);
        navigator->SetInput(GetInput());
        list = new vlUiListMenu("TS_List", 1, m_rows, 10, false, "navigator_largest", false);
        list->SetTextColumn(0, 12);
        list->SetInput(GetInput());
        keyboard = new vlUiKeyboard("TS_Keyboard", 5);
        list->AddEventHandlerForElement(this, vlUiListMenu::kRowClicked, &uiWidget::StandardHandler);
        keyboard->AddEventHandlerForElement(this, vlUiKeyboard::kTextAccepted, &uiWidget::StandardHandler);
    }
    void UnbuildContents() override
    {
        for (uiWidget* element : {static_cast<uiWidget*>(navigator.Get()), static_cast<uiWidget*>(central.Get()),
                                  static_cast<uiWidget*>(icons.Get()), static_cast<uiWidget*>(list.Get()),
                                  static_cast<uiWidget*>(keyboard.Get())})
            if (element)
                element->Destroy();
        navigator.Reset();
        central.Reset();
        icons.Reset();
        list.Reset();
        keyboard.Reset();
        flow.Reset();
        for (auto& group : groups)
            group.Reset();
        vlUiGroup::UnbuildContents();
    }
    // Rows, the keyboard's grid, and every element shown and enabled.
    void OnActivated() override
    {
        for (int row = 0; row < m_rows; ++row) {
            list->AddRow(kFirstId + static_cast<std::uint32_t>(row), 0, Selectable(row) ? 0 : vlUiListMenu::kNotSelectable);
            const std::uint16_t text[] = {'r', 'o', 'w', static_cast<std::uint16_t>('0' + row % 10), 0};
            list->SetCellText(row, 0, text);
        }
        keyboard->Build(9, 10, 16, "", 0x7D);
        keyboard->Show(true);
    }
    void Show()
    {
        SetEnabled(true);
        SetInputActive(true);
        for (uiWidget* element : {static_cast<uiWidget*>(central.Get()), static_cast<uiWidget*>(icons.Get()),
                                  static_cast<uiWidget*>(list.Get()), static_cast<uiWidget*>(navigator.Get())})
            element->SetEnabled(true);
    }
    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override
    {
        if (id == vlUiListMenu::kRowClicked && payload) {
            const auto* click = static_cast<const vlUiListClickData*>(payload);
            clicks.push_back({click->row, click->id});
        } else if (id == vlUiKeyboard::kTextAccepted) {
            accepted.push_back(keyboard->GetText());
        } else if (id == uiEvent::kKeyAccept && sender == GetInput()) {
            keyboard->HandleEvent(nullptr, id, nullptr);
        }
        vlUiGroup::HandleEvent(sender, id, payload);
    }

    struct Click {
        std::int32_t  row;
        std::uint32_t id;
    };
    uiRef<vlUiFlowControl::SelectionGroup> groups[3];
    uiRef<vlUiFlowControl>                 flow;
    uiRef<vlUiCentralMenu>                 central;
    uiRef<vlUiIconMenu>                    icons;
    uiRef<vlUiNavigator>                   navigator;
    uiRef<vlUiListMenu>                    list;
    uiRef<vlUiKeyboard>                    keyboard;
    std::vector<Click>                     clicks;
    std::vector<std::string>               accepted;

private:
    int m_rows;
};
