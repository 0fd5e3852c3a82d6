/*
 * Keeps the version and build numbers as constants and formats them into one text.
 */
#include "rpg/screens/frontend/VersionText.h"

#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/Str.h"

namespace {

constexpr const char*   kVersion = "1.0";
constexpr std::uint32_t kBuild = 2993;
constexpr std::uint32_t kOldestCompatibleBuild = 2992;

const CLocalizedCaption s_Build("Build");

} // namespace

std::uint32_t GetBuildNumber() { return kBuild; }

std::uint32_t GetOldestCompatibleBuild() { return kOldestCompatibleBuild; }

// The cast gives %d the signed int it expects, as kBuild is unsigned.
void FormatVersionText(CStr& text) { text.Format("%s %s %d", kVersion, s_Build.GetCString(), static_cast<int>(kBuild)); }
