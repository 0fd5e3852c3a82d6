/*
 * Tests the system layer against the real machine: named mutexes, disk space, folders, module
 * paths, machine settings, program launches and COM objects. Files go into a TempFolder that
 * disappears with the test. Several tests change state of the whole process, such as the lock
 * folder, the current directory, environment variables or the COM initialization count, and put it
 * back before they end. Where another process matters, the test starts a real child and judges it
 * by its exit code or the files it leaves.
 */
#include "platform/win32/files/Folders.h"
#include "platform/win32/system/Com.h"
#include "platform/win32/system/LastError.h"
#include "platform/win32/system/MachineFolder.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/handles/Mutex.h"
#include "platform/win32/system/processes/Launch.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as an empty string, so a missing output shows up as a failed
// comparison in the test.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(NamedMutex, ExistsWhileHeldAndNotAfterTheHolderDies)
{
    TempFolder folder;
    // Mutex names are looked up in this folder, so a private one keeps programs running on the
    // same machine from colliding with the test.
    SetLockFolder(folder.Path());
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KivCurrentlyRunningMutex"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE held = CreateMutexA(nullptr, FALSE, "KivCurrentlyRunningMutex");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    HANDLE seen = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KivCurrentlyRunningMutex");
    EXPECT_NE(seen, nullptr);
    CloseHandle(seen);
    // Creating an existing name still yields a handle; only the last error tells the two outcomes
    // apart. This handle also has to be closed before the name can disappear.
    HANDLE second = CreateMutexA(nullptr, FALSE, "KivCurrentlyRunningMutex");
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    CloseHandle(second);
    CloseHandle(held);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "KivCurrentlyRunningMutex"), nullptr);

    // A holder that dies without closing leaves the name free.
    const pid_t child = ::fork();
    // The child leaves the mutex open and ends with _exit, which runs no destructors, so the
    // TempFolder it inherited is not deleted under the parent. Its code 0 says the name did exist
    // while it lived; without that, finding nothing afterwards would prove little.
    if (child == 0) {
        CreateMutexA(nullptr, FALSE, "Crashing");
        ::_exit(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Crashing") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, "Crashing"), nullptr);
    // The lock folder is a setting of the whole process and must not keep pointing at a folder
    // that is removed when the test returns.
    SetLockFolder("");
}

TEST(DiskSpace, ProductOfTheThreeFiguresIsTheFreeSpace)
{
    DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA("/", &sectors, &bytes, &freeClusters, &total));
    // The free cluster count is left out here, since a full disk may rightly report 0.
    EXPECT_GT(std::uint64_t(sectors) * bytes, 0u);
    // The product has to be exact, not rounded to a sector size: 199999999 is odd, so no figure
    // may be even, while 200000000 is 512 * 390625. 0 is a faked size like the others, so -1 is
    // passed below to end the faking.
    for (std::int64_t faked : {std::int64_t(199999999), std::int64_t(200000000), std::int64_t(0)}) {
        SetFreeDiskSpaceOverride(faked);
        ASSERT_TRUE(GetDiskFreeSpaceA("/", &sectors, &bytes, &freeClusters, &total));
        // Widening the first factor makes the whole product 64-bit; DWORD arithmetic would wrap at
        // 4 GiB.
        EXPECT_EQ(std::uint64_t(sectors) * bytes * freeClusters, std::uint64_t(faked));
    }
    SetFreeDiskSpaceOverride(-1);
    EXPECT_FALSE(GetDiskFreeSpaceA("/no/such/folder/", &sectors, &bytes, &freeClusters, &total));
}

