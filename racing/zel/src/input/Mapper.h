#pragma once
// ioMapper: binds named game controls to input sources. Each binding (a kind 0-12 and a code)
// writes a 0-255 value into an ioValue once per frame; several bindings may share one value,
// which then keeps the largest. The bindings are saved to and loaded from a small binary
// "pcmap" file.
//
// Contract: main thread only; the mapper does not own its values, which must outlive it. At most
// kMaxBindings bindings (more are refused with a warning). Kinds and codes outside their ranges
// read as 0; a file is refused whole when its magic, version, count or any kind does not fit.

#include <cstdint>

class Stream;

struct ioValue {
    std::uint8_t value = 0;
    std::uint8_t previous = 0;
    std::uint8_t stamp = 0;      // the frame counter of its last clear
    std::uint8_t spare = 0;
};
static_assert(sizeof(ioValue) == 4);

enum ioBindingKind : std::int32_t {
    ioKindKey = 0,
    ioKindMousePosition = 1,
    ioKindMouseMotion = 2,
    ioKindMouseAllButtons = 3,
    ioKindMouseAnyButton = 4,
    ioKindMouseWheel = 5,
    ioKindPadAllButtons = 6,
    ioKindPadAnyButton = 7,
    ioKindNone = 8,
    ioKindPadAnalog = 9,
    ioKindJoystickButton = 10,
    ioKindJoystickAxis = 11,
    ioKindJoystickPov = 12,
};

class ioMapper {
public:
    // Room for a keyboard and a device binding of each of the game's 37 controls, each keyboard
    // binding a pair (either Control or either Shift key).
    static constexpr int kMaxBindings = 128;

    void Add(std::int32_t kind, std::int32_t code, ioValue* value);
    void AddPair(std::int32_t kind, std::int32_t code1, std::int32_t code2, ioValue* value);
    void Update();

    bool Read(Stream* stream, std::uint32_t version);
    bool Write(Stream* stream, std::uint32_t version) const;
    bool Load(const char* name, std::uint32_t version);
    bool Save(const char* name, std::uint32_t version) const;

    int  GetCount() const { return m_count; }
    int  GetPadIndex() const { return m_padIndex; }
    void SetPadIndex(int index) { m_padIndex = index; }
    std::int32_t GetKind(int i) const { return m_bindings[i].kind; }
    std::int32_t GetCode(int i) const { return m_bindings[i].code; }

private:
    struct Binding {
        std::int32_t kind;
        std::int32_t code;
        ioValue*     value;  // borrowed: the mapped value
    };
    std::uint8_t Source(const Binding& binding) const;

    int     m_count = 0;
    int     m_padIndex = 0;
    Binding m_bindings[kMaxBindings] = {};
};
