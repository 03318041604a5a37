#include "engine/scene/Backdrop.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// Every backdrop alive, so a picture can find those it took in.
std::vector<Backdrop*>& everyBackdrop() {
    static std::vector<Backdrop*> all;
    return all;
}
// The held screens drawn so far in the screen's frame: when the youngest of them opened.
struct HeldBeneath {
    uint64_t frame = UINT64_MAX;
    uint64_t youngestOpenedAt = 0;
};
HeldBeneath& heldBeneath() {
    static HeldBeneath held;
    return held;
}
// The pixels of its texture a batch reads, with a pixel round them for linear filtering.
Rect texelsRead(const DrawList& list, const DrawBatch& batch) {
    float u0 = 1, v0 = 1, u1 = 0, v1 = 0;
    auto add = [&](const Vertex& p) {
        u0 = std::min(u0, p.u), v0 = std::min(v0, p.v), u1 = std::max(u1, p.u), v1 = std::max(v1, p.v);
    };
    if (list.quadsOnly()) {
        std::ranges::for_each(list.quadVertices(batch), add);
    } else {
        const auto vertices = list.vertices();
        const auto indices = list.indices();
        for (uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i)
            add(vertices[indices[i]]);
    }
    const float w = float(batch.texture->pixelsWide()), h = float(batch.texture->pixelsHigh());
    return {u0 * w - 1, v0 * h - 1, (u1 - u0) * w + 2, (v1 - v0) * h + 2};
}
bool draws(const DrawList& list, const Texture2D* texture) {
    return std::ranges::any_of(list.batches(),
                               [texture](const DrawBatch& b) { return b.texture == texture; });
}
} // namespace

Backdrop::Backdrop() {
    everyBackdrop().push_back(this);
}

Backdrop::~Backdrop() {
    std::erase(everyBackdrop(), this);
}

Backdrop* Backdrop::create(Motion motion) {
    Backdrop* backdrop = makeAutoreleased<Backdrop>();
    if (backdrop) backdrop->m_motion = motion;
    return backdrop;
}

void Backdrop::visit(DrawList& list, const AffineTransform& parentToWorld) {
    m_shown = isVisible() && showsAsPicture(list, parentToWorld);
    Director& director = Director::instance();
    if (&list != &director.drawList()) return;
    if (isVisible() && m_motion == Motion::Held) {
        HeldBeneath& held = heldBeneath();
        const uint64_t now = director.getTotalFrames();
        if (held.frame != now) held = {now, m_openedAt};
        held.youngestOpenedAt = std::max(held.youngestOpenedAt, m_openedAt);
    }
    // A picture the screen's frame does not show holds no memory; it is drawn again when one does.
    if (!m_shown) letMemoryGo();
}

bool Backdrop::catchesMovingScreen() {
    if (m_motion != Motion::Held) return false;
    // A box beneath that is still coming in is waited for, as long as a box's entrance takes.
    const HeldBeneath& held = heldBeneath();
    const uint64_t now = Director::instance().getTotalFrames();
    const bool boxComingIn = held.frame == now && now - held.youngestOpenedAt < kMovingFramesBeforeHold;
    return !boxComingIn || ++m_movingFrames >= kMovingFramesBeforeHold;
}

bool Backdrop::showsAsPicture(DrawList& list, const AffineTransform& parentToWorld) {
    Node::visit(list, parentToWorld);
    Director& director = Director::instance();
    // Only the screen's own frame: a capture into a texture or a clipped part draws as it is.
    if (&list != &director.drawList() || list.clipping()) return false;
    const Frame frame{director.framePixels(), director.viewport(), director.winSize(), director.clearColor()};
    const bool opening = std::exchange(m_opening, false);
    if (opening) m_openedAt = director.getTotalFrames();
    // On a see-through screen the picture could not stand in for what it shows.
    if (frame.clear.a < 1) return false;
    if (!samePictures(m_beneath, list, frame)) {
        // A box comes in over a picture of the screen taken as it opens, not over the live
        // screen, and a held screen that changes is taken again at once; otherwise the picture
        // waits a frame for the change to settle.
        const bool atOnce = opening || (m_drawn && m_motion == Motion::Held);
        take(m_beneath, list, frame);
        m_drawn = false;
        m_movingFrames = 0;
        if (!atOnce || !catchesMovingScreen() || !drawPicture(list, frame)) return false;
        list.clear();
        showPicture(list, frame);
        return true;
    }
    const bool shownMoving = m_motion == Motion::Shown && !sameExactly(m_beneath, list);
    if (m_drawn && shownMoving) {
        take(m_beneath, list, frame);
        m_drawn = false;
        return false;
    }
    if (!m_drawn) {
        // A beneath that keeps moving (clouds, idle fighters, sparkles) is caught as it stands
        // once the boxes beneath have finished coming in.
        const bool still = m_motion == Motion::Shown ? !shownMoving : sameExactly(m_beneath, list);
        if (!still && !catchesMovingScreen()) {
            take(m_beneath, list, frame);
            return false;
        }
        if (!drawPicture(list, frame)) return false;
    }
    list.clear();
    showPicture(list, frame);
    return true;
}

