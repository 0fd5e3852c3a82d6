#pragma once
// The demo generator's file writing: whole files written below the file system's root (the
// game's data folder, mounted by the generator), folders made as needed, and the text object
// form of the designers' files ("Class", then a braced body of "Name=Value" lines).
//
// A write that fails is remembered: DemoFilesFailed answers whether any did, and the generator
// then ends with an error instead of leaving a half-written demo unnoticed. Main thread only.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CFrame;

// The game path's file holds the bytes (or text) afterwards.
void PutDemoFile(const std::string& path, const std::string& bytes);
void PutDemoBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// A frame record of the frame (the game's compiled picture form).
void PutDemoFrameRecord(const std::string& path, const CFrame& frame);
// A run-length TGA picture of the 32-bit frame.
void PutDemoTga(const std::string& path, const CFrame& frame);
// Notes a failure that happened elsewhere (a compile), with the path it concerns.
void NoteDemoFailure(const std::string& what);
bool DemoFilesFailed();
// Reads every text object file below the data folder's "Resources" and "Death Behaviors" as the
// game does and saves it back in the game's own text form; run once everything is written.
void WriteDemoCanonicalForms(const std::filesystem::path& data);

// "Class\n{\n" + body + "}\n"; the body is lines ending in "\n".
std::string DemoObject(const char* className, const std::string& body);
// A property line "Name=Value\n".
std::string DemoLine(const char* name, const std::string& value);
// A property whose value is an object or an array: "Name=" + the value's text, which ends its
// own last line.
std::string DemoNested(const char* name, const std::string& value);
// An array value: "Array\n{\n" + items + "}\n".
std::string DemoArray(const std::string& items);
// A map's part: "Level Part=" and the object.
std::string DemoLevelPart(const char* className, const std::string& body);
// A part's "Activity" array of its AIs' objects.
std::string DemoActivity(const std::vector<std::string>& ais);
// A constant expression as a property's value.
std::string DemoConstant(float value);
// A number as the text objects write it (shortest form that reads back the same).
std::string DemoNumber(float value);
// A skill's starting value, within 0 to 100, as the lines of its file (a skill without them
// starts at its maximum).
std::string DemoSkillStart(float value);
