#pragma once
// uiVariable: a named element holding one value, an integer or a text, that tells its
// listeners when the value changes (0xC0002328 integer, 0xC0002332 text, 0xC00023F0 cleared).
// Settings of the screens and the game live in variables found by name through the root.
//
// Contract: main thread only. Texts are copied when applied (cut to the capacity given to the
// constructor, when there is one); a value command without a payload is ignored.

#include <cstdint>

#include "racing/zel/src/ui/Widget.h"

class uiVariable : public uiWidget {
public:
    enum Type : std::int32_t { kNone = 0, kInteger = 1, kText = 2 };

    uiVariable(const char* name, int textCapacity = 0, uiMaster* parent = nullptr);
    ~uiVariable() override;

    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override;
    const char* GetClassName() const override { return "uiVariable"; }
    bool        IsA(const char* name) const override;

    int          GetType() const { return m_type; }
    std::int32_t GetInt() const { return m_int; }
    const char*  GetString() const { return m_text.Get(); }
    void         SetInt(std::int32_t value);
    void         SetString(const char* text);
    void         Clear();

private:
    void ApplyInt(IntegerEventData& payload);
    void ApplyString(ASCIIStringEventData& payload);

    std::int32_t                m_int = 0;
    uiString                    m_text;
    std::int32_t                m_type = kNone;
    uiRef<IntegerEventData>     m_intPayload;
    uiRef<ASCIIStringEventData> m_textPayload;
};
