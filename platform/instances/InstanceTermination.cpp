// Ending a running copy, after making sure it is one.

#include "platform/instances/InstanceManager.h"

#include "platform/instances/InstanceList.h"
#include "platform/win32/system/processes/ProcessId.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace {

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF, which a plain char above 127 may be.
std::string LowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FileNameOf(std::string path)
{
    constexpr std::string_view deleted = " (deleted)";
    // Linux adds this mark to the link target once the program file is removed or replaced, so
    // "/opt/App (deleted)" must still yield "App".
    if (path.size() > deleted.size() && path.ends_with(deleted))
        path.resize(path.size() - deleted.size());
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Two ways to qualify: a matching file name, compared without case, or the same bytes as the
// program running here. With an empty list of names the bytes alone decide.
bool RunsProductProgram(DWORD processId, std::initializer_list<std::string_view> programNames)
{
    const std::string name = LowerCase(FileNameOf(ReadProcessExecutable(processId)));
    // An unreadable link gives an empty name, which must not match an empty entry among the wanted
    // names.
    if (!name.empty() && std::any_of(programNames.begin(), programNames.end(),
                                     [&](std::string_view wanted) { return LowerCase(wanted) == name; }))
        return true;
    return FilesHoldSameBytes("/proc/" + std::to_string(processId) + "/exe", "/proc/self/exe");
}

// A descriptor that keeps naming the process it was opened for, even after it ends and its
// id is reused; -1 when the system offers none.
int OpenProcessDescriptor(DWORD processId)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(processId), 0));
#else
    (void)processId;
    // Sets the same error as a kernel without the call, so EndInstance handles both cases alike.
    errno = ENOSYS;
    return -1;
#endif
}

bool SendKill(int descriptor, DWORD processId)
{
#ifdef SYS_pidfd_send_signal
    if (descriptor >= 0)
        return ::syscall(SYS_pidfd_send_signal, descriptor, SIGKILL, nullptr, 0) == 0;
#endif
    (void)descriptor;
    return ::kill(static_cast<pid_t>(processId), SIGKILL) == 0;
}

} // namespace

bool COXInstanceManager::EndInstance(DWORD processId, std::initializer_list<std::string_view> programNames) const
{
    // Id 0 must never reach kill, where it means the whole process group of the caller.
    if (processId == 0 || processId == GetCurrentProcessId())
        return false;
    const InstanceListData data = InstanceList(m_name).Read();
    const auto entry = std::find_if(data.processes.begin(), data.processes.end(),
                                    [processId](const InstanceEntry& listed) { return listed.processId == processId; });
    if (entry == data.processes.end())
        return false;

    // Open first, then check: the checks then apply to the very process that gets the signal.
    const int descriptor = OpenProcessDescriptor(processId);
    // ENOSYS alone lets the work go on, with SendKill then using the plain id. Any other failure,
    // such as a process that is already gone, ends the attempt.
    if (descriptor < 0 && errno != ENOSYS)
        return false;
    const std::optional<ProcessIdentity> now = ReadProcessIdentity(processId);
    // The list entry is only a claim. The start time, device and inode read now must equal the
    // listed ones before the program itself is compared.
    const bool copy = now && *now == entry->identity && RunsProductProgram(processId, programNames);
    const bool ended = copy && SendKill(descriptor, processId);
    if (descriptor >= 0)
        ::close(descriptor);
    return ended;
}
