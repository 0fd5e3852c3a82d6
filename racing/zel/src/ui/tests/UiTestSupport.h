#pragma once
// Helpers of the UI tests: an element that logs the events it handles, and a root per test.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "racing/zel/src/ui/Base.h"

// Logs "<own name>:<id in hex>" for every event it handles.
class uiProbe : public uiWidget {
public:
    uiProbe(const char* name, std::vector<std::string>* log) : uiWidget(name, nullptr, true, true), m_log(log) {}
    void HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload) override
    {
        char text[16];
        std::snprintf(text, sizeof text, ":%X", id);
        m_log->push_back(std::string(GetName()) + text);
        if (onEvent)
            onEvent(sender, id);
        uiWidget::HandleEvent(sender, id, payload);
    }
    std::function<void(uiWidget*, std::uint32_t)> onEvent;

private:
    std::vector<std::string>* m_log;
};

// A root named "~Base" that the test holds; released at the end of the test.
struct uiRootFixture {
    uiRef<uiBase> root{new uiBase("~Base")};
    ~uiRootFixture() { root.Reset(); }
};

inline std::string uiHex(std::uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", id);
    return text;
}
