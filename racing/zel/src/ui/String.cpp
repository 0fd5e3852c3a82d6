/*
 * Holds text either as a heap copy sized to each text or in a fixed buffer that cuts what is too
 * long; m_fixed above zero selects the second. m_text is never null: with nothing owned it points
 * at a literal, which m_owned keeps from being deleted.
 */
#include "racing/zel/src/ui/String.h"

#include <algorithm>
#include <cstring>

namespace {
char* Duplicate(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// The size counts the terminator, so a size of 4 stores "hello" as "hel"; it must be at least 1.
void CopyCut(char* buffer, int size, const char* text)
{
    const std::size_t length = std::min(std::strlen(text), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
}  // namespace

uiString::uiString(int capacity)
{
    if (capacity > 0) {
        m_text = new char[capacity + 1]();
        m_owned = true;
        m_fixed = capacity + 1;
    }
}

uiString::uiString(const char* text, bool adopt)
{
    if (adopt && text) {
        m_text = const_cast<char*>(text);
        m_owned = true;
    } else {
        Set(text);
    }
}

uiString::~uiString() { Free(); }

void uiString::Free()
{
    if (m_owned)
        delete[] m_text;
    m_text = const_cast<char*>("");
    m_owned = false;
}

void uiString::Set(const char* text)
{
    // Setting our own text again must stop here, as Free would delete it before the copy.
    if (text == m_text)
        return;
    if (m_fixed > 0) {
        CopyCut(m_text, m_fixed, text ? text : "");
        return;
    }
    Free();
    if (text && *text) {
        m_text = Duplicate(text);
        m_owned = true;
    }
}

void uiString::Set(const char* text, int capacity)
{
    char* buffer = new char[capacity + 1];
    CopyCut(buffer, capacity + 1, text ? text : "");   // before Free: text may be our own
    Free();
    m_text = buffer;
    m_owned = true;
    m_fixed = capacity + 1;
}
