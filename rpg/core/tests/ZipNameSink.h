#pragma once
// Shared by the archive tests: a file list that keeps the names it is given and looks them up
// as archives compare member names.

#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/lists/FileListSink.h"

#include <algorithm>
#include <set>
#include <string>

class ZipNameSink : public CFileListSink {
public:
    int  GetCount() const override { return static_cast<int>(names.size()); }
    void Add(const char* name, const CFileListInfo&) override { names.insert(name); }
    bool Contains(const char* name) const override
    {
        return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return CompareZipNames(n.c_str(), name) == 0; });
    }
    std::set<std::string> names;
};