TEST(Folders, PathQueriesFollowWin32Sizes)
{
    char small[2];
    // A buffer that is too small gets the size needed with the terminator, a large enough one the
    // length without it. For "/tmp/" that is 6, then 5, and the slash stands at index 4, needed -
    // 2.
    const DWORD needed = GetTempPathA(sizeof small, small);
    std::string temp(needed, '\0');
    EXPECT_EQ(GetTempPathA(needed, temp.data()), needed - 1);
    EXPECT_EQ(temp[needed - 2], '/');

    TempFolder folder;
    // The current directory belongs to the whole process, so it is saved here and restored before
    // the temporary folder is deleted.
    char before[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    char now[4096];
    GetCurrentDirectoryA(sizeof now, now);
    // The system reports the directory with links resolved, so the expected path is resolved too
    // in case the temporary folder lies behind one.
    EXPECT_EQ(std::string(now), std::filesystem::canonical(folder.Path()).string());
    EXPECT_FALSE(SetCurrentDirectoryA("/no/such/folder"));
    SetCurrentDirectoryA(before);
}

TEST(Module, ProgramPathAndStrings)
{
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(std::strlen(path), length);
    EXPECT_NE(std::string(path).find("platform_win32_tests"), std::string::npos);
    // When the path does not fit, the answer is the buffer size, 5, and the buffer holds 4
    // characters and a terminator.
    char cut[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof cut), 5u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::strlen(cut), 4u);

    static const StringResource title(101, "VARNHOLD");
    // The size counts the terminator: 5 bytes take "VARN", and the answer is the 4 characters
    // copied. An id with no string gives 0.
    char text[5];
    EXPECT_EQ(LoadStringA(nullptr, 101, text, sizeof text), 4);
    EXPECT_STREQ(text, "VARN");
    EXPECT_EQ(LoadStringA(nullptr, 102, text, sizeof text), 0);
}

TEST(Module, ProgramFolderSettingPlacesTheProgramInIt)
{
    ::setenv("PLATFORM_PROGRAM_FOLDER", "/games/varnhold", 1);
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    ::unsetenv("PLATFORM_PROGRAM_FOLDER");
    // Only the folder comes from the variable, and nothing here creates it; the file name is still
    // that of the running program.
    EXPECT_STREQ(path, "/games/varnhold/platform_win32_tests");
    EXPECT_EQ(length, std::strlen(path));
}

TEST(MachineFolder, AProgramBelowAMachineFileGetsItsFoldersAndNothingElse)
{
    TempFolder machine;
    std::filesystem::create_directories(machine / "programs/Tool");
    // The relative value is joined to the file's folder and loses its carriage return, while the
    // absolute one is kept as it is. A name that is not accepted, an empty value and a line
    // without an equals sign are dropped without spoiling the other lines.
    std::ofstream(machine / "win32-machine.txt") << "PLATFORM_REGISTRY_DIR=registry\r\n"
                                                    "XDG_DESKTOP_DIR=/elsewhere/desktop\n"
                                                    "LD_PRELOAD=/tmp/evil.so\n"
                                                    "TMPDIR=\n"
                                                    "not a setting\n";
    const MachineSettings expected = {{"PLATFORM_REGISTRY_DIR", machine / "registry"},
                                      {"XDG_DESKTOP_DIR", "/elsewhere/desktop"}};
    // The search climbs from the program's folder to its parents; the program itself need not
    // exist.
    EXPECT_EQ(FindMachineSettings(machine / "programs/Tool/Uninstall.exe"), expected);
    EXPECT_EQ(FindMachineSettings(machine / "setup.exe"), expected);
    // The nearest file counts.
    std::ofstream(machine / "programs/win32-machine.txt") << "TMPDIR=tmp\n";
    // The nearer file replaces the outer one and is not merged with it, so the registry folder is
    // gone, and its relative value starts from programs.
    EXPECT_EQ(FindMachineSettings(machine / "programs/Tool/Uninstall.exe"),
              (MachineSettings{{"TMPDIR", machine / "programs/tmp"}}));
    // Sharing the first letters of the path is not enough: the machine folder must be a real
    // parent.
    EXPECT_TRUE(FindMachineSettings(machine.Path() + "-not/program").empty());
}

