#pragma once
// vlUiButtonText: one clickable button label of the perimeter bar (also used alone by screens
// for help lines). A wide text that fades in and out, and cross-fades (swap out, change, swap in)
// when its text changes; clicks go to a target element through a handler. vlUiButtonTextStyle is
// the fade length, scale and colour that all labels of one owner share; vlUiButtonPosition is
// where a screen puts one label.
//
// Contract: main thread only. Labels hold at most kLabelSize - 1 characters; longer texts are
// cut. The style is borrowed and must outlive the label. The target is kept by name id, so a
// target destroyed meanwhile is simply not found.

#include <cstdint>

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"
#include "racing/zel/src/ui/Widget.h"

class datParser;
class uiDynamicText;

struct vlUiButtonTextStyle {
    float ShowOrHideAnimLength = 1.0f;
    float Scale = 1.0f;
    float Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // "<prefix>.ShowOrHideAnimLength", "<prefix>.Scale", "<prefix>.Color".
    void RegisterTuneFields(datParser& parser, const char* prefix);
};

struct vlUiButtonPosition {
    float XPos = 15.0f;
    float YPos = 391.0f;
    bool  RightAligned = false;

    void RegisterTuneFields(datParser& parser, const char* prefix);
};

class vlUiButtonText : public datRefCount {
public:
    static constexpr int kLabelSize = 80;
    // Every label's text box is this wide; right-aligned labels end at its right edge.
    static constexpr int kBoxWidth = 640;
    enum State : std::int32_t { kIdle = 0, kShowing = 1, kHiding = 2, kSwappingIn = 3, kSwappingOut = 4 };

    vlUiButtonText(const char* fontName, const vlUiButtonTextStyle* style);
    ~vlUiButtonText() override;
    vlUiButtonText(const vlUiButtonText&) = delete;
    vlUiButtonText& operator=(const vlUiButtonText&) = delete;
    void ReleaseRef() { Release(); }

    void Show(bool immediately);
    void Hide(bool immediately);
    // A new text swaps in when `animate`, else waits for the next idle moment; the target, event
    // id and handler are taken in any case.
    void SetLabel(const std::uint16_t* text, bool animate, uiWidget* target, std::uint32_t eventId, uiHandler handler);
    void SetLabelAscii(const char* text, bool animate, uiWidget* target, std::uint32_t eventId, uiHandler handler);
    // The string table's text for `key`; an empty or unknown key gives an empty label.
    void SetLabelFromTable(const char* key, bool animate, uiWidget* target, std::uint32_t eventId, uiHandler handler);
    // Empty at once, no target, the standard handler, event id 0.
    void Clear();
    void Update();
    // Edges do not count.
    bool HitTest(int mouseX, int mouseY) const;
    bool IsShowingOrHiding() const { return m_state == kShowing || m_state == kHiding; }
    // Posts the click to the target when it exists and receives events.
    void Click(uiWidget* sender) const;
    void SetPosition(int x, int y, int alignment);

    void SetHighlighted(bool on) { m_highlighted = on; }
    bool HasTarget() const { return m_targetId != 0; }
    const std::uint16_t* GetShownLabel() const { return m_shown; }
    const std::uint16_t* GetPendingLabel() const { return m_pending; }
    uiDynamicText*       GetText() const { return m_text.Get(); }
    float                GetProgress() const { return m_progress; }
    int                  GetState() const { return m_state; }
    bool                 IsHidden() const { return m_hidden; }
    std::uint32_t        GetEventId() const { return m_eventId; }

private:
    void BeginSwapOut();
    void BeginSwapIn();
    void ApplyPendingLabel();
    void StoreTarget(uiWidget* target, std::uint32_t eventId, uiHandler handler);

    uiRef<uiDynamicText>       m_text;
    const vlUiButtonTextStyle* m_style;   // borrowed
    std::uint16_t              m_shown[kLabelSize] = {};
    std::uint16_t              m_pending[kLabelSize] = {};
    float                      m_progress = 1.0f;
    float                      m_start = 0.0f;
    float                      m_length = 1.0f;
    std::int32_t               m_state = kIdle;
    bool                       m_hidden = false;
    bool                       m_highlighted = false;
    bool                       m_changePending = false;
    std::int32_t               m_alignment = 1;
    std::uint32_t              m_targetId = 0;
    std::uint32_t              m_eventId = 0;
    uiHandler                  m_handler;
};
