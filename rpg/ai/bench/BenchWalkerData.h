#pragma once
// The walker model (the walking tests' WalkerModel.h) in a data folder of its own, mounted for a
// benchmark's run and removed afterwards.

#include <cstdint>
#include <filesystem>

class CWalkerData {
public:
    CWalkerData();
    ~CWalkerData();
    CWalkerData(const CWalkerData&) = delete;
    CWalkerData& operator=(const CWalkerData&) = delete;

    std::uint32_t GetModel() const { return m_nModel; }

private:
    std::filesystem::path m_Folder;
    std::uint32_t         m_nModel = 0;
};
