#pragma once
// uiString: the small text holder of element and folder names. Without a fixed capacity it
// holds a copy sized to each text (or points at a shared empty text); with one it copies into
// its own buffer and cuts what does not fit. Owns what it allocates. Main thread only.

class uiString {
public:
    uiString() = default;
    // A fixed buffer of `capacity` characters and its terminator; 0 sizes to each text.
    explicit uiString(int capacity);
    // Copies `text`, or with `adopt` takes ownership of the caller's new[] allocation.
    uiString(const char* text, bool adopt);
    ~uiString();
    uiString(const uiString&) = delete;
    uiString& operator=(const uiString&) = delete;

    void Set(const char* text);
    // A new fixed buffer of `capacity` characters holding `text`, cut to fit.
    void Set(const char* text, int capacity);

    const char* Get() const { return m_text; }
    // The fixed buffer's size including the terminator; 0 when sized to each text.
    int  Capacity() const { return m_fixed; }

private:
    void Free();

    char* m_text = const_cast<char*>("");
    bool  m_owned = false;
    int   m_fixed = 0;
};
