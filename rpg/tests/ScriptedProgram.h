#pragma once
// QURN of a game folder (its copy "QURN" there) played on the headless back end by a session
// script, which is written into the folder beside the program's locks and registry store, so that
// runs side by side share nothing.

#include "rpg/tests/SessionScript.h"

#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// Starts the program on the script, for runs side by side; Finish waits for it. The launcher's
// words, if any, come before the program's, the arguments after it.
inline void StartScriptedProgram(CStartedProgram& qurn, const SessionScript& script, const std::filesystem::path& game,
                                 const std::string& arguments = "/SkipMovies", const std::string& launcher = "")
{
    std::ofstream(game / "session.txt") << script.BoundedText();
    CScopedVariable backend("PLATFORM_BACKEND", "headless");
    CScopedVariable session("PLATFORM_SCRIPT", (game / "session.txt").c_str());
    CScopedVariable locks("PLATFORM_LOCK_DIR", game.c_str());
    CScopedVariable registry("PLATFORM_REGISTRY_DIR", (game / "registry").c_str());
    ASSERT_TRUE(qurn.Start(launcher + '"' + (game / "QURN").string() + '"' + (arguments.empty() ? "" : " " + arguments)));
}

// Runs the program through the script to its end, which must close it with 0; a program that
// outruns its script ends at the script's bound.
inline void RunScriptedProgram(const SessionScript& script, const std::filesystem::path& game,
                               const std::string& arguments = "/SkipMovies", const std::string& launcher = "")
{
    CStartedProgram qurn;
    ASSERT_NO_FATAL_FAILURE(StartScriptedProgram(qurn, script, game, arguments, launcher));
    ASSERT_EQ(qurn.Finish(kRunBackstopMilliseconds), 0u);
}