void Backdrop::onExit() {
    Node::onExit();
    m_target.reset();
    m_beneath = {};
    m_painted.clear();
    m_drawn = false;
    m_released = false;
    m_opening = true;
    if (m_motion == Motion::Held) Director::instance().releasePicturesOverBudget();
}

void Backdrop::redrawReleased(const DrawList& list) {
    // A copy: painting may release others, never add or remove backdrops.
    const std::vector<Backdrop*> all = everyBackdrop();
    for (Backdrop* b : all)
        if (b->m_released && b->m_drawn && draws(list, b->m_target->texture()))
            b->paint(b->m_painted, b->m_paintedFrame);
}

void Backdrop::addShownBeneath(std::set<const Texture2D*>& textures) {
    for (bool grew = true; grew;) {
        grew = false;
        for (const Backdrop* b : everyBackdrop()) {
            if (!b->m_drawn || !b->m_target || !textures.contains(b->m_target->texture())) continue;
            for (const RefPtr<Texture2D>& texture : b->m_beneath.textures)
                grew = textures.insert(texture.get()).second || grew;
        }
    }
}

bool Backdrop::holdsMemory() const {
    return m_target && !m_released;
}

bool Backdrop::samePictures(Beneath& before, const DrawList& list, const Frame& frame) {
    const auto& batches = list.batches();
    if (!(before.frame == frame) || before.batches.size() != batches.size() || before.clips != list.clips())
        return false;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const DrawBatch& was = before.batches[b];
        const DrawBatch& is = batches[b];
        if (was.texture != is.texture || was.program != is.program || !(was.blend == is.blend)) return false;
        if (!is.texture || is.texture->contentVersion() == before.versions[b]) continue;
        if (!is.texture->changedOnlyOutside(before.versions[b], before.texels[b])) return false;
        before.versions[b] = is.texture->contentVersion();
    }
    return true;
}

bool Backdrop::sameExactly(const Beneath& before, const DrawList& list) {
    const auto vertices = list.vertices();
    const auto indices = list.indices();
    return before.quadsOnly == list.quadsOnly() && before.batches == list.batches() &&
           before.vertices.size() == vertices.size() && before.indices.size() == indices.size() &&
           std::memcmp(before.vertices.data(), vertices.data(), vertices.size_bytes()) == 0 &&
           std::equal(indices.begin(), indices.end(), before.indices.begin());
}

void Backdrop::take(Beneath& into, const DrawList& list, const Frame& frame) {
    into.frame = frame;
    into.vertices.assign(list.vertices().begin(), list.vertices().end());
    into.indices.assign(list.indices().begin(), list.indices().end());
    into.batches = list.batches();
    into.clips = list.clips();
    into.quadsOnly = list.quadsOnly();
    into.versions.clear();
    into.texels.clear();
    into.textures.clear();
    for (const DrawBatch& batch : into.batches) {
        into.versions.push_back(batch.texture ? batch.texture->contentVersion() : 0);
        into.texels.push_back(batch.texture ? texelsRead(list, batch) : Rect{});
        if (batch.texture) into.textures.emplace_back(batch.texture);
    }
}

