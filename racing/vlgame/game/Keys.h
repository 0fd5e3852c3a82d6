#pragma once
// The keyboard as the replay keys and the car viewer read it, by DirectInput key number: a key
// is held when it is down in the current sample and pressed when it went down between the
// previous sample and this one. The engine's keyboard answers unless another source is set.
// Main thread only.

class vlKeys {
public:
    virtual ~vlKeys() = default;
    virtual bool Held(int key) const;
    bool         Pressed(int key) const { return Held(key) && !WasHeld(key); }

    // The source in use (the engine's keyboard when none is set); SetSource(nullptr) restores it.
    static const vlKeys& Current();
    static void          SetSource(const vlKeys* source);

protected:
    virtual bool WasHeld(int key) const;
};

namespace vlKey {
constexpr int kEscape = 1, kEnter = 28, kSpace = 57, kLeftShift = 42, kRightShift = 54, kR = 19, kS = 31;
constexpr int kHome = 199, kUp = 200, kPageUp = 201, kLeft = 203, kRight = 205, kEnd = 207, kDown = 208;
constexpr int kPageDown = 209, kInsert = 210, kDelete = 211;
} // namespace vlKey
