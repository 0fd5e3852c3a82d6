#pragma once
// vlUiPerimeter: the PC front end's perimeter button bar, only as far as the screen base uses
// it so far: a group named "Perimeter" whose labels are set by SetButton (a plain text or a
// string-table key, and where clicks go). The bar's drawing, animation and clicks come with the
// bar itself. Main thread only; labels are cut to kLabelSize - 1 characters.

#include <cstdint>

#include "racing/zel/src/ui/Group.h"

class vlUiPerimeter : public uiGroup {
public:
    static constexpr int kButtons = 8;
    static constexpr int kLabelSize = 64;

    explicit vlUiPerimeter(const char* name = "Perimeter", int priority = 0, uiMaster* parent = nullptr);

    void BuildContents() override {}
    void UnbuildContents() override {}
    const char* GetClassName() const override { return "vlUiPerimeter"; }
    bool        IsA(const char* name) const override;

    // Label i shows `text`, looked up in the string table when `isKey`; clicks go to target.
    virtual void SetButton(int i, const char* text, bool isKey, uiWidget* target, std::uint32_t eventId,
                           uiHandler handler);

    const char* GetButtonText(int i) const;
    bool        IsButtonKey(int i) const;

private:
    struct Button {
        char          text[kLabelSize] = {};
        bool          isKey = false;
        std::uint32_t targetId = 0;
        std::uint32_t eventId = 0;
        uiHandler     handler = nullptr;
    };
    Button m_buttons[kButtons];
};
