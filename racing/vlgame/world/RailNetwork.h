#pragma once
// aiRailNetwork: the least form of the city's road network that the AI routes over: road
// records (kind, search flags, hood, neighbours, rails, centre) and the rails' closed flags.
// The network owns its records; callers hold road indices (16-bit, 0xFFFF = none) and look the
// record up each time, so an index outside the table answers none instead of reading past it.
// The network is read from text (README.md): every count is checked against its bound before
// anything is allocated, and an index that names no record is reported and dropped, so the
// records only ever name records of the same network. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct aiRoad {
    enum Kind : std::uint8_t { kStreet = 0, kIntersection = 1, kFreeway = 3, kOther = 4 };
    enum SearchFlag : std::uint8_t { kVisited = 1 };

    std::string                name;
    std::uint8_t               kind = kStreet;
    std::uint8_t               searchFlags = 0;
    std::uint8_t               hood = 0;
    std::vector<std::uint16_t> neighbours;
    std::vector<std::uint16_t> rails;
    float                      centreX = 0.0f;
    float                      centreZ = 0.0f;
    float                      radius = 0.0f;
};

struct aiRail {
    enum Flag : std::uint8_t { kClosed = 8 };
    std::uint16_t road = 0xFFFF;
    std::uint8_t  flags = 0;
};

class datAsciiTokenizer;

class aiRailNetwork {
public:
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr int           kMaxRecords = 0xFFFF;   // 16-bit indices, 0xFFFF = none
    static constexpr int           kMaxNeighbours = 255;   // a byte count per road

    // Replaces the network with the one the text gives; malformed text ends the program
    // through the tokenizer's fatal report naming file and line.
    void Read(datAsciiTokenizer& t);

    int           RoadCount() const { return static_cast<int>(m_roads.size()); }
    aiRoad*       GetRoad(int index) { return index >= 0 && index < RoadCount() ? &m_roads[static_cast<std::size_t>(index)] : nullptr; }
    const aiRoad* GetRoad(int index) const { return const_cast<aiRailNetwork*>(this)->GetRoad(index); }

    // The index of a record of this network's road table; kNone for anything else.
    std::uint16_t RoadIndex(const aiRoad* road) const;

    // True when at least one of the road's rails is not closed.
    bool IsRoadOpen(const aiRoad& road) const;

    void SetVisited(aiRoad& road, std::uint8_t bit) { road.searchFlags = static_cast<std::uint8_t>(road.searchFlags | bit); }
    void ClearVisited(aiRoad& road, std::uint8_t bit) { road.searchFlags = static_cast<std::uint8_t>(road.searchFlags & ~bit); }

    std::vector<aiRoad>& Roads() { return m_roads; }
    std::vector<aiRail>& Rails() { return m_rails; }

private:
    void DropBadIndices();

    std::vector<aiRoad> m_roads;
    std::vector<aiRail> m_rails;
};
