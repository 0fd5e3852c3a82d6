#pragma once
// vlUiBigIcons: the icon view that shows a large picture for the current selection of a flow
// and cross-fades to another when the selection moves. Its pictures are textures that the
// front end's loader (vlUiAsyncIo) pages in: a picture not yet there is not drawn and its fade-in
// waits. "ui:screen_dissolve" plays as a picture starts to fade in.
//
// Contract: main thread only. At most 2 display types and 170 icons: AddDisplayType and AddIcon
// refuse more (and a render type other than alpha-blended or additive, and an icon of a display
// type not added) with a report. Names are cut to 15 (display types) and 29 (pictures)
// characters. The view owns its sound; the loader is reached through vlUiAsyncIo::GetInstance
// and may be absent (then nothing is shown).

#include "racing/uikit/IconBase.h"

class sndControl;

class vlUiBigIcons : public vlUiIconBase {
public:
    static constexpr int kMaxDisplayTypes = 2;
    static constexpr int kMaxIcons = 170;
    enum RenderType : std::int32_t { kAlphaBlended = 0, kAdditive = 1 };

    struct DisplayType : vlUiIconBase::DisplayType {
        float        Scale = 1.0f;
        std::int32_t renderType = kAlphaBlended;
    };
    using IconRecord = vlUiIconBase::IconRecord;

    vlUiBigIcons(const char* name, int priority, uiMaster* parent = nullptr);
    ~vlUiBigIcons() override;

    const char* GetClassName() const override { return "vlUiBigIcons"; }
    bool        IsA(const char* name) const override;

    // The new display type's index, or -1 (with a report) past 2 or for an unknown render type.
    int AddDisplayType(const char* name, int renderType);
    // Announces the picture to the loader and adds the icon; the icon count after it, unchanged
    // (with a report) past 170 icons or for a display type not added.
    int AddIcon(int groupId, const char* textureName, int displayType, int key);
    void SetBlendColor(const float colour[4], int displayType);

    void Update() override;
    void DoRendering() override;
    void Build() override;
    void RegisterTuneFields(datParser& parser) override;
    void Reset() override;
    void BeginExit() override;
    void PrepareForUsage() override;
    void SetCurrentIcon(vlUiFlowControl::SelectionGroup* group, vlUiFlowControl::Item* item, bool startDelay) override;
    bool IsIconReady(int index, bool current) override;
    void RenderIcon(int index, float opacity, bool current) override;
    void OnIconShown() override;

    int                GetIconCount() const { return m_iconCount; }
    const IconRecord&  GetIcon(int index) const { return m_icons[index]; }
    const DisplayType& GetDisplayType(int index) const { return m_types[index]; }

private:
    const DisplayType* TypeOf(int icon) const { return icon >= 0 ? &m_types[m_icons[icon].displayType] : nullptr; }

    DisplayType  m_types[kMaxDisplayTypes];
    std::int32_t m_typeCount = 0;
    IconRecord   m_icons[kMaxIcons];
    std::int32_t m_iconCount = 0;
    sndControl*  m_dissolve = nullptr;   // owned, from Build
};
