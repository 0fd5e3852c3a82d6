// A stand-in for the installed product, for the sample package and the setup's tests (which
// also use it as the desktop's opener).
//
// Every start appends one line to the file named by $SETUP_TEST_RECORD: the program's file
// name and its arguments, separated by blanks. With $SETUP_TEST_PRODUCT_STAY set it behaves
// as a running copy: it joins the list of running copies, publishes a helper window, a tool
// window and its main window, holds its own file in use, and waits (up to a minute) for the
// close request, which it records ("closed <wParam>") before ending.

#include "platform/instances/InstanceManager.h"
#include "platform/shell/VersionRecord.h"
#include "platform/win32/files/FileLocks.h"
#include "platform/win32/ui/Messages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

PLATFORM_VERSION_RECORD(5, 1, 2, 0);

namespace {

void Record(const std::string& line)
{
    const char* path = std::getenv("SETUP_TEST_RECORD");
    if (!path)
        return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    (void)::write(fd, text.data(), text.size());
    ::close(fd);
}

} // namespace

int main(int argc, char** argv)
{
    std::string self = argv[0];
    std::string line = self.substr(self.find_last_of('/') + 1);
    for (int i = 1; i < argc; ++i)
        line += std::string(" ") + argv[i];
    Record(line);
    if (!std::getenv("SETUP_TEST_PRODUCT_STAY"))
        return 0;

    COXInstanceManager copies("Lumivane.Pictorex-QL.v4", 1024);
    const HANDLE inUse = LockFileInUse(argv[0]);
    copies.PublishWindow(1, false, 0, "DDE Server Window");
    copies.PublishWindow(2, false, WS_EX_TOOLWINDOW, "Palette");
    copies.PublishWindow(3, true, 0, "Owned dialog");
    copies.PublishWindow(4, false, 0, "Pictorex-QL 5");
    Record("running");
    for (int waited = 0; waited < 60000; waited += 5) {
        for (const InstanceWindowMessage& message : copies.TakeWindowMessages()) {
            if (message.message == WM_CLOSE) {
                Record("closed " + std::to_string(message.wParam) + " window " + std::to_string(message.windowId));
                return 0;
            }
        }
        ::usleep(5000);
    }
    (void)inUse;
    return 1;
}
