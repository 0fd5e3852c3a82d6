#pragma once
// The fixture of the flow-control action tests: a map, a trigger part "Lever" and an instigator
// "Hero"; actions run with them, and the log of the log actions comes back as "<label> <target>".

#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;

class FlowTestFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CTestLogAction::Log().clear();
        CLayerHolder::SetGameTime(0.0);
        m_hero.ResetToDefaults();
        m_hero.SetName("Hero");
        m_lever.ResetToDefaults();
        m_lever.SetName("Lever");
    }

    bool Run(CAction& action, CMap* map) { return action.Execute(map, &m_lever, nullptr, &m_hero); }
    bool Run(CAction& action) { return Run(action, &m_map); }
    Names TakeLog()
    {
        Names log;
        for (const std::string& entry : CTestLogAction::Log()) log.push_back(entry.substr(entry.find(' ') + 1));
        CTestLogAction::Log().clear();
        return log;
    }
    static CAction* Log(const char* label) { return label ? NewLogAction(label, label[0] == '+') : nullptr; }

    CLayer          m_map;
    CTestScriptPart m_hero, m_lever;
};