bool Backdrop::drawPicture(DrawList& list, const Frame& frame) {
    const int w = int(std::lround(frame.pixels.width)), h = int(std::lround(frame.pixels.height));
    if (!m_target || m_target->pixelsWide() != w || m_target->pixelsHigh() != h) {
        m_target = RenderTarget::create(w, h); // names a bad size itself
        if (!m_target) return false;
        // Painted again from what it showed rather than read back for a lost context.
        m_target->setPreserveContents(false);
        // Shown pixel for pixel, so no neighbour may bleed in.
        m_target->texture()->setAliasTexParameters();
        // Blank after a lost context: painted again before it is next shown, as it stood (a
        // held screen's fighters do not jump to where they have bobbed to since).
        m_target->texture()->setReloadCallback([this](Texture2D&) { m_released = m_released || m_drawn; });
    }
    const Rect view{{0, 0}, frame.design};
    // Only where something was drawn: elsewhere the frame shows its clear colour either way.
    float x0 = view.maxX(), y0 = view.maxY(), x1 = view.minX(), y1 = view.minY();
    for (const Vertex& p : list.vertices()) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    x0 = std::max(x0, view.minX()), y0 = std::max(y0, view.minY());
    x1 = std::min(x1, view.maxX()), y1 = std::min(y1, view.maxY());
    m_bounds = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
    list.hideCovered(view);
    list.joinBatches();
    m_painted = list;
    m_paintedFrame = frame;
    paint(m_painted, frame);
    m_target->texture()->noteDrawnInto();
    m_drawn = true;
    ++m_picturesDrawn;
    return true;
}

void Backdrop::letMemoryGo() {
    if (!m_target || m_released) return;
    m_target->releaseGL();
    m_target->texture()->releaseGL();
    m_released = true;
}

const Backdrop* Backdrop::pictureFirst(const DrawList& list) {
    const auto& batches = list.batches();
    if (batches.empty() || !list.quadsOnly() || !list.clips().empty() || batches[0].indexCount != 6)
        return nullptr;
    for (const Backdrop* b : everyBackdrop())
        if (b->m_target && !b->m_released && b->m_target->texture() == batches[0].texture &&
            batches[0].blend == BlendFunc::disabled())
            return b;
    return nullptr;
}

DrawList Backdrop::withoutFirstQuad(const DrawList& list) {
    DrawList rest;
    const auto& batches = list.batches();
    for (std::size_t b = 1; b < batches.size(); ++b) {
        const auto quads = list.quadVertices(batches[b]);
        for (std::size_t v = 0; v < quads.size(); v += 4)
            std::copy_n(quads.begin() + v, 4,
                        rest.appendQuad(batches[b].texture, batches[b].blend, batches[b].program));
    }
    return rest;
}

void Backdrop::paint(const DrawList& what, const Frame& frame) {
    m_released = false;
    redrawReleased(what);
    Renderer& renderer = Renderer::instance();
    const Projection projection{frame.design, frame.viewport};
    // A box over a held picture starts from a copy of it, not from drawing it once more.
    const Backdrop* under = pictureFirst(what);
    if (under && (under->m_target->pixelsWide() != m_target->pixelsWide() ||
                  under->m_target->pixelsHigh() != m_target->pixelsHigh()))
        under = nullptr; // taken before a resize: drawn, not copied
    renderer.beginTarget(m_target.get(), frame.clear, !under);
    if (under) {
        renderer.copyTarget(under->m_target.get());
        renderer.draw(withoutFirstQuad(what), projection);
    } else {
        renderer.draw(what, projection);
    }
    renderer.endTarget();
    // The pictures this one took in are not needed until a frame shows them again; but a box's
    // held screen stays, so the box can move again over it without painting it anew.
    for (Backdrop* b : everyBackdrop()) {
        const bool keptUnderBox = b->m_motion == Motion::Held && m_motion == Motion::Shown;
        if (b != this && b->m_target && !keptUnderBox && draws(what, b->m_target->texture()))
            b->letMemoryGo();
    }
}

void Backdrop::showPicture(DrawList& list, const Frame& frame) const {
    Texture2D* texture = m_target->texture();
    const float tw = float(texture->pixelsWide()), th = float(texture->pixelsHigh());
    const Rect& vp = frame.viewport;
    // Design units to the texture's, whose row 0 is the frame's top (the viewport counts rows from
    // the bottom).
    auto u = [&](float x) { return (vp.minX() + x / frame.design.width * vp.size.width) / tw; };
    auto v = [&](float y) { return (th - (vp.minY() + y / frame.design.height * vp.size.height)) / th; };
    const Rect& b = m_bounds;
    const Color4B white{255, 255, 255, 255};
    Vertex* q = list.appendQuad(texture, BlendFunc::disabled());
    q[0] = {b.minX(), b.minY(), u(b.minX()), v(b.minY()), white};
    q[1] = {b.maxX(), b.minY(), u(b.maxX()), v(b.minY()), white};
    q[2] = {b.minX(), b.maxY(), u(b.minX()), v(b.maxY()), white};
    q[3] = {b.maxX(), b.maxY(), u(b.maxX()), v(b.maxY()), white};
    list.markOpaque();
}

} // namespace engine
