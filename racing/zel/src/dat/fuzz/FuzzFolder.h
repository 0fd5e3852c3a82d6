#pragma once
// A private folder for the files a fuzz target reads and writes: made with mkdtemp (mode 0700,
// a name no one else can take) under $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp, on first use,
// and removed with everything in it when the process exits.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class FuzzFolder {
public:
    // The folder's path; empty when it could not be made.
    static const std::string& Path()
    {
        static FuzzFolder folder;
        return folder.m_path;
    }
    // Replaces the file `name` in the folder with `bytes`.
    static void Write(const std::string& name, const void* bytes, std::size_t size)
    {
        std::ofstream(Path() + "/" + name, std::ios::binary | std::ios::trunc)
            .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    }

private:
    FuzzFolder()
    {
        const char* base = std::getenv("XDG_RUNTIME_DIR");
        if (!base || !*base)
            base = std::getenv("TMPDIR");
        if (!base || !*base)
            base = "/tmp";
        std::string pattern = std::string(base) + "/zel-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~FuzzFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }

    std::string m_path;
};
