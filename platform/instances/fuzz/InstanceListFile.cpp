// Feeds arbitrary bytes to the running-copies list: as text to the parser, whose written form
// must read back the same, and as the list file of a private temporary folder (removed at
// exit), read and pruned under its lock as every process does.
// Inputs up to 64 KiB: a list of running copies, one short line each.
#include "platform/instances/InstanceList.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class Folder {
public:
    Folder() { ::setenv("PLATFORM_INSTANCES_DIR", m_scratch.Path().c_str(), 1); }

private:
    PrivateScratchFolder m_scratch{"instance-list-fuzz"};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Folder folder;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string written = FormatInstanceList(ParseInstanceList(text));
    if (FormatInstanceList(ParseInstanceList(written)) != written)
        std::abort();

    const InstanceList list("Fuzz.Instances");
    std::ofstream(list.ListPath(), std::ios::binary | std::ios::trunc) << text;
    const InstanceListData read = list.Read();
    // Pruning keeps only live processes, and the file now holds exactly what was kept.
    std::ifstream in(list.ListPath(), std::ios::binary);
    const std::string kept(std::istreambuf_iterator<char>(in), {});
    if (ParseInstanceList(kept).processes.size() != read.processes.size())
        std::abort();
    return 0;
}
