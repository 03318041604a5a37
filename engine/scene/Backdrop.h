#pragma once
// Everything a frame drew before this node (and its children: a box's dim over it), drawn once
// into a picture and shown from that one opaque picture while it holds still. Under a box's
// see-through dim the screen beneath then costs one screen, not the screen, the dim and the box
// each frame; over the board of a battle, the board and its cells cost one picture.
// The picture is taken as soon as what it shows holds still for a frame. With Motion::Held a
// screen that keeps moving is caught as it stands in the box's first frame, so the box comes in
// over one picture, and its motion holds still; a box still coming in beneath is waited for (at
// most kMovingFramesBeforeHold frames). With Motion::Shown any move shows live until it ends. The picture is
// taken again when a picture beneath changes (a text, a number drawn into a texture, a picture shown or gone)
// and on a resize; after a lost context it is painted again as it stood. A picture taken into a later one
// (the board under a box, the held screen under a still box) lets its memory go and is drawn again from what
// it showed once a frame shows it again, so a stack of them costs one frame-sized picture while it holds
// still. Main thread only.
#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Node.h"

#include <set>
#include <vector>

namespace engine {

class Backdrop : public Node {
  public:
    // Longer than a box's entrance (0.6 s).
    static constexpr int kMovingFramesBeforeHold = 40;

    enum class Motion { Held, Shown };
    static Backdrop* create(Motion motion = Motion::Held);
    Backdrop();
    ~Backdrop() override;

    void visit(DrawList& list, const AffineTransform& parentToWorld) override;
    // A held screen goes with its box: what only the box drew may leave memory (when textures
    // hold more than the director keeps).
    void onExit() override;

    // Before `list` is drawn: the pictures in it that let their memory go are drawn again.
    static void redrawReleased(const DrawList& list);
    // Adds to `textures` what the pictures among them show, through pictures of pictures.
    static void addShownBeneath(std::set<const Texture2D*>& textures);
    // Whether the picture has its memory now (it lets it go while a later picture holds it).
    bool holdsMemory() const;

    // Whether the last frame showed the picture rather than the screen beneath.
    bool showsPicture() const { return m_shown; }
    // How many times the picture was drawn.
    unsigned picturesDrawn() const { return m_picturesDrawn; }

  private:
    // Where and how the frame is drawn; a change of any of it makes the picture again.
    struct Frame {
        Size pixels;
        Rect viewport;
        Size design;
        Color4F clear;
        bool operator==(const Frame&) const = default;
    };
    // What the frame drew up to and with the dim, as the renderer would draw it.
    struct Beneath {
        Frame frame;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<DrawBatch> batches;
        std::vector<unsigned> versions; // of each batch's texture
        std::vector<Rect> texels;       // of each batch's texture it reads, pixels from the top left
        std::vector<ClipChange> clips;
        bool quadsOnly = true;
        // Held, so no other picture can take one's place at the same address unnoticed.
        std::vector<RefPtr<Texture2D>> textures;
    };
    // The same pictures in the same order, drawn the same way into the same frame; a shared page
    // whose other blocks were written shows the same (its new version is noted).
    static bool samePictures(Beneath& before, const DrawList& list, const Frame& frame);
    // Every vertex in place too: nothing beneath moved.
    static bool sameExactly(const Beneath& before, const DrawList& list);
    static void take(Beneath& into, const DrawList& list, const Frame& frame);
    // Visits the children; true when the picture stands in for them and all before.
    bool showsAsPicture(DrawList& list, const AffineTransform& parentToWorld);
    bool drawPicture(DrawList& list, const Frame& frame);
    // Whether a held screen that moves is caught as it stands now (counts the frames waited).
    bool catchesMovingScreen();
    // The target's GPU memory goes; the picture is drawn again from what it showed when needed.
    void letMemoryGo();
    // The picture whose one quad starts `list`, drawn over the frame unblended (what a box's top
    // picture holds first: its held screen); null when the list starts otherwise.
    static const Backdrop* pictureFirst(const DrawList& list);
    static DrawList withoutFirstQuad(const DrawList& list);
    // Draws `what` into the target and lets the pictures it took in go.
    void paint(const DrawList& what, const Frame& frame);
    void showPicture(DrawList& list, const Frame& frame) const;

    Beneath m_beneath;
    DrawList m_painted; // what the picture was drawn from, to draw it again after its memory went
    Frame m_paintedFrame;
    RefPtr<RenderTarget> m_target;
    bool m_released = false; // its memory went while a later picture held it, or with the context
    Rect m_bounds;           // of what the picture shows, in design units
    bool m_drawn = false;    // the picture holds m_beneath
    Motion m_motion = Motion::Held;
    bool m_shown = false;
    int m_movingFrames = 0;  // since the pictures beneath last changed
    bool m_opening = true;   // not yet visited on the screen since it entered
    uint64_t m_openedAt = 0; // the frame it was first visited on the screen
    unsigned m_picturesDrawn = 0;
};

} // namespace engine
