/*
 * Checks the page's calls to its panels, using stand-alone panels that write "name.Method" into
 * one shared log. Loading and refreshing must reach each panel in the order added, while
 * validation must end at the first refusal. Comparing the whole log with one expected list checks
 * order, count and absence together.
 */
#include "rpg/screens/creation/CharacterCreatorPanel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A panel that records its calls in a shared log and fails validation with its name when told.
class CRecordingPanel : public CCharacterCreatorPanel {
public:
    // The log is kept by reference, so it has to outlive the panel.
    CRecordingPanel(CJWindow* parent, const char* name, bool valid, std::vector<std::string>& log)
        : CCharacterCreatorPanel(parent, nullptr), m_name(name), m_bValid(valid), m_log(log)
    {
    }
    bool Validate(CStr& error) override
    {
        // The call is logged before the verdict, so a refusing panel still shows up in the log.
        m_log.push_back(m_name + ".Validate");
        if (!m_bValid) error = m_name.c_str();
        return m_bValid;
    }
    void LoadFromProfile() override { m_log.push_back(m_name + ".Load"); }
    void Refresh() override { m_log.push_back(m_name + ".Refresh"); }

private:
    std::string               m_name;
    bool                      m_bValid;
    std::vector<std::string>& m_log;
};

}  // namespace

TEST(CharacterCreatorPage, CallsItsPanelsInOrderAndStopsValidatingAtTheFirstFailure)
{
    // Declared before the page, so it is destroyed after the page and its panels.
    std::vector<std::string> log;
    CCharacterCreatorPage page(nullptr, nullptr);
    const struct {
        const char* name;
        bool        valid;
        int         x, y;
    } panels[] = {{"race", true, 13, 67}, {"look", false, 271, 67}, {"trait", false, 271, 385}};
    for (const auto& p : panels) {
        auto* panel = new CRecordingPanel(&page, p.name, p.valid, log);
        // The panel first becomes a child at 0, 0; AddPanel then moves it to its place, which the
        // two rectangle checks confirm.
        page.AddChildAtBack(panel, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        page.AddPanel(panel, p.x, p.y);
        EXPECT_EQ(panel->GetRect().left, p.x);
        EXPECT_EQ(panel->GetRect().top, p.y);
    }
    page.LoadFromProfile();
    page.Refresh();
    CStr error;
    EXPECT_FALSE(page.Validate(error));
    EXPECT_STREQ(error.GetCString(), "look");
    // Of three panels, "look" is the first to refuse, so "trait.Validate" is missing although
    // "trait" would refuse as well.
    const std::vector<std::string> expected = {"race.Load",    "look.Load",     "trait.Load",   "race.Refresh",
                                               "look.Refresh", "trait.Refresh", "race.Validate", "look.Validate"};
    EXPECT_EQ(log, expected);
}
