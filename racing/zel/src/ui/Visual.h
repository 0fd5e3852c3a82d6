#pragma once
// uiVisual and uiVisualWithBlendColor: positioned, showable elements, and those with a blend
// colour. Their fields ("%s.PosX", "%s.PosY", "%s.BlendColor") live in their master's tune
// file. Every setter posts its notification only when the value changes, with the element's
// own payload (no allocation).
//
// Contract: main thread only; commands act only while enabled and need their payload.

#include <cstdint>

#include "racing/zel/src/ui/Widget.h"

class uiVisual : public uiWidget {
public:
    uiVisual(const char* name, int x, int y, uiMaster* parent = nullptr);

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiVisual"; }
    bool        IsA(const char* name) const override;
    virtual void SetPosition(PositionEventData& payload);
    virtual void SetPositionXY(int x, int y);
    virtual void SetVisible(bool on);
    virtual bool IsVisible() const { return m_visible != 0; }

    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

protected:
    std::uint8_t             m_visible = 1;
    std::int32_t             m_x;
    std::int32_t             m_y;
    uiRef<PositionEventData> m_position;
};

class uiVisualWithBlendColor : public uiVisual {
public:
    uiVisualWithBlendColor(const char* name, int x, int y, uiMaster* parent = nullptr);

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiVisualWithBlendColor"; }
    bool        IsA(const char* name) const override;
    virtual void SetBlendColor(ColorEventData& payload, bool post = true);
    virtual void SetBlendColorRGBA(float red, float green, float blue, float alpha, bool post = true);
    virtual void SetBlendColorBytes(int red, int green, int blue, int alpha, bool post = true);
    virtual void SetBlendColorARGB(std::uint32_t argb, bool post = true);

    const float*  GetBlendColor() const { return m_blend; }
    std::uint32_t GetBlendColorARGB() const;

protected:
    // Stores the payload's colour in `stored`; when it changed and `post` is set, posts `event`
    // with the payload.
    void StoreColor(float (&stored)[4], ColorEventData& payload, std::uint32_t event, bool post);

    float                 m_blend[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uiRef<ColorEventData> m_color;
};
