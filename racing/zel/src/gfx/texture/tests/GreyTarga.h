#pragma once
// The smallest texture file the tests need: a 2 x 2, 24-bit uncompressed Targa of mid grey.

#include <string>

inline std::string GreyTarga2x2()
{
    std::string tga(18, '\0');
    tga[2] = 2;               // uncompressed true colour
    tga[12] = tga[14] = 2;    // width and height
    tga[16] = 24;             // bits a pixel
    return tga + std::string(12, '\x7f');
}
