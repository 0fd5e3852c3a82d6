/*
 * Assembles an option form's menus around one shared flow control. CreateMenus has to run first,
 * because the navigator is built from the menus' pointers and the pictures are added to the big
 * icons. Rows are made and filled separately by the two free functions, and attaching them to the
 * flow is left to the caller.
 */
#include "racing/vlgame/frontend/widgets/FeOptionForm.h"

#include <string>

#include "racing/uikit/menus/Navigator.h"
#include "racing/vlgame/frontend/widgets/FeWidgets.h"

namespace {
// The callers' c_str() stays valid only until the end of the statement that builds the name.
std::string Named(const char* prefix, const char* part) { return std::string(prefix) + part; }
}  // namespace

void vlFeOptionMenus::CreateMenus(const char* prefix)
{
    flow = new vlUiFlowControl;
    central = new vlFeCentralMenu(Named(prefix, "Menu").c_str(), 10);
    central->SetFlowControl(flow.Get());
    icons = new vlFeIconMenu(Named(prefix, "IconMenu").c_str(), 0);
    icons->SetFlowControl(flow.Get());
    bigIcons = new vlFeBigIcons(Named(prefix, "BigIcons").c_str(), 30);
    bigIcons->SetFlowControl(flow.Get());
}

void vlFeOptionMenus::CreateNavigator(const char* prefix, uiInput* input)
{
    navigator = new vlUiNavigator(Named(prefix, "Navigator").c_str(), flow.Get(), central.Get(), icons.Get(), bigIcons.Get());
    navigator->SetInput(input);
}

void vlFeOptionMenus::Destroy()
{
    // The navigator goes first because it was given pointers to the other three. The flow control
    // is not in the list; only its reference is held here.
    for (uiWidget* w : {static_cast<uiWidget*>(navigator.Get()), static_cast<uiWidget*>(bigIcons.Get()),
                        static_cast<uiWidget*>(icons.Get()), static_cast<uiWidget*>(central.Get())})
        if (w && !(w->GetFlags() & uiWidget::kDestroyed))
            w->Destroy();
}

void vlFeOptionMenus::AddImage(std::uint32_t imageSet, int key, const char* texture)
{
    bigIcons->AddIcon(static_cast<int>(imageSet), texture, vlFeBigIcons::kRegular, key);
}

void vlFeOptionMenus::AddCarSetImages(std::uint32_t imageSet)
{
    // The index is the car set's value, in the same order as the host list's car keys: 7 is
    // motorcycles in both.
    static const char* const kImages[] = {"ui_img_filter_anyvehicle",    "ui_img_filter_lavehicles",
                                          "ui_img_filter_parisvehicles", "ui_img_filter_tokyovehicles",
                                          "ui_img_filter_lpvehicle",     "ui_img_filter_ptvehicle",
                                          "ui_img_filter_lptvehicle",    "ui_img_filter_motorcycles",
                                          "ui_img_filter_cops"};
    for (int set = 0; set < 9; ++set)
        AddImage(imageSet, set, kImages[set]);
}

vlFeOptionRow* vlFeNewOptionRow(int order, std::uint32_t imageSet, const char* variable, const char* helpKey)
{
    auto* row = new vlFeOptionRow(order, imageSet, helpKey);
    // A null variable leaves the row unbound.
    if (variable)
        row->BindVariableByName(variable, false);
    return row;
}

void vlFeAddOptionItems(vlFeOptionRow* row, std::initializer_list<vlFeOptionItem> items)
{
    for (const vlFeOptionItem& i : items)
        row->AddItem(i.key, i.icon, i.value, nullptr, i.second, i.help);
}
