/*
 * Builds the model text in one string, in a fixed order: counts, vertex streams, material, then
 * the packet. The counts lead the text, so they come from the array lengths. Each vertex gets one
 * adjunct of the same index, so triangle indices can be written unchanged.
 */
#include "racing/vleffects/TextModel.h"

namespace {

std::string Number(float value) { return std::to_string(value); }

} // namespace

std::string vlTextModel(const std::vector<float>& positions, const std::vector<float>& normals,
                        const std::vector<std::string>& colours, const std::vector<float>& uvs,
                        const std::vector<int>& triangles, const std::string& material, const std::string& texture)
{
    // Twelve position floats give nv = 4. The loops below read whole groups of three or two, so
    // each array length must be a multiple of its group.
    const int nv = int(positions.size() / 3), nn = int(normals.size() / 3), nt = int(uvs.size() / 2);
    const int primitives = int(triangles.size() / 3);
    std::string text = "version: 1.10\nverts: " + std::to_string(nv) + "\nnormals: " + std::to_string(nn) +
                       "\ncolors: " + std::to_string(colours.size()) + "\ntex1s: " + std::to_string(nt) +
                       "\ntex2s: 0\ntangents: 0\nmaterials: 1\nadjuncts: " + std::to_string(nv) +
                       "\nprimitives: " + std::to_string(primitives) + "\nmatrices: 0\nreskins: 0\n";
    for (std::size_t i = 0; i < positions.size(); i += 3)
        text += "v " + Number(positions[i]) + " " + Number(positions[i + 1]) + " " + Number(positions[i + 2]) + "\n";
    for (std::size_t i = 0; i < normals.size(); i += 3)
        text += "n " + Number(normals[i]) + " " + Number(normals[i + 1]) + " " + Number(normals[i + 2]) + "\n";
    for (const std::string& colour : colours)
        text += "c " + colour + "\n";
    for (std::size_t i = 0; i < uvs.size(); i += 2)
        text += "t1 " + Number(uvs[i]) + " " + Number(uvs[i + 1]) + "\n";
    // The texture count and the texture line test the same string, so they agree with each other.
    text += "mtl " + material + " {\npackets: 1\nprimitives: " + std::to_string(primitives) +
            "\ntextures: " + (texture.empty() ? "0" : "1") +
            "\nillum: diffuse\nambient: 1 1 1\ndiffuse: 1 1 1\nspecular: 1 1 1\n" +
            (texture.empty() ? "" : "texture: 0 " + texture + "\n") + "attributes: 1\nfloat shininess: 1.0\n}\n";
    text += "packet " + std::to_string(nv) + " " + std::to_string(primitives) + " 1 {\n";
    for (int i = 0; i < nv; ++i) {
        const std::string v = std::to_string(i);
        // An absent stream gets index 0: with normals and coordinates but no colours, vertex 2
        // becomes "adj 2 2 0 2 0 0". A stream that is present needs an entry for every vertex.
        text += "adj " + v + " " + (nn ? v : "0") + " " + (colours.empty() ? "0" : v) + " " + (nt ? v : "0") + " 0 0\n";
    }
    for (std::size_t i = 0; i < triangles.size(); i += 3)
        text += "tri " + std::to_string(triangles[i]) + " " + std::to_string(triangles[i + 1]) + " " +
                std::to_string(triangles[i + 2]) + "\n";
    return text + "mtx 0\n}\n";
}
