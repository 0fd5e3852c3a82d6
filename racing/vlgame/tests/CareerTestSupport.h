#pragma once
// The shell's career tests: a small city with three hookmen written as the first city's locale,
// the city table, the progress manager and the save-game storage, in a scratch user-data folder.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/tests/UserDataTestSupport.h"

#include <string>

// Races: 0 veska_1, 1 veska_f1 (follow to veska_1), 2 veska_2, 3 tovan_cruise, 4 tovan_1,
// 5 kerb_1, 6 arc_ctf (arcade), 7 roam_free (arcade).
inline const char* const kCareerLocale = R"(city losangeles
numhookmen 4
hookman { name Veska numraces 3
  cp_ordered veska_1
  follow veska_f1 veska_1
  cp_unordered veska_2
}
hookman { name Tovan numraces 2
  hookman_cruise tovan_cruise
  cp_ordered tovan_1
}
hookman { name Kerb numraces 1
  destroy kerb_1
}
hookman { name arcade numraces 2
  capture_the_flag arc_ctf
  roam roam_free
}
movies { nummovies 0 }
)";

class CareerTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        Write("tune/race/losangeles.loc", kCareerLocale);
        vlCityData::LoadAllCityData();
        vlProgressManager::Create();
        vlMemCard::Create();
    }
    void TearDown() override
    {
        vlMemCard::Destroy();
        vlProgressManager::Destroy();
        UserDataTest::TearDown();
    }
    // Writes the rules file with its six skipped lines and header before the rows, and makes the
    // progress manager afresh so that it reads them.
    void Rules(const std::string& rows)
    {
        Write("tune/unlockingrules_demo.csv", "1\n2\n3\n4\n5\n6\nItem,Name,Cond1,Value1,Cond2,Value2\n" + rows);
        vlProgressManager::Destroy();
        vlProgressManager::Create();
    }
    vlProgressManager& Career() { return *vlProgressManager::GetInstance(); }
    vlMemCard&         Card() { return *vlMemCard::GetInstance(); }
    vlUnlocking&       Unlocks() { return Career().GetUnlocking(); }
};
