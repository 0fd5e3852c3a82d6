#include "rpg/core/shell/system/Clock.h"

#include "platform/win32/system/Clock.h"

namespace {

const CCounterSource* s_pSource = nullptr;

}  // namespace

std::int64_t ReadCounter()
{
    if (s_pSource)
        return s_pSource->Read();
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

std::int64_t GetCounterFrequency()
{
    if (s_pSource)
        return s_pSource->Frequency();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

void SetCounterSource(const CCounterSource* source) { s_pSource = source; }
