#pragma once
// vlUiIconBase: the base of the icon views, widgets that show one picture ("icon") for the
// current selection of a vlUiFlowControl and cross-fade to another when the selection changes.
// It owns the fade machine (UpdateFades, called by the derived view's drawing), the timing
// fields every view shares (display types) and the hooks through which a derived view finds,
// loads, shows and draws its icons. The navigator calls OnNavigate after every move.
//
// Contract: main thread only. The flow control is held by counted reference. Icons and display
// types are the derived view's; it passes the display types of the previous and current icon
// to UpdateFades (null for none). Display-type names are cut to 15 characters.

#include <cstdint>

#include "racing/uikit/menus/FlowControl.h"
#include "racing/zel/src/ui/Widget.h"

class vlUiIconBase : public uiWidget {
public:
    enum FadeState : std::int32_t { kIdle = 0, kSwitching = 1, kExiting = 2 };

    struct DisplayType {
        char         name[16] = {};
        std::int32_t PosX = 0, PosY = 0;
        float        BlendColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        float        LoadDelay = 0.0f;
        float        FadeOutDuration = 0.2f;
        float        FadeInDuration = 0.2f;
        float        FadeInDelay = 0.3f;
        float        StartFadeInDelay = 3.0f;
        float        ExitFadeOutDuration = 1.0f;

        void SetName(const char* text);
    };

    struct IconRecord {
        std::int32_t groupId = -1;
        std::int32_t key = -1;   // -1 matches any item of the group
        std::int32_t displayType = 0;
        char         name[32] = {};
    };

    vlUiIconBase(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiIconBase() override;

    const char* GetClassName() const override { return "vlUiIconBase"; }
    bool        IsA(const char* name) const override;

    virtual void Reset();
    virtual void BeginExit() { m_fadeState = kExiting; }
    virtual void PrepareForUsage() {}
    virtual bool IsIdle() { return true; }
    virtual void SetCurrentIcon(vlUiFlowControl::SelectionGroup* group, vlUiFlowControl::Item* item, bool startDelay) = 0;
    virtual bool IsIconReady(int index, bool current) = 0;
    virtual void RenderIcon(int /*index*/, float /*opacity*/, bool /*current*/) {}
    virtual void OnIconShown() {}

    void SetFlowControl(vlUiFlowControl* flow) { m_flow = flow; }
    void OnNavigate(int direction, const vlUiFlowControl::Path& previous, const vlUiFlowControl::Path& current);
    void UpdateFades(const DisplayType* previous, const DisplayType* current);

    int   GetFadeState() const { return m_fadeState; }
    int   GetCurrentIcon() const { return m_currentIcon; }
    int   GetPreviousIcon() const { return m_previousIcon; }
    float GetCurrentOpacity() const { return m_currentOpacity; }
    float GetPreviousOpacity() const { return m_previousOpacity; }

protected:
    // The display type's fields, "%sdt.<type name>.<field>".
    void RegisterDisplayType(datParser& parser, DisplayType& type) const;
    // Adds the tune field "<prefix>.<record>.<field>", as "dt.Regular.FovY" or "id.car.ViewerHeight".
    void AddRecordField(datParser& parser, const char* prefix, const char* record, int type, const char* field,
                        void* address) const;
    // The icon for a selection among `count` records sorted by group id and key: none (-1) for a
    // disabled or absent item, else the group's record with the item's key (its second value),
    // else the group's record with key -1, else none.
    // A template over the view's own record type, so that records larger than the base's are
    // stepped through by their own size.
    template <class Record>
    static int FindIcon(const Record* icons, int count, const vlUiFlowControl::SelectionGroup* group,
                        const vlUiFlowControl::Item* item)
    {
        if (!group || !item || item->IsDisabled())
            return -1;
        const auto id = static_cast<std::int32_t>(group->GetId());
        int        any = -1;
        for (int i = 0; i < count; ++i) {
            if (icons[i].groupId != id)
                continue;
            if (icons[i].key == item->GetSecondValue())
                return i;
            if (icons[i].key == -1 && any < 0)
                any = i;
        }
        return any;
    }
    // Opacity of an icon fading out over `duration` from `reference`: 1 down to 0.
    static float FadeOut(float duration, float reference, float now);

    bool                   m_visible = true;
    uiRef<vlUiFlowControl> m_flow;
    std::int32_t           m_currentIcon = -1;
    std::int32_t           m_previousIcon = -1;
    std::int32_t           m_fadeState = kIdle;
    float                  m_fadeOutReference = 0.0f;
    float                  m_exitReference = 0.0f;
    float                  m_selectTime = 0.0f;
    float                  m_fadeInStart = 0.0f;
    bool                   m_loaded = false;
    float                  m_previousOpacity = 0.0f;
    float                  m_currentOpacity = 0.0f;
    bool                   m_registerColours = false;
};
