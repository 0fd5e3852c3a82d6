#pragma once
// What the option forms (the race options and the internet filter) are built of: a central menu
// of rows with its icon menu and big pictures under one flow control and one navigator, rows bound
// to a front-end variable, items from a table, and the big pictures of the nine car sets.

#include <cstdint>
#include <initializer_list>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Ref.h"

class uiInput;
class vlFeBigIcons;
class vlFeCentralMenu;
class vlFeIconMenu;
class vlUiNavigator;

using vlFeOptionRow = vlUiFlowControl::SelectionGroup;

// One item of a row: its text key, icon, value, the value of its picture and whether it has help.
struct vlFeOptionItem {
    const char* key;
    const char* icon;
    int         value;
    int         second;
    bool        help;
};

struct vlFeOptionMenus {
    uiRef<vlUiNavigator>   navigator;
    uiRef<vlFeCentralMenu> central;
    uiRef<vlFeIconMenu>    icons;
    uiRef<vlFeBigIcons>    bigIcons;
    uiRef<vlUiFlowControl> flow;

    // The flow control and the menus "<prefix>Menu", "<prefix>IconMenu" and "<prefix>BigIcons".
    void CreateMenus(const char* prefix);
    // The navigator "<prefix>Navigator" between them, reading the input.
    void CreateNavigator(const char* prefix, uiInput* input);
    // Destroys the navigator and the menus that are not destroyed yet.
    void Destroy();
    // The big picture of the item with value `key` of the rows showing image set `imageSet`.
    void AddImage(std::uint32_t imageSet, int key, const char* texture);
    // The pictures of car sets 0 to 8.
    void AddCarSetImages(std::uint32_t imageSet);
};

// A row at `order` showing image set `imageSet`, bound to the variable when one is named.
vlFeOptionRow* vlFeNewOptionRow(int order, std::uint32_t imageSet, const char* variable, const char* helpKey = nullptr);
void           vlFeAddOptionItems(vlFeOptionRow* row, std::initializer_list<vlFeOptionItem> items);
