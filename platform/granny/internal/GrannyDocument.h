#pragma once
// What the runtime keeps of a checked ".GR2" file. Private to platform/granny.
#include "platform/granny/Granny.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct GrannyDocument {
    granny_int32 modelCount = 0;      // glTF skins: a skeleton with the meshes bound to it
    granny_int32 animationCount = 0;  // glTF animations
    std::string  artToolName;         // the asset's extras "art"
};

// Parses and checks GLB bytes; false with the reason in `error` for anything not sound.
bool ReadGrannyDocument(const std::uint8_t* bytes, std::size_t size, GrannyDocument& document, std::string& error);

// Hands a message to the installed log callback.
void GrannyLog(granny_log_message_type type, const char* message);
