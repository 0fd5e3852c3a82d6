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

#include "racing/uikit/icons/IconTable.h"

class sndControl;

// A big icon's display type: the base's fields, the picture's scale and how it is blended.
struct vlUiBigIconType : vlUiIconBase::DisplayType {
    float        Scale = 1.0f;
    std::int32_t renderType = 0;   // vlUiBigIcons::RenderType
};

class vlUiBigIcons : public vlUiIconTable<vlUiBigIconType, vlUiIconBase::IconRecord, 2, 170> {
public:
    enum RenderType : std::int32_t { kAlphaBlended = 0, kAdditive = 1 };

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

    void Build() override;
    void RegisterTuneFields(datParser& parser) override;
    void PrepareForUsage() override;
    bool IsIconReady(int index, bool current) override;
    void RenderIcon(int index, float opacity, bool current) override;
    void OnIconShown() override;

private:
    sndControl*  m_dissolve = nullptr;   // owned, from Build
};
