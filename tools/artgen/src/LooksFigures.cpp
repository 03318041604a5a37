// Heroes and bosses: standing figures on boats, barrels and waves, icons, banner portraits and titles.
#include "Looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace artgen {

namespace {
// Draws a person from a flat icon dressed with pirate pieces, then sets them in a boat, in a
// barrel or behind a wave, or shows them in an icon or a portrait. The looks that show a hero's
// figure find the hero through the picture's parameters and hand it to drawCrewMember, directly or
// by way of drawHeroFigure. Pieces are placed by fractions of the figure's square, so one table
// serves any size. Painting order does the hiding: what comes later covers what came before, so a
// base that must conceal a figure's lower edge is drawn after it.
constexpr double pi = std::numbers::pi;

// The result may be null, so callers test it first: figure, heroIcon, portrait and skillTitle then
// draw nothing, while person falls back to a plain icon.
const Hero* heroOf(const Picture& p, const Context& ctx) {
    return ctx.manifest.hero(static_cast<int>(p.number("hero", 0)));
}

// A rowing boat; the bow (higher end) on the right, the caller mirrors for a left-facing figure.
void boat(cairo_t* cr, double x, double y, double w, double h, const Rgba& hull, const Rgba& sail) {
    // mast and red pennant behind the crew
    double mx = x + w * 0.22;
    // y and h measure the hull alone; the mast rises 1.9 h above y, so a caller must leave that
    // room. With h = 48 and y = 150 its top is at 58.8. Its foot ends 0.1 h below y, where the
    // hull painted next covers it.
    cairo_rectangle(cr, mx - 3, y - h * 1.9, 6, h * 2.0);
    setColor(cr, palette::woodDark);
    cairo_fill_preserve(cr);
    strokeKeep(cr, palette::outline, 2);
    // The fill and stroke above keep the path so that both can use it. Without this reset the next
    // move_to would only add a second outline, and the mast would be painted again in the
    // pennant's colours.
    cairo_new_path(cr);
    cairo_move_to(cr, mx + 3, y - h * 1.9);
    cairo_curve_to(cr, mx + w * 0.2, y - h * 1.75, mx + w * 0.25, y - h * 1.55, mx + w * 0.32, y - h * 1.5);
    cairo_curve_to(cr, mx + w * 0.2, y - h * 1.35, mx + w * 0.1, y - h * 1.3, mx + 3, y - h * 1.2);
    cairo_close_path(cr);
    fillVertical(cr, y - h * 1.9, y - h * 1.2, sail.lighter(0.2), sail.darker(0.15));
    strokeKeep(cr, palette::outline, 2.5);
    cairo_new_path(cr);
    // hull
    cairo_move_to(cr, x, y + h * 0.05);
    cairo_line_to(cr, x + w, y - h * 0.3);
    cairo_curve_to(cr, x + w * 0.88, y + h * 0.6, x + w * 0.7, y + h, x + w * 0.45, y + h);
    cairo_curve_to(cr, x + w * 0.2, y + h, x + w * 0.06, y + h * 0.7, x, y + h * 0.05);
    cairo_close_path(cr);
    fillVertical(cr, y, y + h, hull.lighter(0.15), hull.darker(0.25));
    strokeKeep(cr, palette::outline, 4);
    cairo_new_path(cr);
    // gold stripe and planks
    cairo_move_to(cr, x + w * 0.03, y + h * 0.28);
    cairo_curve_to(cr, x + w * 0.35, y + h * 0.32, x + w * 0.7, y + h * 0.22, x + w * 0.95, y + h * 0.0);
    setColor(cr, palette::gold);
    cairo_set_line_width(cr, h * 0.12);
    cairo_stroke(cr);
    cairo_move_to(cr, x + w * 0.1, y + h * 0.62);
    cairo_curve_to(cr, x + w * 0.4, y + h * 0.68, x + w * 0.7, y + h * 0.6, x + w * 0.86, y + h * 0.45);
    setColor(cr, palette::outline.withAlpha(0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // portholes
    for (double f : {0.4, 0.6}) {
        cairo_arc(cr, x + w * f, y + h * 0.48, h * 0.07, 0, 2 * pi);
        setColor(cr, palette::outline);
        cairo_fill(cr);
    }
}

void barrel(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x + w * 0.1, y);
    // The control points lie outside the box, but the curve itself stays inside: for w = 100 the
    // side runs from 10 units in at the rims to 1 unit in at the middle, which gives the bulge.
    cairo_curve_to(cr, x - w * 0.02, y + h * 0.35, x - w * 0.02, y + h * 0.65, x + w * 0.1, y + h);
    cairo_line_to(cr, x + w * 0.9, y + h);
    cairo_curve_to(cr, x + w * 1.02, y + h * 0.65, x + w * 1.02, y + h * 0.35, x + w * 0.9, y);
    cairo_close_path(cr);
    fillVertical(cr, y, y + h, palette::woodLight, palette::woodDark);
    strokeKeep(cr, palette::outline, 3.5);
    cairo_new_path(cr);
    for (double f : {0.22, 0.78}) {
        cairo_move_to(cr, x + w * 0.02, y + h * f);
        cairo_curve_to(cr, x + w * 0.3, y + h * (f + 0.05), x + w * 0.7, y + h * (f + 0.05), x + w * 0.98,
                       y + h * f);
        setColor(cr, palette::outline);
        cairo_set_line_width(cr, h * 0.12);
        // Each hoop is one curve stroked twice, dark and wide, then grey and narrower, so 0.025 h
        // of dark edge stays visible above and below the metal.
        cairo_stroke_preserve(cr);
        setColor(cr, palette::grey);
        cairo_set_line_width(cr, h * 0.07);
        cairo_stroke(cr);
    }
    for (double f : {0.35, 0.5, 0.65}) {
        cairo_move_to(cr, x + w * f, y + h * 0.32);
        cairo_line_to(cr, x + w * f, y + h * 0.7);
    }
    setColor(cr, palette::outline.withAlpha(0.4));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Foaming wave crest that a sea creature rises from.
void splash(cairo_t* cr, double x, double y, double w, double h) {
    cairo_move_to(cr, x, y + h);
    cairo_line_to(cr, x, y + h * 0.45);
    int crests = 4;
    double step = w / crests;
    for (int i = 0; i < crests; ++i) {
        double cx = x + i * step;
        // Each crest is two curves: a rise to the tip at 0.72 of the step, then a curl back down
        // to the trough. The trough is at 0.45 h, the height at which the outline started, so
        // neighbouring crests join without a jump.
        cairo_curve_to(cr, cx + step * 0.25, y - h * 0.05, cx + step * 0.6, y - h * 0.1, cx + step * 0.72,
                       y + h * 0.25);
        cairo_curve_to(cr, cx + step * 0.6, y + h * 0.2, cx + step * 0.7, y + h * 0.5, cx + step,
                       y + h * 0.45);
    }
    cairo_line_to(cr, x + w, y + h);
    cairo_close_path(cr);
    fillVertical(cr, y, y + h, palette::seaLight, palette::seaDeep);
    strokeKeep(cr, palette::outline, 3.5);
    cairo_new_path(cr);
    setColor(cr, palette::white.withAlpha(0.9));
    for (int i = 0; i < crests; ++i) {
        double cx = x + i * step + step * 0.45;
        cairo_arc(cr, cx, y + h * 0.18, h * 0.1, 0, 2 * pi);
        cairo_fill(cr);
        cairo_arc(cr, cx + step * 0.2, y + h * 0.3, h * 0.07, 0, 2 * pi);
        cairo_fill(cr);
    }
}

// A pirate's piece on a figure, placed in the figure's square (fractions of its side): the flat
// figure sets give the person, these make a pirate of them. A bust (a figure with shoulders) and a
// head (a face that fills its square) carry the head pieces at different places.
struct Box {
    // Fractions of the figure's side, measured from its top left corner. They may be negative or
    // reach past 1, since hats and hand pieces stick out of the square.
    double x, y, w, h;
};
struct Prop {
    const char* name;
    const char* icon;
    const char* tint; // one-colour silhouettes take a colour; empty for a flat-colour icon
    Box onBust, onHead;
    bool behind = false; // drawn before the figure (a flag held up behind the shoulder)
};
// For a bust of side 100 at (50, 80) the hat covers 68 by 56 units from (66, 56), so it starts 24
// units above the figure's own square.
constexpr Box kHatBust{0.16, -0.24, 0.68, 0.56}, kHatHead{0.06, -0.42, 0.88, 0.74};
constexpr Box kBandanaBust{0.26, -0.03, 0.48, 0.26}, kBandanaHead{0.08, -0.14, 0.84, 0.44};
constexpr Box kPatchBust{0.4, 0.14, 0.3, 0.2}, kPatchHead{0.46, 0.26, 0.4, 0.28};
constexpr Box kLeftHand{-0.06, 0.5, 0.4, 0.4}, kRightHand{0.66, 0.54, 0.38, 0.38};
constexpr Box kShoulder{0.66, 0.3, 0.36, 0.36}, kShoulderHead{0.7, 0.46, 0.4, 0.4};
constexpr Prop kProps[] = {
    {"hat", "game-icons:pirate-hat", "#2b2330", kHatBust, kHatHead},
    {"bandana", "game-icons:bandana", "#d23a32", kBandanaBust, kBandanaHead},
    {"bluebandana", "game-icons:bandana", "#2f6fd0", kBandanaBust, kBandanaHead},
    {"patch", "game-icons:eyepatch", "#161418", kPatchBust, kPatchHead},
    {"parrot", "fluent-emoji-flat:parrot", "", kShoulder, kShoulderHead},
    {"hook", "game-icons:pirate-hook", "#cfd4da", kRightHand, kRightHand},
    {"swords", "game-icons:hook-swords", "#dfe4ea", kLeftHand, kLeftHand},
    {"flag", "fluent-emoji-flat:pirate-flag", "", {-0.06, 0.1, 0.4, 0.4}, {-0.14, 0.02, 0.4, 0.4}, true},
    {"telescope", "fluent-emoji-flat:telescope", "", kLeftHand, kLeftHand},
    {"anchor", "fluent-emoji-flat:anchor", "", kLeftHand, kLeftHand},
    {"bomb", "fluent-emoji-flat:bomb", "", kRightHand, kRightHand},
    {"compass", "fluent-emoji-flat:compass", "", kRightHand, kRightHand},
    {"cannon", "game-icons:pirate-cannon", "#3a3436", kLeftHand, kLeftHand},
    {"lightning", "fluent-emoji-flat:high-voltage", "", kRightHand, kRightHand},
    {"snowflake", "fluent-emoji-flat:snowflake", "", kRightHand, kRightHand},
    {"gold", "fluent-emoji-flat:money-bag", "", kRightHand, kRightHand},
};

// Reads the comma list in the hero's "props". Order matters, because later pieces are painted over
// earlier ones, and a name given twice is drawn twice. Names must match the table exactly, blanks
// included; an unknown name is skipped without a message. The pointers lead into kProps, which
// lives as long as the program.
std::vector<const Prop*> propsOf(const Hero& hero) {
    std::vector<const Prop*> out;
    auto it = hero.params.find("props");
    if (it == hero.params.end()) return out;
    for (std::string rest = it->second; !rest.empty();) {
        const size_t comma = rest.find(',');
        const std::string name = rest.substr(0, comma);
        // For "hat,parrot" the first pass takes "hat" and leaves "parrot"; the second finds no
        // comma, takes the whole rest and empties it, which ends the loop.
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        for (const Prop& prop : kProps)
            if (name == prop.name) out.push_back(&prop);
    }
    return out;
}

// The pieces keep their side whichever way the person's own drawing is turned: the crew face
// the player, and a parrot on the right shoulder reads the same on either side of the board.
void drawProps(cairo_t* cr, const Context& ctx, const std::vector<const Prop*>& props, bool behind, bool head,
               double x, double y, double s, double outline) {
    for (const Prop* prop : props) {
        // drawCrewMember calls this once with true and once with false, so each piece is drawn in
        // exactly one of the two passes.
        if (prop->behind != behind) continue;
        const Box& b = head ? prop->onHead : prop->onBust;
        // Only the outline width comes from the figure's style, thinned to 0.8 of it: 3 on the
        // figure gives 2.4 on a hat. Mirroring and outline colour are not passed on.
        drawIcon(cr, ctx.icons, prop->icon, x + b.x * s, y + b.y * s, b.w * s, b.h * s,
                 {.tint = prop->tint, .outline = outline * 0.8});
    }
}

} // namespace

// Paints three layers in order: pieces behind, the figure, pieces in front. A hero counts as a
// bust unless "shape" is exactly "head", which selects the other set of places for the pieces. x
// and y are the top left corner of a square of side s.
void drawCrewMember(cairo_t* cr, const Context& ctx, const Hero& hero, double x, double y, double s,
                    const IconStyle& style) {
    const std::vector<const Prop*> props = propsOf(hero);
    auto shape = hero.params.find("shape");
    const bool head = shape != hero.params.end() && shape->second == "head";
    drawProps(cr, ctx, props, true, head, x, y, s, style.outline);
    drawIcon(cr, ctx.icons, hero.figure, x, y, s, s, style);
    drawProps(cr, ctx, props, false, head, x, y, s, style.outline);
}

void drawHeroFigure(cairo_t* cr, const Context& ctx, const Hero& hero, double x, double y, double w, double h,
                    bool withBase) {
    cairo_save(cr);
    if (hero.facesLeft) {
        // A point at u moves to 2x + w - u, so the box lands on itself: with x = 10 and w = 100,
        // the left edge at 10 goes to 110. Base, figure and pieces are all turned together, and
        // the code below need only draw a figure that faces right.
        cairo_translate(cr, 2 * x + w, 0);
        cairo_scale(cr, -1, 1);
    }
    // from here the figure faces right
    bool mirrorIcon = hero.iconFacesLeft;
    const std::string& base = hero.base;
    if (!withBase) {
        const double s = std::min(w, h);
        drawCrewMember(cr, ctx, hero, x + (w - s) / 2, y + (h - s) / 2, s,
                       {.mirror = mirrorIcon, .outline = 3});
    } else if (base == "boat") {
        double bh = h * 0.24, by = y + h - bh - 2;
        // The side is limited by the width and by the height left above the hull. For w = 160 and
        // h = 200, bh is 48 and fs is the smaller of 131.2 and 152.
        double fs = std::min(w * 0.82, (h - bh) * 1.0);
        auto colour = [&](const char* key, const Rgba& fallback) {
            auto it = hero.params.find(key);
            return it == hero.params.end() ? fallback : parseColor(it->second);
        };
        Rgba hull = colour("hull", palette::wood), sail = colour("sail", palette::sail);
        boat(cr, x + 4, by, w - 8, bh, hull, sail);
        // A new clip can only narrow the current one, and only a restore widens it again. Without
        // separate save and restore pairs, the second hull would be cut down to the thin strip
        // that both clips share.
        cairo_save(cr);
        // the crew stands inside the hull: clip below the gunwale
        cairo_rectangle(cr, x - w, y - h, 3 * w, by + bh * 0.12 - (y - h));
        cairo_clip(cr);
        // With y = 0 and h = 200 the hull starts at 150. The figure would reach down to 165.4 but
        // is cut at 155.8, and the second hull is painted from 152.4 on, so the two overlap by
        // about 3 units and no gap can show.
        drawCrewMember(cr, ctx, hero, x + (w - fs) / 2, by + bh * 0.32 - fs, fs,
                       {.mirror = mirrorIcon, .outline = 3});
        cairo_restore(cr);
        // redraw the hull front over the crew's lower edge
        cairo_save(cr);
        cairo_rectangle(cr, x - w, by + bh * 0.05, 3 * w, 2 * h);
        cairo_clip(cr);
        boat(cr, x + 4, by, w - 8, bh, hull, sail);
        cairo_restore(cr);
    } else if (base == "barrel") {
        double bh = h * 0.3, bw = w * 0.56;
        double fs = std::min(w * 0.8, h - bh * 0.85);
        // The figure's lower edge goes 0.12 bh below the nominal barrel top and the barrel starts
        // 2 units higher, so for h = 200 the barrel, painted last, hides 9.2 units of it.
        drawCrewMember(cr, ctx, hero, x + (w - fs) / 2, y + h - bh - fs + bh * 0.12, fs,
                       {.mirror = mirrorIcon, .outline = 3});
        barrel(cr, x + (w - bw) / 2, y + h - bh - 2, bw, bh);
    } else {
        // Any base other than "boat" or "barrel" ends up here. For h = 200 the figure ends at
        // 180.2 and the wave box starts at 154, so the water covers its lower part.
        double sh = h * 0.22;
        double fs = std::min(w * 0.96, h - sh * 0.5);
        drawCrewMember(cr, ctx, hero, x + (w - fs) / 2, y + h - sh * 0.45 - fs, fs,
                       {.mirror = mirrorIcon, .outline = 3});
        splash(cr, x + 2, y + h - sh - 2, w - 4, sh);
    }
    cairo_restore(cr);
}

namespace {

void figure(Canvas& c, const Picture& p, const Context& ctx) {
    if (const Hero* h = heroOf(p, ctx)) drawHeroFigure(c.cr(), ctx, *h, 0, 0, c.width(), c.height(), true);
}

// Square hero icon, centred on its frame: the face and shoulders on a sea disc.
void heroIcon(Canvas& c, const Picture& p, const Context& ctx) {
    const Hero* hero = heroOf(p, ctx);
    if (!hero) return;
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    roundedRect(cr, 4, 4, w - 8, h - 8, 14);
    fillRadial(cr, w / 2, h * 0.35, w * 0.75, palette::seaLight.lighter(0.4), palette::sea);
    cairo_new_path(cr);
    cairo_save(cr);
    // The frame is built three times because its path is cleared after the fill and used up by
    // cairo_clip. The clip cuts off shoulders and hats that reach past the frame, and the last
    // outline comes after the restore so that it lies over the figure at full width.
    roundedRect(cr, 4, 4, w - 8, h - 8, 14);
    cairo_clip(cr);
    double s = w * 0.95;
    // The drawing is not reflected here, so the icon is flipped only if its own direction differs
    // from the hero's; two equal flags need no flip.
    drawCrewMember(cr, ctx, *hero, (w - s) / 2, h - s + 2, s,
                   {.mirror = hero->facesLeft != hero->iconFacesLeft, .outline = 2});
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 14);
    strokeKeep(cr, palette::outline, 3);
    cairo_new_path(cr);
}

// Skill-banner portrait: the hero large, with speed streaks, sliding in from the left.
void portrait(Canvas& c, const Picture& p, const Context& ctx) {
    const Hero* hero = heroOf(p, ctx);
    if (!hero) return;
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    for (int i = 0; i < 7; ++i) {
        double y = h * (0.2 + i * 0.1);
        cairo_move_to(cr, 0, y);
        // Lengths repeat in threes, 0.55, 0.67 and 0.79 of the width, which makes the streaks look
        // uneven. They are painted first and so run behind the hero.
        cairo_line_to(cr, w * (0.55 + (i % 3) * 0.12), y);
    }
    setColor(cr, palette::white.withAlpha(0.5));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    double s = std::min(w, h) * 0.96;
    // A portrait faces right for every hero: only the icon's own direction counts, and facesLeft
    // is not consulted.
    drawCrewMember(cr, ctx, *hero, (w - s) / 2, h - s, s,
                   {.mirror = hero->iconFacesLeft, .outline = 5, .outlineColor = palette::white});
}

void skillTitle(Canvas& c, const Picture& p, const Context& ctx) {
    const Hero* hero = heroOf(p, ctx);
    if (!hero) return;
    // Anything but "en" selects the Chinese name and skill. Both lines are held to the picture's
    // width by maxWidth.
    bool en = p.param("lang") == "en";
    double w = c.width(), h = c.height();
    TextStyle name{.size = h * 0.5,
                   .fill = Rgba{1, 0.98, 0.8},
                   .fillBottom = palette::gold,
                   .outlineWidth = 4,
                   .maxWidth = w};
    drawText(c.cr(), ctx.font, en ? hero->nameEn : hero->nameZh, w / 2, h * 0.3, name);
    TextStyle skill{.size = h * 0.36,
                    .fill = palette::white,
                    .fillBottom = Rgba{0.7, 0.9, 1},
                    .outlineWidth = 3,
                    .maxWidth = w};
    drawText(c.cr(), ctx.font, en ? hero->skillEn : hero->skillZh, w / 2, h * 0.76, skill);
}

// A plain icon figure with an outline (the guide, the sailor on the loading screen).
void person(Canvas& c, const Picture& p, const Context& ctx) {
    double w = c.width(), h = c.height();
    if (const Hero* hero = heroOf(p, ctx)) {
        // "base" counts as on when absent; another value than "1" gives the bare figure, centred
        // in the box.
        drawHeroFigure(c.cr(), ctx, *hero, 0, 0, w, h, p.param("base", "1") == "1");
        return;
    }
    drawIcon(c.cr(), ctx.icons, p.param("icon"), 0, 0, w, h,
             {.mirror = p.param("mirror") == "1", .outline = p.number("outline", 3)});
}

// The crawling insect: the set's snail, squashing and stretching as it creeps.
void snail(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase() * 2 * pi;
    // The two factors always add up to 2, so the body widens as it sinks: a quarter of the way
    // through the cycle they are 1.08 and 0.92. Phases 0 and 1 give the same pose, so the creep
    // loops.
    double sx = 1 + 0.08 * std::sin(t), sy = 1 - 0.08 * std::sin(t);
    // The origin is the middle of the lower edge, so scaling leaves the foot on the ground. On a
    // square of 100 the icon is 92 wide and at most 99.4 when stretched, so it still fits.
    cairo_translate(cr, w / 2, h);
    cairo_scale(cr, sx, sy);
    double s = std::min(w, h) * 0.92;
    drawIcon(cr, ctx.icons, "fluent-emoji-flat:snail", -s / 2, -s, s, s,
             {.mirror = p.param("mirror") == "1", .outline = 1.2});
}

} // namespace

void addFigureLooks(LookTable& t) {
    t["figure"] = figure;
    t["heroicon"] = heroIcon;
    t["portrait"] = portrait;
    t["skilltitle"] = skillTitle;
    t["person"] = person;
    t["snail"] = snail;
}

} // namespace artgen
