// Feeds arbitrary bytes to the INI reader, queries every section and key it found, edits the
// document and checks that its text reads back the same.
// Inputs up to 64 KiB: an INI file, which Windows reads only up to 64 KiB.
#include "platform/win32/registry/Profile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ProfileDocument document(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : document.SectionNames()) {
        for (const std::string& key : document.KeyNames(section))
            if (!document.Value(section, key)) std::abort();
        document.SectionLines(section);
    }

    // Writing is stable: the text of a document parses into a document with the same text.
    const std::string text = document.Text();
    if (ProfileDocument(text).Text() != text) std::abort();

    document.DeleteSection("Fuzz Section");
    document.SetValue("Fuzz Section", "Fuzz Key", "value");
    if (document.Value("fuzz section", "FUZZ KEY") != "value") std::abort();
    document.DeleteKey("Fuzz Section", "Fuzz Key");
    if (document.Value("Fuzz Section", "Fuzz Key")) std::abort();
    document.ReplaceSection("Fuzz Section", {"a=1", "a=2"});
    if (document.Value("Fuzz Section", "a") != "1") std::abort();
    document.DeleteSection("Fuzz Section");
    if (!document.SectionLines("Fuzz Section").empty()) std::abort();
    return 0;
}
