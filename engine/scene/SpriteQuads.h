#pragma once
// Where every sprite keeps its quad: side by side in blocks the engine owns, so a frame of
// sprites reads their quads in a row instead of one heap object after another. A slot's
// address never moves while it is held. Main thread only.
#include "engine/render/DrawList.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SpriteQuads {
  public:
    static SpriteQuads& instance();

    // A slot holding an empty quad; the lowest free one, so sprites made together sit together.
    uint32_t acquire();
    void release(uint32_t slot);
    Quad& at(uint32_t slot) { return m_blocks[slot / kBlock][slot % kBlock]; }
    std::size_t slotsInUse() const { return m_inUse; }

  private:
    static constexpr uint32_t kBlock = 4096;
    std::vector<std::unique_ptr<Quad[]>> m_blocks;
    std::vector<uint32_t> m_free; // a heap: the lowest slot on top
    uint32_t m_next = 0;          // slots below it were handed out at least once
    std::size_t m_inUse = 0;
};

} // namespace engine
