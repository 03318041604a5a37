#include "engine/scene/SpriteQuads.h"

#include <algorithm>
#include <functional>

namespace engine {

SpriteQuads& SpriteQuads::instance() {
    // Never destroyed: sprites that outlive main (held by other statics) still hand their slots back.
    static auto* quads = new SpriteQuads;
    return *quads;
}

uint32_t SpriteQuads::acquire() {
    ++m_inUse;
    uint32_t slot;
    if (!m_free.empty()) {
        std::pop_heap(m_free.begin(), m_free.end(), std::greater<>());
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = m_next++;
        if (slot / kBlock == m_blocks.size()) m_blocks.push_back(std::make_unique<Quad[]>(kBlock));
    }
    at(slot) = Quad{};
    return slot;
}

void SpriteQuads::release(uint32_t slot) {
    --m_inUse;
    m_free.push_back(slot);
    std::push_heap(m_free.begin(), m_free.end(), std::greater<>());
}

} // namespace engine
