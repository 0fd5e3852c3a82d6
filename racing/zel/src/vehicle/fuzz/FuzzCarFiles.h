#pragma once
// Shared by the vehicle fuzz targets: a read-only device that serves a set of named files from
// memory (a path opens the file whose name it ends with, '\\' and '/' alike; any other open
// fails), so a car can be built from the test car's files with one of them replaced by the
// fuzz input.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "racing/zel/src/file/FileDevice.h"
#include "racing/zel/src/file/Stream.h"

namespace fuzz_car_files {

inline std::vector<std::pair<std::string, std::string>> g_files;
inline const std::string*                               g_open = nullptr;
inline int                                              g_position = 0;

// Whether the path ends with the name, either slash matching either.
inline bool EndsWith(const std::string& path, const std::string& name)
{
    if (path.size() < name.size())
        return false;
    const std::size_t at = path.size() - name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char p = path[at + i] == '\\' ? '/' : path[at + i];
        const char n = name[i] == '\\' ? '/' : name[i];
        if (p != n)
            return false;
    }
    return true;
}

inline int Open(const char* path, bool)
{
    for (const auto& [name, bytes] : g_files)
        if (EndsWith(path, name)) {
            g_open = &bytes;
            g_position = 0;
            return 1;
        }
    return -1;
}
inline int Read(int, void* buffer, int count)
{
    const int left = static_cast<int>(g_open->size()) - g_position;
    const int n = count < left ? count : left;
    if (n <= 0)
        return 0;
    std::memcpy(buffer, g_open->data() + g_position, static_cast<std::size_t>(n));
    g_position += n;
    return n;
}
inline int Seek(int, int position, int origin)
{
    const int size = static_cast<int>(g_open->size());
    g_position = origin == 2 ? size + position : origin == 1 ? g_position + position : position;
    return g_position;
}
inline int Close(int) { return 0; }
inline int Size(int) { return static_cast<int>(g_open->size()); }

inline const FileDevice kDevice = {Open, nullptr, Read, nullptr, Seek, Close, nullptr, Size, nullptr, nullptr};

}   // namespace fuzz_car_files

// Every read-only open from now on is answered from these files (path below the asset folder).
inline void FuzzServeCarFiles(std::vector<std::pair<std::string, std::string>> files)
{
    fuzz_car_files::g_files = std::move(files);
    Stream::SetReadOnlyDevice(&fuzz_car_files::kDevice);
}