TEST(MachineFolder, AMachineFileAnotherUserCouldHaveChosenIsIgnored)
{
    // Each case spoils one thing of a trusted machine: its file or a folder on the way down to the
    // program writable by others, the file owned by another user, or a link in its place.
    const struct {
        // The name of the case, the one change made to a well-formed machine, and whether its file
        // must then be ignored. The first case changes nothing and shows that the starting layout
        // is accepted, so a refusal in the others comes from their change.
        const char* what;
        void (*spoil)(const TempFolder& machine);
        bool        ignored;
    } cases[] = {
        {"a trusted machine", [](const TempFolder&) {}, false},
        {"a file others may write", [](const TempFolder& m) { ::chmod((m / "win32-machine.txt").c_str(), 0646); }, true},
        {"a file its group may write", [](const TempFolder& m) { ::chmod((m / "win32-machine.txt").c_str(), 0664); }, true},
        {"a machine folder others may write", [](const TempFolder& m) { ::chmod(m.Path().c_str(), 0777); }, true},
        {"a folder below it others may write", [](const TempFolder& m) { ::chmod((m / "programs").c_str(), 0757); }, true},
        {"the program's folder its group may write",
         [](const TempFolder& m) { ::chmod((m / "programs/Tool").c_str(), 0775); }, true},
        {"a file of another user",
         [](const TempFolder& m) {
             // Run as root (as CI does) the file can be given away; otherwise its group may write it.
             const std::string file = m / "win32-machine.txt";
             if (::chown(file.c_str(), 4242, 4242) != 0)
                 ::chmod(file.c_str(), 0664);
         },
         true},
        {"a link to a trusted file",
         [](const TempFolder& m) {
             // The file behind the link keeps its owner and mode, so the link alone has to cause
             // the refusal.
             std::filesystem::rename(m / "win32-machine.txt", m / "real.txt");
             std::filesystem::create_symlink(m / "real.txt", m / "win32-machine.txt");
         },
         true},
        {"a folder on the way down that is a link",
         [](const TempFolder& m) {
             std::filesystem::rename(m / "programs", m / "elsewhere");
             std::filesystem::create_directory_symlink(m / "elsewhere", m / "programs");
         },
         true},
    };
    for (const auto& c : cases) {
        TempFolder machine;
        std::filesystem::create_directories(machine / "programs/Tool");
        // The modes are then set outright, because a umask such as 002 would leave group write
        // permission and fail the unchanged case.
        std::ofstream(machine / "win32-machine.txt") << "TMPDIR=tmp\n";
        ::chmod(machine.Path().c_str(), 0755);
        ::chmod((machine / "programs").c_str(), 0755);
        ::chmod((machine / "programs/Tool").c_str(), 0755);
        ::chmod((machine / "win32-machine.txt").c_str(), 0644);
        // This has to follow the modes set above, which would otherwise undo the change.
        c.spoil(machine);
        const MachineSettings found = FindMachineSettings(machine / "programs/Tool/Uninstall.exe");
        EXPECT_EQ(found.empty(), c.ignored) << c.what;
    }
}

TEST(Launch, ArgumentsArriveUntouchedAndTheExitCodeIsKept)
{
    TempFolder folder;
    // The child writes its arguments one per line; none of them is run by a shell.
    std::string line = "/bin/sh -c \"printf '%s\\n' \\\"$@\\\" > out.txt; exit 7\" sh \"two words\" \"$(touch hacked)\" ; \"a\\\"b\"";
    PROCESS_INFORMATION info{};
    // The command line is passed as writable memory, hence data() here and a char array for the
    // missing program below. In the script, the second sh becomes $0, so "$@" starts at "two
    // words".
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.Path().c_str(),
                               nullptr, &info));
    // Until the child has ended, neither its exit code nor out.txt can be relied on.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    // The relative out.txt lands in the folder given as the child's current directory, which is
    // also where hacked would appear if a shell had run that argument.
    EXPECT_EQ(ReadFile(folder / "out.txt"), "two words\n$(touch hacked)\n;\na\"b\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "hacked"));

    char missing[] = "\"/no/such/program\" x";
    EXPECT_FALSE(CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
}

TEST(Launch, ProgramPathsAreWindowsPaths)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "Tools");
    // The exit code is the number of arguments plus 4, so the single argument "a" gives 5 in both
    // cases.
    std::ofstream(folder / "Tools/Run.sh") << "#!/bin/sh\nexit $(($# + 4))\n";
    std::filesystem::permissions(folder / "Tools/Run.sh", std::filesystem::perms::owner_all);
    // Backslashes and letter case both differ from the file on disk, so the launch has to find
    // Tools/Run.sh by Windows rules.
    const std::string windowsPath = folder.Path() + "\\TOOLS\\run.SH";
    struct Case {
        const char* application;
        std::string commandLine;
    };
    // With no application the first word names the program. With one, the first word is only what
    // the program sees as its own name and does not count as an argument.
    const Case cases[] = {
        {nullptr, "\"" + windowsPath + "\" a"},
        {windowsPath.c_str(), "first a"},
    };
    for (const Case& test : cases) {
        std::string line = test.commandLine;
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessA(test.application, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &info))
            << line;
        EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
        EXPECT_EQ(code, 5u) << line;
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

