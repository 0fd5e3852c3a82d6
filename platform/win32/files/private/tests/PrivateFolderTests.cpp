// The user's private folder in a shared temporary folder: taken only when it is ours, private
// and not a link; lock files in it are never opened through links.
#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/system/handles/KernelObject.h"
#include "platform/win32/system/handles/Mutex.h"

#include "platform/win32/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedVariable {
public:
    // Keeps the name's pointer, not a copy, so the name must outlive the object; the callers here
    // pass literals.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        // The old value is copied because setenv may invalidate the pointer that getenv gave.
        if (const char* before = std::getenv(name))
            m_before = before;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // Objects for one variable may nest: the inner one goes first and puts back the value the
    // outer one had set.
    ~ScopedVariable() { m_before ? ::setenv(m_name, m_before->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char*                m_name;
    std::optional<std::string> m_before;
};

// A shared temporary folder (sticky, open to all) standing in for /tmp.
class SharedTemp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // chmod is not subject to the umask, so the mode is exactly that of a usual /tmp.
        ASSERT_EQ(::chmod(Shared().c_str(), 01777), 0);
        Write(Outside() / "victim", "outside");
    }

    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path Shared() const { return m_root.Path(); }
    // A sibling of the temporary folder, named after it, so that what the links point to lies
    // outside the shared folder.
    fs::path Outside() const { return fs::path(m_root.Path()).parent_path() / (fs::path(m_root.Path()).filename().string() + "-outside"); }
    // Must stay the same name that PrivateUserFolder builds.
    fs::path Expected() const { return Shared() / ("platform-" + std::to_string(::geteuid())); }

    // Outside() is not below m_root, so it has to be removed separately.
    void TearDown() override { fs::remove_all(Outside()); }

    // Cleared so that the user's own settings do not reach the tests: a usable XDG_RUNTIME_DIR
    // would be taken before the temporary folder. Members are built in this order, so m_root is
    // made with the variables already cleared and goes before they are restored.
    ScopedVariable m_tmp{"TMPDIR", std::nullopt};
    ScopedVariable m_runtime{"XDG_RUNTIME_DIR", std::nullopt};
    ScopedVariable m_locks{"PLATFORM_LOCK_DIR", std::nullopt};
    TempFolder     m_root;
};

TEST_F(SharedTemp, MakesAPrivateFolderAndKeepsLockFilesInIt)
{
    ScopedVariable tmp("TMPDIR", Shared().string());
    // An assertion that stops the test, as the lock file and the link below are placed in this
    // folder.
    ASSERT_EQ(PrivateUserFolder(), Expected().string());
    struct stat info {};
    // lstat would report a link as a link, not as the folder behind it.
    ASSERT_EQ(::lstat(Expected().c_str(), &info), 0);
    // The mask drops the file type but keeps the sticky and set-id bits, so those must be clear as
    // well.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(PrivateUserFolder("sub"), (Expected() / "sub").string());

    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Private.Test");
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(fs::exists(Expected() / "Private.Test.lock"));
    CloseHandle(mutex);

    // A lock file that is a link is not opened, so what it points to is not touched.
    fs::create_symlink(Outside() / "victim", Expected() / "Linked.lock");
    // "Linked" maps to "Linked.lock", as the file name checked above shows, so this call meets the
    // link.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Linked"), nullptr);
    EXPECT_EQ(Read(Outside() / "victim"), "outside");
}

TEST_F(SharedTemp, RefusesAFolderThatIsNotOursAndPrivate)
{
    ScopedVariable tmp("TMPDIR", Shared().string());
    struct Case {
        const char*                   what;
        std::function<bool(fs::path)> make;  // false: the case cannot be made here
    };
    const Case cases[] = {
        {"a link to a private folder", [this](const fs::path& at) {
             fs::create_directories(Outside() / "private");
             // The target is a real folder, ours and 0700, so the link itself is the one reason
             // left to refuse it. `replace` sets the mode exactly, whatever the umask left.
             fs::permissions(Outside() / "private", fs::perms::owner_all, fs::perm_options::replace);
             fs::create_directory_symlink(Outside() / "private", at);
             return true;
         }},
        {"a folder others may write to", [](const fs::path& at) {
             fs::create_directory(at);
             // A separate chmod, because the umask may take write bits away from a new folder.
             return ::chmod(at.c_str(), 0777) == 0;
         }},
        {"a private folder of another user", [](const fs::path& at) {
             fs::create_directory(at);
             ::chmod(at.c_str(), 0700);
             // Without root the && stops before chown, and the case is skipped.
             return ::geteuid() == 0 && ::chown(at.c_str(), 54321, 54321) == 0;
         }},
    };
    for (const Case& test : cases) {
        // remove_all on a link removes the link and leaves its target, so the target's folder is
        // cleared separately.
        fs::remove_all(Expected());
        fs::remove_all(Outside() / "private");
        if (!test.make(Expected()))
            continue;  // another user's folder needs root to make
        // The temporary folder is the last choice, so a refusal there leaves nothing to fall back
        // on.
        EXPECT_EQ(PrivateUserFolder(), "") << test.what;
        EXPECT_EQ(PrivateUserFolder("sub"), "") << test.what;
        EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Refused"), nullptr) << test.what;
        EXPECT_FALSE(fs::exists(Expected() / "Refused.lock")) << test.what;
        // In the link case a lock file made through the link would turn up here.
        EXPECT_FALSE(fs::exists(Outside() / "private" / "Refused.lock")) << test.what;
    }
}

TEST_F(SharedTemp, TakesTheRuntimeFolderOnlyWhenItIsPrivate)
{
    ScopedVariable tmp("TMPDIR", Shared().string());
    const fs::path runtime = Shared() / "runtime";
    fs::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    {
        ScopedVariable set("XDG_RUNTIME_DIR", runtime.string());
        EXPECT_EQ(PrivateUserFolder(), runtime.string());
        ::chmod(runtime.c_str(), 0755);
        // 0755 lets others read, so the same folder is now refused and the answer moves on to the
        // temporary folder, which this call creates.
        EXPECT_EQ(PrivateUserFolder(), Expected().string());
    }
}

} // namespace
