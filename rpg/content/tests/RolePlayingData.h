#pragma once
// The fixture of the role-playing tests: a data folder with the test font, a "Dialog Window
// Font", the derived switches "Sneak Enabled" and "Companion Follow Enabled" (both 0), and the
// role-playing lists pointed at their folders, plus helpers that write the game's text files.
// Files written after SetUp are seen once Rescan is called.

#include "rpg/graphics2d/fonts/tests/FontTestSupport.h"
#include "rpg/session/holder/QURNLayerHolder.h"

#include <string>

// The game's session without a loading picture (the test data has none).
class CTestQurnGame : public CQURNLayerHolder {
public:
    CTestQurnGame() : CQURNLayerHolder(800u, 600u) {}
    CFrame* GetLoadingImage(const char*) override { return nullptr; }
};

class RolePlayingDataTest : public FontTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `Data/<path>` (folders made as needed).
    static void Put(const std::string& path, const std::string& text);
    // A text object of the class with the given body lines ("Name=Value\n" ...).
    static std::string Object(const char* className, const std::string& body);
    static std::string Constant(float value);  // a CConstant expression as a property's value
    // Writes a derived attribute whose expression is a constant.
    static void PutDerived(const char* name, float value, const std::string& extra = "");
    // Lets every list see the files written since the last scan and relinks the skills.
    static void Rescan();
};
