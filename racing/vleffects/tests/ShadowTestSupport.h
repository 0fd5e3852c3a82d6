#pragma once
// Shadow tests: a private asset folder made current, and the text of closed boxes as edge
// models (".em") and as text model files.

#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

class ShadowFiles {
public:
    ShadowFiles() : m_folder("vl-effects-test") { datAssetManager::SetBasePath((m_folder.Path().string() + "/").c_str()); }
    void Write(const std::string& path, const std::string& text) const
    {
        std::filesystem::create_directories((m_folder.Path() / path).parent_path());
        m_folder.WriteFile(path, text.data(), text.size());
    }
    std::string Folder() const { return m_folder.Path().string(); }

private:
    PrivateScratchFolder m_folder;
    datAssetManagerTree  m_assets;
};

// A box from `low` to `high`: 8 corners and 12 triangles wound outward.
struct Box {
    float low[3], high[3];

    std::vector<std::vector<float>> Corners() const
    {
        std::vector<std::vector<float>> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back({i & 1 ? high[0] : low[0], i & 2 ? high[1] : low[1], i & 4 ? high[2] : low[2]});
        return corners;
    }
    static std::vector<std::vector<int>> Triangles()
    {
        return {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 4, 6}, {0, 6, 2},
                {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4}, {2, 6, 7}, {2, 7, 3}};
    }
    // The ".em" text: every side pair becomes one edge with its two triangles.
    std::string EdgeModelText() const
    {
        std::ostringstream out;
        const auto tris = Triangles();
        std::map<std::pair<int, int>, std::vector<int>> sides;
        std::vector<std::pair<int, int>> order;
        for (int t = 0; t < 12; ++t)
            for (int s = 0; s < 3; ++s) {
                const int a = tris[t][s], b = tris[t][(s + 1) % 3];
                const std::pair<int, int> key{std::min(a, b), std::max(a, b)};
                if (sides[key].empty())
                    order.push_back(key);
                sides[key].push_back(t);
            }
        out << "EDGEMODEL1\n\nverts: 8 tris: 12 edges: " << order.size() << " optimized: 0\n";
        for (const auto& c : Corners())
            out << "v " << c[0] << ' ' << c[1] << ' ' << c[2] << " 0\n";
        for (const auto& t : tris)
            out << "tri " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
        for (const auto& key : order)
            out << "e " << key.first << ' ' << key.second << ' ' << sides[key][0] << ' ' << sides[key][1] << '\n';
        return out.str();
    }
    // The text model file that vlShadowMesh reads: one packet whose adjuncts are the corners.
    std::string ModelText() const
    {
        std::ostringstream out;
        out << "version: 1.10\nverts: 8\nnormals: 0\ncolors: 0\ntex1s: 0\ntex2s: 0\ntangents: 0\nmaterials: 1\n"
               "adjuncts: 8\nprimitives: 12\nmatrices: 0\nreskins: 0\n";
        for (const auto& c : Corners())
            out << "v " << c[0] << ' ' << c[1] << ' ' << c[2] << '\n';
        out << "mtl box {\n}\npacket 8 12 0 {\n";
        for (int i = 0; i < 8; ++i)
            out << "adj " << i << " 0 0 0\n";
        for (const auto& t : Triangles())
            out << "tri " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
        out << "}\n";
        return out.str();
    }
};
