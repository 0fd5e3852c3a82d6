#pragma once

// What the demo's string table reads for a front-end key it has no text of its own for: the key
// after its first '_', with its other '_' as spaces ("CM_Hud_On" reads "Hud On").

#include <string>

inline std::string vlDemoStandInText(const std::string& key)
{
    std::string text = key.substr(key.find('_') + 1);
    for (char& c : text)
        if (c == '_')
            c = ' ';
    return text;
}
