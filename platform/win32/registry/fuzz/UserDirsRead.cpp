// Feeds arbitrary bytes as the user's "user-dirs.dirs" to the new-machine values: every folder
// they name must be absolute (a relative or empty one would send a program's writes anywhere).
// Inputs up to 64 KiB: a short settings text.
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/registry/NewMachineValues.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const PrivateScratchFolder folder("user-dirs-fuzz");
    static const bool environment = [] {
        ::setenv("HOME", folder.Path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", folder.Path().c_str(), 1);
        ::unsetenv("XDG_DESKTOP_DIR");
        ::unsetenv("XDG_DATA_HOME");
        return true;
    }();
    (void)environment;
    folder.WriteFile("user-dirs.dirs", data, size);
    for (const RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
        for (const NewMachineValue& value : NewMachineValues(root, false))
            if (value.text.empty() || value.text.front() != '/')
                std::abort();
    return 0;
}
