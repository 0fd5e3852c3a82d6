#pragma once
// Shared by the shell's tests: a fresh configuration record, cheats and command line, captured
// report output, a private scratch folder as the asset base for data files a test writes, and
// the graphics pipeline started on the Direct3D stand-in's memory driver (a test that runs the
// engine's own start-up starts it again there). The record and the cheats go back together: the
// cheat mask would otherwise switch the record's unlocks on again at the main menu.

#include "racing/vlgame/config/CityData.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/options/Cheats.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/phcore/Archetype.h"

#include "platform/direct3d9/Control.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include <unistd.h>

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("vlgame_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        assets = new datAssetManagerTree;
        datAssetManager::SetBasePath(folder.string().c_str());
        vlConfig::Reset();
        vlCheats::Reset();
        argFreeAll();
        phArchetype::SetRefCounting(true);   // as the game main has it
        SetConsoleCapture(&console);
        d3dSelectDriver("memory");
        ASSERT_TRUE(PIPE.Init());
    }
    void TearDown() override
    {
        if (begun)
            PIPE.End();
        PIPE.Shutdown();
        d3dSelectDriver("gl");
        SetConsoleCapture(nullptr);
        phArchetype::SetRefCounting(false);
        argFreeAll();
        vlCityData::Destroy();
        vlConfig::Reset();
        vlCheats::Reset();
        gfxGetDisplayOptions() = gfxDisplayOptions();   // a display mode a test applied goes with it
        datAssetManager::SetBasePath("");
        delete assets;
        std::filesystem::remove_all(folder);
    }
    // Starts the pipeline again on the OpenGL driver and begins it (viewports), so that drawing
    // reaches pixels; false when no OpenGL context can be made here.
    bool StartDrawing()
    {
        PIPE.Shutdown();
        d3dSelectDriver("gl");
        if (!PIPE.Init() || !PIPE.Begin())
            return false;
        begun = true;
        return std::string(d3dDriverName()) == "gl";
    }
    // Writes a file below the scratch folder.
    void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::path full = folder / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    bool Printed(const std::string& text) const { return console.find(text) != std::string::npos; }
    // How often the text was printed.
    int TimesPrinted(const std::string& text) const
    {
        int n = 0;
        for (std::size_t at = console.find(text); at != std::string::npos; at = console.find(text, at + 1))
            ++n;
        return n;
    }
    // The race states entered, from the race state's change reports, each followed by a space.
    std::string RaceStatesEntered() const
    {
        static const std::regex change(R"(Changing State: from \w+ to (\w+))");
        std::string states;
        for (auto it = std::sregex_iterator(console.begin(), console.end(), change); it != std::sregex_iterator(); ++it)
            states += (*it)[1].str() + " ";
        return states;
    }
    // The layers named by the layer manager's "Start <verb> <name>" reports, in order.
    std::vector<std::string> LayerLog(const std::string& verb) const
    {
        const std::string        marker = "Start " + verb + " ";
        std::vector<std::string> names;
        for (std::size_t at = console.find(marker); at != std::string::npos; at = console.find(marker, at + 1)) {
            const std::size_t from = at + marker.size();
            names.push_back(console.substr(from, console.find_first_of("{\n", from) - from));
        }
        return names;
    }
    // Runs the body and answers whether it ended the program with the message.
    bool FatalWith(const std::function<void()>& body, const std::string& message)
    {
        console.clear();
        return CatchProcessExit(body) == std::optional<UINT>(1) && Printed(message);
    }

    std::filesystem::path folder;
    datAssetManager*      assets = nullptr;
    std::string           console;
    bool                  begun = false;
};
