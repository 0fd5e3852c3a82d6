// The list of running copies without a folder given: it lives in the user's private folder,
// never in one that another user made or may write to, and its files are never opened
// through links.
#include "platform/instances/InstanceList.h"
#include "platform/instances/InstanceManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

class SharedTempInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "instances-shared-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so pattern holds the real folder name only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        fs::create_directories(Shared());
        // The mode is set separately because the umask would cut it down when the folder is
        // created.
        ASSERT_EQ(::chmod(Shared().c_str(), 01777), 0);
        fs::create_directories(Outside());
        std::ofstream(Outside() / "victim") << "outside";
        // Saved before anything is changed. A variable that was not set is not recorded, so
        // TearDown leaves it unset again.
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "PLATFORM_INSTANCES_DIR"})
            if (const char* value = std::getenv(name))
                m_saved.emplace_back(name, value);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("PLATFORM_INSTANCES_DIR");
        ::setenv("TMPDIR", Shared().c_str(), 1);
    }
    void TearDown() override
    {
        for (const char* name : {"TMPDIR", "XDG_RUNTIME_DIR", "PLATFORM_INSTANCES_DIR"})
            ::unsetenv(name);
        for (const auto& [name, value] : m_saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        fs::remove_all(m_root);
    }

    fs::path Shared() const { return m_root / "tmp"; }
    fs::path Outside() const { return m_root / "outside"; }
    // For user id 1000 this is "platform-1000" inside the shared folder, the name the list code is
    // expected to choose.
    fs::path UserFolder() const { return Shared() / ("platform-" + std::to_string(::geteuid())); }

    std::string Victim() const
    {
        std::ifstream in(Outside() / "victim");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    fs::path                                         m_root;
    std::vector<std::pair<std::string, std::string>> m_saved;
};

// Links are treated differently by file: one in place of the list is replaced and registration
// works, while one in place of the lock makes registration fail.
TEST_F(SharedTempInstances, RegistersInAPrivateFolderAndNeverThroughLinks)
{
    {
        // The inner scope ends this registration before the files are swapped.
        COXInstanceManager copy("Shared.Test", 1024);
        EXPECT_TRUE(copy.IsRegistered());
        EXPECT_EQ(InstanceListFolder(), (UserFolder() / "platform-instances").string());
    }
    // The list and lock files swapped for links: neither is read or written through; the new
    // list replaces the link.
    const fs::path base = UserFolder() / "platform-instances" / "Shared.Test";
    // Removing a file that is already gone is no error here, so this works whether or not the last
    // copy took its list away.
    fs::remove(base.string() + ".list");
    fs::create_symlink(Outside() / "victim", base.string() + ".list");
    {
        COXInstanceManager copy("Shared.Test", 1024);
        EXPECT_TRUE(copy.IsRegistered());
        // symlink_status looks at the entry itself. Following it would report a regular file even
        // if the link were still there.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(base.string() + ".list")));
    }
    fs::remove(base.string() + ".lock");
    fs::create_symlink(Outside() / "victim", base.string() + ".lock");
    COXInstanceManager copy("Shared.Test", 1024);
    EXPECT_FALSE(copy.IsRegistered());
    EXPECT_EQ(Victim(), "outside");
}

// Puts three unsuitable things where the user's folder belongs. Each one that can be made must
// leave the manager unregistered, the count at zero and no list folder behind.
TEST_F(SharedTempInstances, RefusesAFolderThatIsNotOursAndPrivate)
{
    struct Case {
        const char*                         what;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
    };
    const Case cases[] = {
        {"a link to a folder elsewhere", [this](const fs::path& at) {
             // The target is made private to its owner, so the link itself is what remains to be
             // refused.
             fs::permissions(Outside(), fs::perms::owner_all, fs::perm_options::replace);
             fs::create_directory_symlink(Outside(), at);
             return true;
         }},
        {"a folder others may write to", [](const fs::path& at) {
             fs::create_directory(at);
             return ::chmod(at.c_str(), 0777) == 0;
         }},
        {"another user's folder", [](const fs::path& at) {
             fs::create_directory(at);
             // Private mode first, then a foreign owner, so that ownership is the only thing
             // wrong. Without root the case returns false and is skipped.
             return ::geteuid() == 0 && ::chmod(at.c_str(), 0700) == 0 && ::chown(at.c_str(), 54321, 54321) == 0;
         }},
    };
    for (const Case& test : cases) {
        // Clears what the previous case left. remove_all deletes a link without following it, so
        // the outside folder survives the first case.
        fs::remove_all(UserFolder());
        if (!test.make(UserFolder()))
            continue;  // another user's folder needs root to make
        COXInstanceManager copy("Refused.Test", 1024);
        EXPECT_FALSE(copy.IsRegistered()) << test.what;
        EXPECT_EQ(copy.GetNumberOfInstances(), 0u) << test.what;
        EXPECT_FALSE(fs::exists(UserFolder() / "platform-instances")) << test.what;
        // The outside folder must still hold just its one file; a list folder made through the
        // link would make it two.
        EXPECT_EQ(std::distance(fs::directory_iterator(Outside()), fs::directory_iterator()), 1) << test.what;
        EXPECT_EQ(Victim(), "outside") << test.what;
    }
}

} // namespace
