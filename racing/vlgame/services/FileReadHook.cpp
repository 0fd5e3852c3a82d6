#include "racing/vlgame/services/FileReadHook.h"

#include "racing/vlgame/frontend/loading/LoadingScreen.h"
#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/Stream.h"

namespace {

FileDevice        g_wrapped{};
const FileDevice* g_previous = nullptr;

int ReadHook(int handle, void* buffer, int count) { return vlLoadingScreen::ReadHook(*g_previous, handle, buffer, count); }

} // namespace

void vlWrapFileDevice()
{
    const FileDevice* current = Stream::GetReadOnlyDevice();
    if (!current || current == &g_wrapped)
        return;
    g_previous = current;
    g_wrapped = *current;
    g_wrapped.Read = ReadHook;
    Stream::SetReadOnlyDevice(&g_wrapped);
}

const FileDevice* vlGetWrappedFileDevice() { return g_previous ? &g_wrapped : nullptr; }
