/*
 * Puts the generator's output on disk and builds the nested text that fills much of it. The
 * writers return nothing: a failure they detect goes to NoteDemoFailure, which prints it and sets
 * one flag, so the run carries on and the caller asks DemoFilesFailed at the end. The text
 * builders only join strings, so objects are composed from the inside out.
 */
#include "rpg/models/compiler/main/DemoFiles.h"

#include "rpg/core/files/devices/FileStream.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"

#include <cstdio>

namespace {

// Never cleared, so a later success can't hide an earlier failure.
bool g_failed = false;

}  // namespace

void NoteDemoFailure(const std::string& what)
{
    std::fprintf(stderr, "qurn_demo_generator: %s\n", what.c_str());
    g_failed = true;
}

bool DemoFilesFailed() { return g_failed; }

void PutDemoFile(const std::string& path, const std::string& bytes)
{
    CFileStream file;
    const int   size = static_cast<int>(bytes.size());
    // A partial write counts as a failure too; after a failed open, || skips the write.
    if (!file.Open(path.c_str(), kOpenCreate | kOpenWrite | kOpenMakeFolders) || file.Write(bytes.data(), size) != size)
        NoteDemoFailure("cannot write " + path);
}

void PutDemoBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The range copy keeps zero bytes, so binary content arrives at full length.
    PutDemoFile(path, std::string(bytes.begin(), bytes.end()));
}

void PutDemoFrameRecord(const std::string& path, const CFrame& frame)
{
    CFileStream file;
    if (!file.Open(path.c_str(), kOpenCreate | kOpenWrite | kOpenMakeFolders)) {
        NoteDemoFailure("cannot write " + path);
        return;
    }
    frame.WriteFrameRecord(&file);
}

void PutDemoTga(const std::string& path, const CFrame& frame)
{
    if (!TgaWriteImage(&frame, path.c_str(), kOpenMakeFolders)) NoteDemoFailure("cannot write " + path);
}

std::string DemoObject(const char* className, const std::string& body)
{
    return std::string(className) + "\n{\n" + body + "}\n";
}

std::string DemoLine(const char* name, const std::string& value) { return std::string(name) + "=" + value + "\n"; }

std::string DemoNested(const char* name, const std::string& value) { return std::string(name) + "=" + value; }

std::string DemoArray(const std::string& items) { return "Array\n{\n" + items + "}\n"; }

std::string DemoLevelPart(const char* className, const std::string& body)
{
    return DemoNested("Level Part", DemoObject(className, body));
}

std::string DemoActivity(const std::vector<std::string>& ais)
{
    std::string items;
    // With no AIs the result is still a valid empty array, "Activity=Array\n{\n}\n".
    for (const std::string& ai : ais) items += DemoNested("Activity", ai);
    return DemoNested("Activity", DemoArray(items));
}

std::string DemoNumber(float value)
{
    char text[32];
    // Nine significant digits bring back any finite float. 0.35 stops at two; 90 stops at one, as
    // "9e+01", so exponent forms do occur.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        if (std::sscanf(text, "%f", &back) == 1 && back == value) break;
    }
    return text;
}

std::string DemoConstant(float value)
{
    return DemoObject("CConstant", DemoLine("Constant Value", DemoNumber(value)));
}

std::string DemoSkillStart(float value)
{
    return DemoNested("Initial Value", DemoConstant(value)) + DemoLine("Initial Minimum & Maximum", "0,100");
}
