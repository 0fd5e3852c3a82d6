#pragma once
// Test archives made by other tools: Python's zipfile module (stored members) and Info-ZIP's
// zip. A test that needs a tool that is not installed skips.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using ZipMembers = std::vector<std::pair<std::string, std::string>>;  // name, bytes

inline std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The system's interpreter when there is one: wrappers in the search path start slowly.
inline const char* PythonCommand()
{
    static const char* command = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    return command;
}

// Runs a Python script; false when Python is missing or the script failed.
inline bool RunPython(const std::string& script)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("rpg-zip-fixture-" + std::to_string(::getpid()) + ".py");
    std::ofstream(file) << script;
    const std::string command = std::string(PythonCommand()) + " '" + file.string() + "' >/dev/null 2>&1";
    const bool ok = std::system(command.c_str()) == 0;
    std::filesystem::remove(file);
    return ok;
}

inline bool HavePython()
{
    static const bool have = RunPython("import zipfile\n");
    return have;
}

// Writes the members, stored (or deflated) and in the order given, with Python's zipfile.
inline bool MakeZipWithPython(const std::filesystem::path& path, const ZipMembers& members, bool deflated = false)
{
    std::ostringstream script;
    script << "import zipfile\n"
           << "z = zipfile.ZipFile(r'''" << path.string() << "''', 'w')\n";
    for (const auto& [name, bytes] : members)
        script << "z.writestr(zipfile.ZipInfo(r'''" << name << "''', (2004, 6, 1, 12, 30, 10)), bytes.fromhex('"
               << ToHex(bytes) << "'), " << (deflated ? "zipfile.ZIP_DEFLATED" : "zipfile.ZIP_STORED") << ")\n";
    script << "z.close()\n";
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    return RunPython(script.str());
}

// True when Python's zipfile reads the archive with every CRC right and `name` holds `bytes`.
inline bool PythonReadsMember(const std::filesystem::path& path, const std::string& name, const std::string& bytes)
{
    std::ostringstream script;
    script << "import sys, zipfile\n"
           << "z = zipfile.ZipFile(r'''" << path.string() << "''')\n"
           << "sys.exit(0 if z.testzip() is None and z.read(r'''" << name << "''') == bytes.fromhex('" << ToHex(bytes)
           << "') else 1)\n";
    return RunPython(script.str());
}

inline bool HaveInfoZip()
{
    static const bool have = std::system("zip -v >/dev/null 2>&1") == 0;
    return have;
}

// Writes the members as files under `folder` and stores them with `zip -0 -r` (folder entries
// included). Without `plain`, zip adds extra fields of its own, longer in the local headers than
// in the central records; with it (`-X`) there are none.
inline bool MakeZipWithInfoZip(const std::filesystem::path& path, const std::filesystem::path& folder,
                               const ZipMembers& members, bool plain)
{
    for (const auto& [name, bytes] : members) {
        const std::filesystem::path file = folder / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string command = "cd '" + folder.string() + "' && zip -0 " + (plain ? "-X " : "") + "-r -q '" +
                                std::filesystem::absolute(path).string() + "' .";
    return std::system(command.c_str()) == 0;
}

// Bytes that differ from member to member and from position to position.
inline std::string PatternBytes(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    std::uint32_t x = seed * 2654435761u + 1;
    for (char& c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

inline std::string ReadBinaryFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void WriteBinaryFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
