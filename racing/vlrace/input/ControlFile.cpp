// vlControl's mapping files: "<device>.map" in the user-data folder, in the tune-file text form
//
//   type: a
//   mapping {
//     map0 {
//       STEER_LEFT_DVC 0
//       STEER_LEFT_KEY 203
//       ...                      (72 fields: kind and code of the 36 named actions)
//     }
//     map1 { ... }
//   }
//
// Reading is the player's file, so it never ends the game: tokens are taken one at a time, a
// value that is not a 32-bit integer is skipped, and each entry is checked against the binding
// tables once its block has been read.

#include "racing/vlrace/input/Control.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstring>
#include <vector>

#include "racing/vlgame/career/UserData.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/input/Input.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

namespace {

constexpr char kHeader[] = "type: a";
constexpr int  kHeaderSize = sizeof kHeader - 1;
constexpr int  kTokenSize = 64;
constexpr int  kFileNameSize = 64;

bool ParseInt(const char* text, std::int32_t& out)
{
    const char* end = text + std::strlen(text);
    const auto  result = std::from_chars(text, end, out);
    return result.ec == std::errc{} && result.ptr == end && end != text;
}

// Which entry a field name sets: the action, and whether it is the kind ("_DVC") or the code.
bool FindField(const char* name, int& action, bool& kind)
{
    for (int i = 0; i < vlControl::kNamedActions; ++i) {
        const int   a = vlControl::NamedAction(i);
        const char* actionName = vlControl::ActionName(a);
        const auto  length = std::strlen(actionName);
        if (std::strncmp(name, actionName, length) != 0)
            continue;
        const char* suffix = name + length;
        if (std::strcmp(suffix, "_DVC") == 0 || std::strcmp(suffix, "_KEY") == 0) {
            action = a;
            kind = suffix[1] == 'D';
            return true;
        }
    }
    return false;
}

// The file name of the selected device with its extension.
void MapFileName(char (&out)[kFileNameSize])
{
    char device[kFileNameSize - 4];
    vlControl::GetDeviceFileName(device, sizeof device);
    coreFormatf(out, sizeof out, "%s.map", device);
}

void CopyMaps(vlControl::Map (&out)[2])
{
    for (int m = 0; m < 2; ++m)
        std::copy(std::begin(vlControl::GetMap(m)), std::end(vlControl::GetMap(m)), out[m]);
}

} // namespace

bool vlControl::ReadMapping(const std::uint8_t* bytes, std::size_t size, Map (&maps)[2])
{
    if (size < kHeaderSize || std::memcmp(bytes, kHeader, kHeaderSize) != 0 || size > kMaxFileSize)
        return false;
    // The tokenizer reads a memory stream, which needs a block even for an empty body.
    std::vector<std::uint8_t> body(bytes + kHeaderSize, bytes + size);
    const int                 length = static_cast<int>(body.size());
    body.push_back(0);
    Stream* stream = Stream::OpenMemory(body.data(), length, false);
    if (!stream)
        return false;
    datAsciiTokenizer tokens("map", stream);

    Map read[2];
    for (int m = 0; m < 2; ++m)
        std::copy(std::begin(maps[m]), std::end(maps[m]), read[m]);
    bool mapping = false;   // inside the "mapping" block
    int  depth = 0;         // of braces
    int  map = -1;          // the map block being read, -1 outside
    char token[kTokenSize];
    char value[kTokenSize];
    const auto next = [&](char (&out)[kTokenSize]) { return tokens.GetToken(out, kTokenSize) > 0 || !tokens.AtEnd(); };
    while (next(token)) {
        if (std::strcmp(token, "}") == 0) {
            if (depth == 2)
                map = -1;
            if (depth == 1)
                break;   // the end of the mapping block: the rest is not ours
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (std::strcmp(token, "{") == 0) {   // a block without a name
            ++depth;
            continue;
        }
        if (!next(value))
            break;
        if (std::strcmp(value, "{") == 0) {
            ++depth;
            if (depth == 1)
                mapping = std::strcmp(token, "mapping") == 0;
            else if (depth == 2 && mapping && (std::strcmp(token, "map0") == 0 || std::strcmp(token, "map1") == 0))
                map = token[3] - '0';
            continue;
        }
        int          action = 0;
        bool         kind = false;
        std::int32_t number = 0;
        if (depth != 2 || map < 0 || !FindField(token, action, kind))
            continue;
        if (!ParseInt(value, number)) {
            coreWarningf("vlControl::LoadMapping - %s is not a number: '%s'", token, value);
            continue;
        }
        (kind ? read[map][action].kind : read[map][action].code) = number;
    }
    stream->Close();
    if (!mapping)
        return false;
    for (int m = 0; m < 2; ++m) {
        for (int action = 0; action < kActionCount; ++action) {
            if (IsKnownBinding(read[m][action]))
                maps[m][action] = read[m][action];
            else
                coreWarningf("vlControl::LoadMapping - map%d %s: no source (%d, %d); the default stays", m,
                             ActionName(action), read[m][action].kind, read[m][action].code);
        }
    }
    return true;
}

int vlControl::FormatMapping(const Map (&maps)[2], char* out, int size)
{
    int length = coreFormatf(out, static_cast<std::size_t>(size), "%s\nmapping {\n", kHeader);
    for (int m = 0; m < 2 && length < size; ++m) {
        length += coreFormatf(out + length, static_cast<std::size_t>(size - length), "  map%d {\n", m);
        for (int i = 0; i < kNamedActions && length < size; ++i) {
            const int action = NamedAction(i);
            length += coreFormatf(out + length, static_cast<std::size_t>(size - length),
                                  "    %s_DVC %d\n    %s_KEY %d\n", ActionName(action), maps[m][action].kind,
                                  ActionName(action), maps[m][action].code);
        }
        if (length < size)
            length += coreFormatf(out + length, static_cast<std::size_t>(size - length), "  }\n");
    }
    if (length < size)
        length += coreFormatf(out + length, static_cast<std::size_t>(size - length), "}\n");
    return length < size ? length : -1;
}

void vlControl::LoadMapping()
{
    SetDefaultsKeyboard(GetMap(0));
    switch (SelectedDeviceKind()) {
    case kMouse: SetDefaultsMouse(GetMap(1)); break;
    case kController:
        if (ioJoystickCount() > 2 && ioIsWheel(ioGetJoystick(2)))
            SetDefaultsWheel(GetMap(1));
        else
            SetDefaultsPad(GetMap(1));
        break;
    default: ClearMap(1); break;
    }
    char name[kFileNameSize];
    MapFileName(name);
    coreDisplayf("Loading: userdata/%s", name);
    std::vector<std::uint8_t> bytes;
    if (!vlReadUserFile(name, bytes, kMaxFileSize + 1))
        return;   // no file: the defaults
    Map maps[2];
    CopyMaps(maps);
    if (!ReadMapping(bytes.data(), bytes.size(), maps)) {
        coreWarningf("vlControl::LoadMapping - userdata/%s is not a mapping file; the defaults stay", name);
        return;
    }
    for (int m = 0; m < 2; ++m)
        std::copy(std::begin(maps[m]), std::end(maps[m]), GetMap(m));
}

bool vlControl::SaveMapping()
{
    char name[kFileNameSize];
    MapFileName(name);
    coreDisplayf("Saving: userdata/%s", name);
    Map maps[2];
    CopyMaps(maps);
    static char text[8192];   // 72 fields of at most 40 characters, twice
    const int   length = FormatMapping(maps, text, sizeof text);
    return length > 0 && vlWriteUserFile(name, text, static_cast<std::size_t>(length));
}
