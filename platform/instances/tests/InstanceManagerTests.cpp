/*
 * Tests the list of running copies with real processes. The fixture gives each test its own list
 * folder through an environment variable and can start two kinds of children: forks that register
 * themselves, and other programs entered in the list by hand. Tests then look at the list through
 * a manager, or at the file directly, and compare it with which children are alive. Children are
 * remembered until they are reaped, so that TearDown can end those left over before it deletes the
 * folder.
 */
#include "platform/instances/InstanceList.h"
#include "platform/instances/InstanceManager.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child gets
// this process's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr const char* kName = "Test.Instances";

class InstanceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test runs at the same time from sharing a
        // list.
        m_folder = fs::temp_directory_path() / ("instances-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ::setenv("PLATFORM_INSTANCES_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override
    {
        // Killed and reaped before the folder goes, so no child is still using it.
        for (pid_t child : m_children) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        ::unsetenv("PLATFORM_INSTANCES_DIR");
        fs::remove_all(m_folder);
    }

    // A copy of this program (a fork) that registers under kName and waits to be ended.
    pid_t StartRegisteredCopy()
    {
        // The child writes to this pipe after trying to register and the parent blocks on it, so
        // counts taken after this method returns do not race with the child's start.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            // Lives in the child until SIGKILL, so its destructor never runs. The entry has to
            // disappear by pruning, as after a crash.
            COXInstanceManager copy(kName, 1024);
            const char done = copy.IsRegistered() ? 'y' : 'n';
            (void)::write(ready[1], &done, 1);
            // The child must not return, or it would go on running the tests as a second test
            // program.
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        EXPECT_EQ(::read(ready[0], &done, 1), 1);
        ::close(ready[0]);
        m_children.push_back(child);
        return child;
    }

    // Another program, started from `program` and entered in the list by hand.
    pid_t StartForeignListed(const fs::path& program)
    {
        // The argument makes the sleep program, or a copy of it, run for 30 seconds, long enough
        // to be alive during the checks.
        const char* argv[] = {program.c_str(), "30", nullptr};
        pid_t child = 0;
        EXPECT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ), 0);
        m_children.push_back(child);
        std::optional<ProcessIdentity> identity;
        // Up to 500 tries of 2 ms, about one second, for the process to show up in /proc.
        for (int tries = 0; tries < 500 && !(identity = ReadProcessIdentity(child)); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Wait for the exec to have happened (the executable is no longer ours).
        for (int tries = 0; tries < 500 && ReadProcessExecutable(child).find(program.filename().string()) == std::string::npos; ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Read again because exec changes the device and inode but keeps the start time. An
        // identity taken before it would describe the test program.
        identity = ReadProcessIdentity(child);
        EXPECT_TRUE(identity.has_value());
        // The entry carries the true identity, so EndInstance gets past that check and its
        // decision rests on the program check.
        InstanceList(kName).Update([&](InstanceListData& data) {
            data.processes.push_back({static_cast<DWORD>(child), *identity, program.string()});
            return true;
        });
        return child;
    }

    // Polls for up to about two seconds. Once reaped, the child leaves m_children, because its id
    // may be reused and TearDown must not signal a stranger.
    bool HasEnded(pid_t child)
    {
        int status = 0;
        for (int tries = 0; tries < 1000; ++tries) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                std::erase(m_children, child);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    fs::path           m_folder;
    std::vector<pid_t> m_children;
};

// Registration order is this process, then the first child, then the second, whatever their ids
// are.
TEST_F(InstanceManagerTest, ListsEveryLiveCopyInRegistrationOrder)
{
    COXInstanceManager self(kName, 1024);
    ASSERT_TRUE(self.IsRegistered());
    const pid_t first = StartRegisteredCopy();
    const pid_t second = StartRegisteredCopy();

    std::vector<DWORD> ids;
    self.GetInstanceCollection(ids);
    EXPECT_EQ(ids, (std::vector<DWORD>{static_cast<DWORD>(::getpid()), static_cast<DWORD>(first),
                                       static_cast<DWORD>(second)}));
    EXPECT_EQ(self.GetNumberOfInstances(), 3u);

    // A copy that ended (even one not yet reaped) drops out of the list.
    ::kill(first, SIGKILL);
    // The signal takes effect a little later, so this waits up to five seconds. Nobody reaps the
    // child meanwhile; it counts as gone because its state is Z.
    for (int tries = 0; tries < 2500 && self.GetNumberOfInstances() != 2u; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(self.GetNumberOfInstances(), 2u);
}

// Plants a dead id, a live id with the wrong start time, and a window of the dead process.
// Registering must leave one process and no window.
TEST_F(InstanceManagerTest, PrunesStaleAndForgedEntries)
{
    const std::optional<ProcessIdentity> own = ReadProcessIdentity(static_cast<DWORD>(::getpid()));
    ASSERT_TRUE(own.has_value());
    ProcessIdentity laterStart = *own;
    // One clock tick of difference is enough to mean another process with the same id.
    laterStart.startTime += 1;
    InstanceList(kName).Update([&](InstanceListData& data) {
        data.processes.push_back({0x7FFFFFF0u, *own, "/nowhere"});                    // no such process
        data.processes.push_back({static_cast<DWORD>(::getpid()), laterStart, "x"});  // id reused
        data.windows.push_back({0x7FFFFFF0u, 1, false, 0, "orphan"});
        return true;
    });
    COXInstanceManager self(kName, 1024);
    EXPECT_EQ(self.GetNumberOfInstances(), 1u);
    EXPECT_TRUE(self.EnumInstanceWindows().empty());
    // The file on disk was rewritten without them.
    const InstanceListData onDisk = ParseInstanceList([&] {
        std::ifstream in(InstanceList(kName).ListPath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_EQ(onDisk.processes.size(), 1u);
}

// One copy is already listed, so a limit of 1 leaves no room while a limit of 2 does. A manager
// that was refused can still count the others.
TEST_F(InstanceManagerTest, FullListTakesNoRegistrationAndUnregistersOnDestruction)
{
    StartRegisteredCopy();
    {
        COXInstanceManager self(kName, 1);
        EXPECT_FALSE(self.IsRegistered());
        EXPECT_EQ(self.GetNumberOfInstances(), 1u);
    }
    {
        COXInstanceManager self(kName, 2);
        EXPECT_TRUE(self.IsRegistered());
        EXPECT_EQ(self.GetNumberOfInstances(), 2u);
    }
    // A limit of 0 never registers, so this manager only looks. It finds the child alone, which
    // shows that the destructor above removed its own entry.
    COXInstanceManager observer(kName, 0);
    EXPECT_EQ(observer.GetNumberOfInstances(), 1u);
}

TEST_F(InstanceManagerTest, TheLastCopyGoneLeavesNoFiles)
{
    const pid_t other = StartRegisteredCopy();
    {
        COXInstanceManager self(kName, 2);
        ASSERT_TRUE(self.IsRegistered());
    }
    // The manager that just went away was not the last one, so the files have to stay.
    EXPECT_FALSE(fs::is_empty(m_folder)) << "the other copy is still listed";
    ::kill(other, SIGKILL);
    // Waiting for the end comes first; otherwise the count could still include the dying child.
    ASSERT_TRUE(HasEnded(other));
    // The next look finds the list empty and takes the list and its lock away; copies that come
    // later start afresh.
    COXInstanceManager observer(kName, 0);
    EXPECT_EQ(observer.GetNumberOfInstances(), 0u);
    EXPECT_TRUE(fs::is_empty(m_folder));
    {
        COXInstanceManager again(kName, 1);
        EXPECT_TRUE(again.IsRegistered());
        // The count is 1, not 2: the observer sees the new copy but is not in the list itself.
        EXPECT_EQ(observer.GetNumberOfInstances(), 1u);
    }
    // No one looks at the list in between, so the destructor of the last copy must have cleared
    // the files itself.
    EXPECT_TRUE(fs::is_empty(m_folder));
}

TEST_F(InstanceManagerTest, MessagesReachPublishedWindowsOnly)
{
    COXInstanceManager self(kName, 1024);
    // The line break in the title must not split the entry when the list is written and read back.
    ASSERT_TRUE(self.PublishWindow(7, false, 0, "Main\nwindow"));
    ASSERT_TRUE(self.PublishWindow(8, true, 0x80, "Tool"));
    ASSERT_TRUE(self.PublishWindow(7, false, 0, "Main window"));  // republished: moves to the end

    const std::vector<InstanceWindow> windows = self.EnumInstanceWindows();
    ASSERT_EQ(windows.size(), 2u);
    // Window 8 now comes first, because publishing 7 again removed its old entry and added a new
    // one at the end.
    EXPECT_EQ(windows[0].windowId, 8u);
    EXPECT_TRUE(windows[0].owned);
    EXPECT_EQ(windows[0].exStyle, 0x80u);
    EXPECT_EQ(windows[1].title, "Main window");

    EXPECT_TRUE(self.PostWindowMessage(windows[1], 0x10, 1001, 0));
    // A negative lParam checks that the sign survives the way through the list file.
    EXPECT_TRUE(self.PostWindowMessage(windows[0], 0x10, 1, -2));
    InstanceWindow unknown = windows[1];
    unknown.windowId = 99;
    EXPECT_FALSE(self.PostWindowMessage(unknown, 0x10, 0, 0));

    const std::vector<InstanceWindowMessage> taken = self.TakeWindowMessages();
    ASSERT_EQ(taken.size(), 2u);
    // Messages come in posting order, not window order: 7 was posted to first although it is
    // listed second.
    EXPECT_EQ(taken[0].windowId, 7u);
    EXPECT_EQ(taken[0].wParam, 1001u);
    EXPECT_EQ(taken[1].lParam, -2);
    EXPECT_TRUE(self.TakeWindowMessages().empty());

    self.WithdrawWindow(8);
    EXPECT_EQ(self.EnumInstanceWindows().size(), 1u);
}

// Covers both ways a program can qualify, by name and by bytes, and the refusals for a foreign
// program, this process and an unlisted id.
TEST_F(InstanceManagerTest, EndsOnlyRealCopies)
{
    COXInstanceManager self(kName, 1024);
    const pid_t copy = StartRegisteredCopy();

    // A program that is not ours, listed by someone else: never ended, whatever its entry says.
    const fs::path sleeper = "/bin/sleep";
    const pid_t foreign = StartForeignListed(sleeper);
    // Refused by both tests: the name "sleep" differs from the wanted one, and the bytes differ
    // from this test program.
    EXPECT_FALSE(self.EndInstance(static_cast<DWORD>(foreign), {"Pctrx5.exe"}));

    // The same program file under the product's name is a copy.
    const fs::path product = m_folder / "PCTRX5.EXE";
    // The bytes stay those of the sleep program, so only the name can qualify it, and "PCTRX5.EXE"
    // matches "Pctrx5.exe" because case is ignored.
    fs::copy_file(sleeper, product);
    const pid_t named = StartForeignListed(product);
    EXPECT_TRUE(self.EndInstance(static_cast<DWORD>(named), {"Pctrx5.exe"}));
    EXPECT_TRUE(HasEnded(named));

    // A copy of this very program is ended; this process and unlisted ids are not.
    EXPECT_FALSE(self.EndInstance(static_cast<DWORD>(::getpid()), {}));
    EXPECT_FALSE(self.EndInstance(0x7FFFFFF0u, {}));
    // No names are given, so the fork qualifies because it runs the same file as this process.
    EXPECT_TRUE(self.EndInstance(static_cast<DWORD>(copy), {}));
    EXPECT_TRUE(HasEnded(copy));
    // Signal 0 delivers nothing and only asks whether the process id still exists.
    EXPECT_EQ(::kill(foreign, 0), 0);
}

} // namespace
