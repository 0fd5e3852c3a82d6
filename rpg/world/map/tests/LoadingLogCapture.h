/*
 * Installs itself as the loading progress sink while it lives and then puts the previous one back,
 * so nested captures must end in reverse order.
 */
#pragma once
// Keeps the loading log's texts while it is installed.

#include "rpg/core/files/LoadingProgressSink.h"

#include <string>
#include <vector>

class CLoadingLogCapture : public CLoadingProgressSink {
public:
    CLoadingLogCapture() : m_pPrevious(SetLoadingProgressSink(this)) {}
    ~CLoadingLogCapture() override { SetLoadingProgressSink(m_pPrevious); }
    CLoadingLogCapture(const CLoadingLogCapture&) = delete;
    CLoadingLogCapture& operator=(const CLoadingLogCapture&) = delete;

    void AddText(const char* text) override { m_Texts.emplace_back(text); }

    std::vector<std::string> m_Texts;

private:
    // Stays declared after m_Texts: initialising this field installs the sink, and the vector must
    // exist by then.
    CLoadingProgressSink* m_pPrevious;
};
