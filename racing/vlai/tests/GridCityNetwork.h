#pragma once
// Reads a generated grid city into a road network for the AI's tests.

#include "racing/vlgame/world/GridCity.h"
#include "racing/vlgame/world/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <string>

inline void LoadGridCity(aiRailNetwork& network, const vlGridCity& city)
{
    std::string text = city.Text();
    Stream*     stream = Stream::OpenMemory(text.data(), static_cast<int>(text.size()), false);
    datAsciiTokenizer tokenizer("grid", stream);
    network.Read(tokenizer);
    stream->Close();
}
