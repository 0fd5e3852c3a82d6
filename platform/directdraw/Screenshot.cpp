// The last presented picture written as the session script's picture file.

#include "platform/directdraw/DirectDrawTesting.h"

#include "platform/win32/headless/ScreenshotFile.h"

bool DirectDrawWriteScreenshot(const char* path)
{
    const DirectDrawPicture& picture = DirectDrawLastPresented();
    return !picture.pixels.empty() && WriteScreenshotFile(path, picture.pixels.data(), picture.width, picture.height);
}
