#pragma once
// vlTextModel: the text of a ".xmod" model (version 1.10) of one material and one packet of
// triangles: positions and, each optional, normals, colours ("r g b a" words) and texture
// coordinates per vertex, triangles as vertex indices; the material names one texture, or none. Nothing is checked: the content tools
// pass arrays of matching lengths. Numbers are written with six decimals, so the same arrays
// give the same bytes.

#include <string>
#include <vector>

std::string vlTextModel(const std::vector<float>& positions, const std::vector<float>& normals,
                        const std::vector<std::string>& colours, const std::vector<float>& uvs,
                        const std::vector<int>& triangles, const std::string& material,
                        const std::string& texture = {});