TEST(Launch, OpenerGetsTheItemAsOneArgument)
{
    TempFolder folder;
    const std::string opener = folder / "opener";
    // The script writes to a temporary name and renames it, so the polling loop cannot read a
    // half-written file. It records the argument count as well, which shows whether the item was
    // split at its space or semicolon.
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                             "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    ::setenv("PLATFORM_OPENER", opener.c_str(), 1);
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteA(nullptr, "open", "http://127.0.0.1/a b;c", nullptr, nullptr, 1));
    // ShellExecuteA reports success by a value above 32, disguised as a handle; 32 and below are
    // errors.
    EXPECT_GT(result, 32);
    // There is no process handle to wait on, so the result file is polled, for about 5 seconds at
    // most.
    for (int i = 0; i < 500 && !std::filesystem::exists(folder / "opened"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFile(folder / "opened"), "1|http://127.0.0.1/a b;c");
    EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "print", "x", nullptr, nullptr, 1)), 32);
    ::setenv("PLATFORM_OPENER", (folder / "missing").c_str(), 1);
    EXPECT_LE(reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", "x", nullptr, nullptr, 1)), 32);
    ::unsetenv("PLATFORM_OPENER");
}

// A class of this test, counting its live objects.
const CLSID CLSID_TestCounter = {0x1E57C0DE, 0x0001, 0x0002, {3, 4, 5, 6, 7, 8, 9, 10}};
const IID   IID_ITestCounter  = {0x1E57C0DE, 0x0003, 0x0004, {5, 6, 7, 8, 9, 10, 11, 12}};
int         g_liveCounters    = 0;

// Reference counting comes from the base class; the constructor and destructor only keep the live
// count, which lets the test see a leaked object. A refused interface must clear the caller's
// pointer and take no reference.
class TestCounter final : public ComObject<IUnknown> {
public:
    TestCounter() { ++g_liveCounters; }
    ~TestCounter() override { --g_liveCounters; }
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!(iid == IID_IUnknown || iid == IID_ITestCounter)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = this;
        return S_OK;
    }
};

// Registered during static initialization, so the class is known before the first test runs.
const ComClassRegistration g_testCounterClass(CLSID_TestCounter, [] { return static_cast<IUnknown*>(new TestCounter); });

TEST(Com, CreatesRegisteredClassesOnceInitialized)
{
    // Starts as a non-null pointer so that the check below can see the failed call clear it.
    void* object = &g_liveCounters;
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    // A repeated initialization answers S_FALSE but still counts, so two CoUninitialize calls are
    // needed at the end.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);

    ASSERT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_ITestCounter, &object), S_OK);
    EXPECT_EQ(g_liveCounters, 1);
    // Reaching 0 shows that the caller held the only reference and that creation kept none for
    // itself.
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
    EXPECT_EQ(g_liveCounters, 0);

    const CLSID unknown = {0x1E57C0DE, 0x0009, 0x0009, {}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), REGDB_E_CLASSNOTREG);
    // The same unknown id now serves as an interface: the object is created first and then refuses
    // it.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, unknown, &object),
              E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(g_liveCounters, 0);   // the refused object is freed
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);
    CoUninitialize();
    CoUninitialize();
}

} // namespace
