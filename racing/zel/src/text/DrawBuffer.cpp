/*
 * Keeps text batches in a linked list and draws them on demand. Add copies the caller's arrays, so
 * they may be reused at once. Flush leaves the list as it is, so the same text can be drawn again
 * at another place or in another colour until Clear empties it.
 */
#include "racing/zel/src/text/DrawBuffer.h"

#include <cstring>

#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/GfxText.h"

void txtDrawBuffer::Add(gfxTexture* page, const std::int16_t* quads, const std::uint8_t* texels, int count) {
    // Both arrays hold four values for each quad: 3 quads take 12 shorts (24 bytes) and 12 texel
    // bytes.
    Node* node = memNew Node{nullptr, page, memNew std::int16_t[4 * count], memNew std::uint8_t[4 * count], count};
    std::memcpy(node->quads, quads, sizeof(std::int16_t) * 4 * count);
    std::memcpy(node->texels, texels, 4 * count);
    // Appended, so batches draw in the order they were laid out.
    Node** tail = &m_head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
}

void txtDrawBuffer::Flush(float x, float y, std::uint32_t colour) {
    // Bilinear text moves half a pixel left and up: an x of 100 becomes 99.5.
    const float shift = m_bilinear ? 0.5f : 0.0f;
    const float origin[4] = {x - shift, y - shift, 0.0f, 1.0f};
    for (Node* n = m_head; n; n = n->next) {
        gfxText().SetTexture(n->page);
        gfxDrawTextQuads(origin, n->quads, n->texels, n->count, colour, m_bilinear);
    }
}

void txtDrawBuffer::Clear() {
    while (m_head) {
        // Read before the node is deleted, as the link goes with it.
        Node* next = m_head->next;
        delete[] m_head->quads;
        delete[] m_head->texels;
        delete m_head;
        m_head = next;
    }
}

int txtDrawBuffer::NodeCount() const {
    int n = 0;
    for (const Node* p = m_head; p; p = p->next)
        ++n;
    return n;
}
