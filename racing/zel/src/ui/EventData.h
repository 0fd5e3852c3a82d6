#pragma once
// The payloads that travel with UI events: counted objects that an element fills and posts.
// Every element that posts notifications keeps one payload of each kind it needs and refills it
// before posting, so a post allocates nothing. Payloads live on the heap (a post holds a
// reference for its duration); texts in payloads are borrowed for the call.
//
// Contract: main thread only. Equals and LessThan compare only payloads of the same class
// (integers as signed values, texts byte-wise); payloads of different classes are neither equal
// nor ordered.

#include <cstdint>

#include "racing/zel/src/dat/Base.h"
#include "racing/zel/src/ui/Ref.h"

class uiEventData : public datRefCount {
public:
    void ReleaseRef() { Release(); }

    // A new, empty payload of the same kind.
    virtual uiEventData* CreateNew() const = 0;
    virtual const char*  GetClassName() const = 0;
    virtual bool         IsA(const char* name) const;
    virtual bool         Equals(const uiEventData& other) const;
    virtual bool         LessThan(const uiEventData& other) const;
};

class IntegerEventData : public uiEventData {
public:
    explicit IntegerEventData(std::int32_t value = 0) : value(value) {}
    uiEventData* CreateNew() const override { return new IntegerEventData; }
    const char*  GetClassName() const override { return "IntegerEventData"; }
    bool         IsA(const char* name) const override;
    bool         Equals(const uiEventData& other) const override;
    bool         LessThan(const uiEventData& other) const override;

    std::int32_t value;
};

class ASCIIStringEventData : public uiEventData {
public:
    explicit ASCIIStringEventData(const char* text = "") : text(text) {}
    uiEventData* CreateNew() const override { return new ASCIIStringEventData; }
    const char*  GetClassName() const override { return "ASCIIStringEventData"; }
    bool         IsA(const char* name) const override;
    bool         Equals(const uiEventData& other) const override;
    bool         LessThan(const uiEventData& other) const override;

    const char* text;  // borrowed
};

class PositionEventData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new PositionEventData; }
    const char*  GetClassName() const override { return "PositionEventData"; }

    std::int32_t x = 0;
    std::int32_t y = 0;
};

class ColorEventData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new ColorEventData; }
    const char*  GetClassName() const override { return "ColorEventData"; }

    float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
};

class WideStringEventData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new WideStringEventData; }
    const char*  GetClassName() const override { return "WideStringEventData"; }

    const std::uint16_t* text = nullptr;  // borrowed
};

class TextKeyEventData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new TextKeyEventData; }
    const char*  GetClassName() const override { return "TextKeyEventData"; }

    const char* key = "";  // borrowed
};

class DurationEventData : public uiEventData {
public:
    uiEventData* CreateNew() const override { return new DurationEventData; }
    const char*  GetClassName() const override { return "DurationEventData"; }

    float seconds = 0.0f;
};

// The string table a root uses: its file name, language index and filter value.
class uiStringTableRecord : public uiEventData {
public:
    static constexpr int kNameSize = 32;

    uiEventData* CreateNew() const override { return new uiStringTableRecord; }
    const char*  GetClassName() const override { return "uiStringTableRecord"; }
    void         Assign(const char* name, std::int32_t language, std::int32_t third);
    bool         Matches(const uiStringTableRecord& other) const;

    char         name[kNameSize] = {};
    std::int32_t language = 0;
    std::int32_t third = -1;
};

// `payload` as kind T when it is one, else null.
template <class T>
T* uiPayloadAs(uiEventData* payload)
{
    return dynamic_cast<T*>(payload);
}
