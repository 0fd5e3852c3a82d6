/*
 * Message lines and elements each pair their content with an age that showing resets to zero and
 * Update advances; growing old clears nothing here, and reads with a bad index give null, empty
 * text or false.
 */
#include "racing/vlhud/Hud.h"

#include <cmath>
#include <cstdio>

namespace {

bool Valid(int element) { return element >= 0 && element < hudHud::kElements; }

} // namespace

void hudHud::Update(float seconds)
{
    // A NaN added to an age would stay there until that line or element was shown again.
    if (!std::isfinite(seconds) || seconds < 0.0f)
        return;
    for (float& age : m_messageAge)
        age += seconds;
    for (float& age : m_elementAge)
        age += seconds;
}

// Element texts, ages, the map, its zoom and the drawn flag keep their values.
void hudHud::Reset()
{
    m_keyboard = false;
    for (bool& shown : m_shown)
        shown = false;
    for (const char*& message : m_messages)
        message = nullptr;
}

void hudHud::ShowMessage(int line, const char* key)
{
    if (line >= 0 && line < kMessageLines) {
        m_messages[line] = key;
        m_messageAge[line] = 0.0f;
    }
}

// The null key marks the line as stopped, though its age restarts too.
void hudHud::StopMessage(int line) { ShowMessage(line, nullptr); }

bool hudHud::IsMessageShowing(int line) const { return GetMessage(line) != nullptr; }

const char* hudHud::GetMessage(int line) const { return line >= 0 && line < kMessageLines ? m_messages[line] : nullptr; }

void hudHud::SetElementText(int element, const char* text)
{
    // Holds at most 63 characters plus the terminator; null becomes empty text.
    if (Valid(element))
        std::snprintf(m_text[element], kTextSize, "%s", text ? text : "");
}

void hudHud::ShowElement(int element)
{
    if (Valid(element)) {
        m_shown[element] = true;
        m_elementAge[element] = 0.0f;
    }
}

const char* hudHud::GetElementText(int element) const { return Valid(element) ? m_text[element] : ""; }

bool hudHud::IsElementShown(int element) const { return Valid(element) && m_shown[element]; }
