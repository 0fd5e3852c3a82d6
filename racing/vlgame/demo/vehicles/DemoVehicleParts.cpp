/*
 * Turns the demo vehicles' frames and box corners into the contents of pivot and bound files,
 * built in memory as strings and returned to the caller.
 */
#include "racing/vlgame/demo/vehicles/DemoVehicleParts.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

std::string vlDemoPivotBytes(const vlDemoFrame& frame)
{
    const float values[12] = {frame.rows[0], frame.rows[1], frame.rows[2], frame.rows[3], frame.rows[4], frame.rows[5],
                              frame.rows[6], frame.rows[7], frame.rows[8], frame.x, frame.y, frame.z};
    std::string bytes;
    for (float value : values) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        // Shifting the bits out low byte first fixes the file's byte order whatever the host's:
        // 1.0f is 0x3F800000 and gives 00 00 80 3F.
        bytes += {char(bits), char(bits >> 8), char(bits >> 16), char(bits >> 24)};
    }
    return bytes;
}

std::string vlDemoBoxBound(const float lo[3], const float hi[3], const float* cg)
{
    std::string text = "version: 1.10\ntype: geometry\nverts: 8\n";
    if (cg) {
        char line[96];
        std::snprintf(line, sizeof line, "cg: %g %g %g\n", double(cg[0]), double(cg[1]), double(cg[2]));
        text += line;
    }
    text += "materials: 0\nedges: 12\npolys: 6\n";
    // Bits 0, 1 and 2 of k pick the high x, y and z, so corner 5 (binary 101) is high x, low y,
    // high z. The edge and quad tables rely on this numbering.
    for (int k = 0; k < 8; ++k) {
        char line[96];
        std::snprintf(line, sizeof line, "v %g %g %g\n", double(k & 1 ? hi[0] : lo[0]), double(k & 2 ? hi[1] : lo[1]),
                      double(k & 4 ? hi[2] : lo[2]));
        text += line;
    }
    // Edges along x, then y, then z.
    const int edges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& edge : edges)
        text += "edge " + std::to_string(edge[0]) + " " + std::to_string(edge[1]) + "\n";
    // Each quad names four corners, a 0, then the edges joining them in turn: 0 2 3 1 runs along
    // edges 4, 1, 5 and 0. Reordering the edge table breaks these indices.
    return text + "quad 0 2 3 1 0 4 1 5 0\nquad 4 5 7 6 0 2 7 3 6\nquad 0 1 5 4 0 0 9 2 8\n"
                  "quad 2 6 7 3 0 10 3 11 1\nquad 0 4 6 2 0 8 6 10 4\nquad 1 3 7 5 0 5 11 7 9\n";
}
