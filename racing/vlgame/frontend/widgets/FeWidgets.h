#pragma once
// The kit's heading, keyboard, icon menu, big icons and central menu as the front end uses
// them: each takes its colours from the colour table ("Colors") every frame, so they follow
// the current colour set and dim under messages; without a table they keep their last colours.
// The icon menu can follow another element's height. Main thread only.

#include "racing/uikit/icons/BigIcons.h"
#include "racing/uikit/menus/CentralMenu.h"
#include "racing/uikit/menus/IconMenu.h"
#include "racing/uikit/widgets/Heading.h"
#include "racing/uikit/widgets/Keyboard.h"

class vlFeHeading : public vlUiHeading {
public:
    vlFeHeading(const char* name, const char* textKey, int priority) : vlUiHeading(name, textKey, priority) {}
    void Update() override;

private:
    bool m_rawColors = false;
};

class vlFeKeyboard : public vlUiKeyboard {
public:
    vlFeKeyboard(const char* name, int priority) : vlUiKeyboard(name, priority) {}
    void Update() override;
    bool IsA(const char* name) const override;
    // Off: the keys dim with the colour table's message mode.
    void SetRawColors(bool on) { m_rawColors = on; }

private:
    bool m_rawColors = true;   // the keys are never dimmed
};

class vlFeBigIcons : public vlUiBigIcons {
public:
    enum DisplayType { kRegular, kController };

    vlFeBigIcons(const char* name, int priority);
    void Update() override;
};

class vlFeIconMenu : public vlUiIconMenu {
public:
    vlFeIconMenu(const char* name, int priority) : vlUiIconMenu(name, priority) {}

    void        Update() override;
    void        RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "vlFeIconMenu"; }
    bool        IsA(const char* name) const override;

    // The menu sits OffsetToIconBarY below the linked element; null unlinks it.
    void SetLinkedElement(uiVisual* element) { m_linked = element; }

    std::int32_t OffsetToIconBarY = 0;

private:
    uiRef<uiVisual> m_linked;
    bool            m_rawColors = false;
};

class vlFeCentralMenu : public vlUiCentralMenu {
public:
    vlFeCentralMenu(const char* name, int priority) : vlUiCentralMenu(name, priority) {}
    void Update() override;

private:
    bool m_rawColors = false;
};
