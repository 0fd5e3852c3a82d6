#pragma once
// CLabelProperty
//
// A named entry without storage that shows a text in a class's property list (an operator sign
// shown in place of "undefined", ...). It is written as its name, "=" and an empty value;
// reading such a line changes nothing.
//
// Contract: main thread only.

#include "rpg/core/properties/Property.h"

class CLabelProperty : public CProperty {
public:
    CLabelProperty(const char* name, const char* labelText);

    const CStr& GetText() const          { return m_text; }
    void        SetText(const char* text) { m_text = text; }

    CProperty* Clone() const override { return new CLabelProperty(*this); }
    bool       IsSingleValue() const override { return false; }
    bool       IsLabel() const override { return true; }
    void       CopyValue(void*, const void*, const CProperty&) const override {}
    void       SetToDefault(void*) const override {}
    void       GetValueText(const void*, CStr& text) const override { text.Empty(); }
    void       ReadValueText(void*, const char*, CFileStream*) const override {}
    void       WriteBinary(const void*, CFileStream&) const override {}
    bool       ReadBinary(void*, CFileStream&) const override { return true; }
    void*      NewValueArray(std::uint32_t) const override { return nullptr; }

private:
    CStr m_text;
};
