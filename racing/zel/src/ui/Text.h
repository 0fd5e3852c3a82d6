#pragma once
// The text elements: uiText (box, alignment, scale and drop shadow over the font's draw
// parameters), uiDynamicText (a run-time wide text of fixed capacity) and uiTranslatedText (the
// string-table entry of a key, looked up again when the language changes).
//
// Contract: main thread only. Texts longer than a dynamic text's capacity and keys longer than
// 51 characters are cut to fit. A dynamic text without a font warns once and uses the default.

#include <cstdint>

#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/ui/Visual.h"

class uiText : public uiVisualWithBlendColor {
public:
    uiText(const char* name, int x, int y, int priority, uiMaster* parent = nullptr);

    void Update() override;
    void TuneLoaded() override { Relayout(); }
    void RegisterTuneFields(datParser& parser) override;
    const char* GetClassName() const override { return "uiText"; }
    bool        IsA(const char* name) const override;
    virtual void SetBBox(int width, int height);
    virtual void SetBBoxCorner(int right, int bottom);
    virtual void SetFixedPitch(bool on);
    virtual void SetFixedPitchWidth(int pixels);
    virtual void SetAlignment(int alignment);
    virtual void MeasureText(std::int32_t*, std::int32_t*) {}
    virtual void SetShadowEnabled(bool on) { m_shadow = on; }
    virtual void SetShadowOffset(int x, int y);
    virtual void SetShadowColor(ColorEventData& payload, bool post = true);
    virtual void SetShadowColorRGBA(float red, float green, float blue, float alpha, bool post = true);
    void SetScale(float x, float y);

    const txtDrawParams& GetDrawParams() const { return m_params; }
    int GetBBoxWidth() const { return m_boxWidth; }
    int GetBBoxHeight() const { return m_boxHeight; }

protected:
    void Relayout();
    // Fresh parameters with this text's box and scale, left aligned, for measuring.
    txtDrawParams MeasureParams() const;
    // The shadow pass (when enabled) and the text pass; draw(x, y) draws with m_params.
    template <class Draw> void DrawPasses(Draw draw);

    txtDrawParams m_params;
    std::int32_t  m_boxWidth = 2001;
    std::int32_t  m_boxHeight = 2001;
    std::int32_t  m_alignment = 1;
    bool          m_shadow = false;
    float         m_shadowColor[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    std::int32_t  m_shadowX = 3;
    std::int32_t  m_shadowY = 3;
    float         m_scaleX = 1.0f;
    float         m_scaleY = 1.0f;
};

class uiDynamicText : public uiText {
public:
    // A capacity of -1 takes the initial text's length.
    uiDynamicText(const char* name, int x, int y, int priority, const char* text, int capacity, uiMaster* parent = nullptr);
    uiDynamicText(int x, int y, int priority, const char* text, int capacity, uiMaster* parent = nullptr);
    ~uiDynamicText() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void DoRendering() override;
    void MeasureText(std::int32_t* width, std::int32_t* height) override;
    const char* GetClassName() const override { return "uiDynamicText"; }
    bool        IsA(const char* name) const override;
    virtual void SetText(const std::uint16_t* text);
    virtual void SetTextPayload(WideStringEventData& payload);
    virtual void SetTextAscii(const char* text);
    virtual void SetTextFromTable(const char* key);
    virtual void SetCapacity(int characters);
    virtual void SetFont(int number);
    // A font by its name; an unknown name falls back as txtGetFontTex does.
    void SetFontByName(const char* name);

    const std::uint16_t* GetText() const { return m_buffer; }

private:
    std::uint16_t*             m_buffer = nullptr;  // owned: capacity + 1 characters
    txtFontTex*                m_font = nullptr;    // one reference
    bool                       m_defaultFontAsked = false;   // since the font was last set
    std::int32_t               m_capacity = 0;
    uiRef<WideStringEventData> m_payload;
};

class uiTranslatedText : public uiText {
public:
    static constexpr int kKeySize = 52;

    uiTranslatedText(const char* name, const char* key, int x, int y, int priority, uiMaster* parent = nullptr);

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    void DoRendering() override;
    void LanguageChanged(int flag) override;
    void MeasureText(std::int32_t* width, std::int32_t* height) override;
    const char* GetClassName() const override { return "uiTranslatedText"; }
    bool        IsA(const char* name) const override;
    virtual void SetKeyPayload(TextKeyEventData& payload);
    virtual void SetKey(const char* key);

    const char*      GetKey() const { return m_key; }
    const txtString& GetString() const { return m_string; }

private:
    char                    m_key[kKeySize] = {};
    txtString               m_string;
    uiRef<TextKeyEventData> m_payload;
};
