#pragma once
// Collects the loading log's texts while it lives (one at a time).

#include "rpg/core/files/OsFileServices.h"

#include <string>
#include <vector>

class CLoadingLogCapture {
public:
    CLoadingLogCapture() : m_Previous(SetLoadingLogSink(&Take)) { Texts().clear(); }
    ~CLoadingLogCapture() { SetLoadingLogSink(m_Previous); }
    CLoadingLogCapture(const CLoadingLogCapture&) = delete;
    CLoadingLogCapture& operator=(const CLoadingLogCapture&) = delete;

    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    static void Take(const char* text) { Texts().emplace_back(text); }

    LoadingLogSink m_Previous;
};
