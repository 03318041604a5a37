// Frame animations: every frame is drawn from its phase t (0 … 1) so the run moves: blasts grow and
// fade, slashes sweep, spells swirl.
#include "Looks.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace artgen {

namespace {
// Draws effect pictures with cairo, one function per look, and registers them by name in the table
// handed to addEffectLooks. A look takes its sizes from the canvas, its colours and options from
// the picture's parameters with built-in defaults, and paints back to front with alpha. No look
// keeps anything between calls: frames of a run match because positions are plain functions of the
// phase and random values are re-rolled from the same seed. The cairo context is the shared state,
// so a leftover path or transform would affect whatever is drawn next.
constexpr double pi = std::numbers::pi;

// Small deterministic generator, seeded from the run's name so every frame of a run agrees.
class Dice {
  public:
    // Each character is xored in and then multiplied, so both the letters and their order change
    // the sequence.
    explicit Dice(const std::string& seed) {
        for (unsigned char ch : seed)
            state_ = (state_ ^ ch) * 1099511628211ULL;
    }
    // One xorshift step, then the top 53 bits divided by 2^53. That is as many bits as a double
    // holds exactly, so the result can be 0 but stays below 1.
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    // The start value must not be zero, because the xorshift step turns zero into zero. An empty
    // seed leaves this value as it is and still gives a usable sequence.
    uint64_t state_ = 1469598103934665603ULL;
};

// The run's name without its frame number: "bomb_type_1_0003.png" -> "bomb_type_1_".
std::string runName(const Picture& p) {
    // Without a dot, rfind gives npos and substr keeps the whole path.
    std::string n = p.path.substr(0, p.path.rfind('.'));
    // The cast is needed because isdigit is undefined for negative char values. All trailing
    // digits go, so names that differ only in their final number share one seed.
    while (!n.empty() && std::isdigit(static_cast<unsigned char>(n.back())))
        n.pop_back();
    return n;
}

// An absent or empty parameter gives the fallback; any other text goes to parseColor.
Rgba colorParam(const Picture& p, const std::string& key, const Rgba& fallback) {
    std::string v = p.param(key);
    return v.empty() ? fallback : parseColor(v);
}

void radialGlow(cairo_t* cr, double cx, double cy, double r, const Rgba& inner, const Rgba& outer) {
    cairo_arc(cr, cx, cy, r, 0, 2 * pi);
    fillRadial(cr, cx, cy, r, inner, outer);
    // Clears what may remain of the circle. cairo_arc joins its start to the current point with a
    // line, so a leftover path would add a stray edge to the next shape.
    cairo_new_path(cr);
}

// Explosion: a hot core that swells, a shock ring that runs out, sparks flying, all fading.
void burst(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    double cx = w / 2, cy = h / 2;
    Rgba a = colorParam(p, "color", Rgba{1, 0.85, 0.3}), b = colorParam(p, "color2", Rgba{1, 0.35, 0.1});
    // Squaring t keeps the blast bright early and drops it late: at t = 0.5 the alpha is still
    // 0.75, at t = 1 it is 0.
    double fade = 1 - t * t;
    radialGlow(cr, cx, cy, R * (0.35 + 0.6 * t), palette::white.withAlpha(fade), b.withAlpha(0));
    // The square root makes the points shoot out fast and then slow down: the outer radius is 0.3
    // R at t = 0, already 0.625 R at t = 0.25, and 0.95 R at the end.
    starPath(cr, cx, cy, R * (0.3 + 0.65 * std::sqrt(t)), R * (0.18 + 0.4 * t), 9, t * 0.6);
    setColor(cr, a.withAlpha(0.85 * fade));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, R * (0.25 + 0.7 * t), 0, 2 * pi);
    setColor(cr, b.withAlpha(fade));
    // The ring thins as it grows, but the added 1 keeps it visible until the fade hides it.
    cairo_set_line_width(cr, R * 0.14 * (1 - t) + 1);
    cairo_stroke(cr);
    // Seeded from the run, not the frame, so that spark i gets the same angle, speed and size in
    // every frame and only t moves it. Adding, removing or reordering a draw changes all the
    // sparks after it.
    Dice dice(runName(p));
    for (int i = 0; i < 12; ++i) {
        double ang = dice.range(0, 2 * pi), speed = dice.range(0.5, 0.95), size = dice.range(0.04, 0.08);
        double d = R * speed * (0.2 + 0.8 * t);
        cairo_arc(cr, cx + d * std::cos(ang), cy + d * std::sin(ang), R * size * (1 - 0.6 * t), 0, 2 * pi);
        setColor(cr, (i % 2 ? a : palette::white).withAlpha(fade));
        cairo_fill(cr);
    }
}

// Ice shards bursting outward and spinning.
void iceBreak(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    double cx = w / 2, cy = h / 2, fade = 1 - t;
    radialGlow(cr, cx, cy, R * (0.3 + 0.5 * t), Rgba{1, 1, 1, 0.8 * fade}, Rgba{0.6, 0.9, 1, 0});
    Dice dice(runName(p));
    for (int i = 0; i < 9; ++i) {
        // Shards sit 40 degrees apart, each shifted by up to 0.2 radians, so they look uneven but
        // never bunch up on one side.
        double ang = i * 2 * pi / 9 + dice.range(-0.2, 0.2), d = R * (0.1 + 0.75 * t) * dice.range(0.7, 1);
        double s = R * dice.range(0.14, 0.24);
        cairo_save(cr);
        cairo_translate(cr, cx + d * std::cos(ang), cy + d * std::sin(ang));
        // The random factor is a fixed spin rate for this shard, between -3 and 3 radians over the
        // run; multiplying by t turns it steadily.
        cairo_rotate(cr, ang + t * dice.range(-3, 3));
        cairo_move_to(cr, 0, -s);
        cairo_line_to(cr, s * 0.55, s * 0.3);
        cairo_line_to(cr, -s * 0.4, s * 0.6);
        cairo_close_path(cr);
        setColor(cr, Rgba{0.8, 0.95, 1, fade});
        cairo_fill_preserve(cr);
        strokeKeep(cr, Rgba{0.3, 0.6, 0.9, fade}, 1);
        // cairo_restore brings back the transform but not the path, so the shard has to be cleared
        // by hand before the next one starts.
        cairo_new_path(cr);
        cairo_restore(cr);
    }
}

// Glowing horizontal streak of a row or column blast.
void streak(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rgba color = colorParam(p, "color", Rgba{0.6, 0.9, 1});
    // Widest band first: heights are 0.86, 0.64, 0.42 and 0.2 of the frame. The coloured bands
    // overlap and add up towards the middle, and the white core must come last to lie on top. The
    // phase is not used, so the streak itself stands still.
    for (int i = 3; i >= 0; --i) {
        double th = h * (0.2 + i * 0.22);
        roundedRect(cr, 0, (h - th) / 2, w, th, th / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
        Rgba c0 = i == 0 ? palette::white : color;
        double a = i == 0 ? 1 : 0.35;
        cairo_pattern_add_color_stop_rgba(g, 0, c0.r, c0.g, c0.b, 0);
        cairo_pattern_add_color_stop_rgba(g, 0.5, c0.r, c0.g, c0.b, a);
        cairo_pattern_add_color_stop_rgba(g, 1, c0.r, c0.g, c0.b, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // cairo_set_source took its own reference, so this only gives up ours.
        cairo_pattern_destroy(g);
    }
}

// Jagged lightning from the top edge to the bottom edge; a new path every frame.
void bolt(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rgba color = colorParam(p, "color", Rgba{0.45, 0.75, 1});
    // Seeded with the full path, frame number included, unlike the looks that use runName; this is
    // what makes the bolt jump between frames.
    Dice dice(p.path);
    std::vector<std::pair<double, double>> pts;
    int n = 12;
    // The 13 points are evenly spaced in height. The first and last stay at mid-width, so the
    // bolt's ends do not move, while the others stray by up to 0.32 of the width.
    for (int i = 0; i <= n; ++i)
        pts.push_back({w / 2 + (i == 0 || i == n ? 0 : dice.range(-w * 0.32, w * 0.32)), h * i / n});
    for (int pass = 0; pass < 3; ++pass) {
        // cairo_stroke consumes the path, so each pass lays it again from the same points: a wide
        // faint halo, a narrower coloured body, then a thin white core.
        for (size_t i = 0; i < pts.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, pts[i].first, pts[i].second);
        static const double widths[] = {0.5, 0.22, 0.08};
        setColor(cr, pass == 2 ? palette::white : color.withAlpha(pass == 0 ? 0.3 : 0.9));
        cairo_set_line_width(cr, w * widths[pass]);
        cairo_stroke(cr);
    }
}

// A crescent blade sweeping across the frame with a fading trail.
void slash(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) * 0.42;
    Rgba color = colorParam(p, "color", palette::white);
    int blades = static_cast<int>(p.number("blades", 1));
    for (int b = 0; b < blades; ++b) {
        // Spreads the blades over more than a half turn: three blades stand at 0, 78 and 156
        // degrees, plus the tilt.
        double rot = b * pi / std::max(1, blades) * 1.3 + p.number("tilt", 0);
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_rotate(cr, rot);
        // The leading edge travels from -153 to 81 degrees over the run, clockwise on screen
        // because y points down.
        double head = -pi * 0.85 + t * pi * 1.3, tailLen = 1.1;
        // Draws the trail from its oldest piece to the blade. At k = 6 the crescent lags 0.36
        // radians, is a seventh as long and a seventh as opaque; k = 0 comes last, white and full
        // length, on top of the others.
        for (int k = 6; k >= 0; --k) {
            double a1 = head - k * 0.06, a0 = a1 - tailLen * (1 - k / 7.0);
            double alpha = (1 - t * 0.6) * (1 - k / 7.0);
            cairo_arc(cr, 0, 0, R, a0, a1);
            // Runs back along a smaller circle with a shifted centre. The gap between the two arcs
            // is the crescent, and the shift makes its thickness uneven.
            cairo_arc_negative(cr, R * 0.18, R * 0.05, R * 0.86, a1, a0);
            cairo_close_path(cr);
            setColor(cr, (k == 0 ? palette::white : color).withAlpha(alpha));
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
}

// Spiral arms turning and swelling, for spells and storms.
void swirl(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    Rgba a = colorParam(p, "color", Rgba{0.7, 0.4, 1}), b = colorParam(p, "color2", Rgba{1, 0.8, 1});
    // Eases from about 0.23 at t = 0 to full size at t = 0.71, which is about when the fade
    // begins.
    double grow = std::sin((0.15 + 0.85 * std::min(1.0, t * 1.4)) * pi / 2),
           fade = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3;
    // This move and turn are not wrapped in a save, and the closing glow at 0, 0 relies on them to
    // land in the middle of the frame.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, t * 2 * pi * p.number("turns", 1));
    int arms = static_cast<int>(p.number("arms", 4));
    for (int i = 0; i < arms; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * 2 * pi / arms);
        cairo_move_to(cr, 0, 0);
        // The arm's outer edge runs from the centre to the tip; the next loop returns along a
        // shorter, shifted spiral. The angular shift shrinks to nothing at the tip, so the arm
        // tapers along its curve.
        for (double s = 0; s <= 1.0; s += 0.05) {
            double ang = s * pi * 1.4, r = R * 0.95 * s * grow;
            cairo_line_to(cr, r * std::cos(ang), r * std::sin(ang));
        }
        for (double s = 1.0; s >= 0; s -= 0.05) {
            double ang = s * pi * 1.4 + 0.35 * (1 - s), r = R * 0.8 * s * grow;
            cairo_line_to(cr, r * std::cos(ang), r * std::sin(ang));
        }
        cairo_close_path(cr);
        setColor(cr, (i % 2 ? a : b).withAlpha(0.8 * fade));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    radialGlow(cr, 0, 0, R * 0.4 * grow + 1, palette::white.withAlpha(0.9 * fade), a.withAlpha(0));
}

// Expanding rings, one after another.
void rings(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2 - 2;
    Rgba color = colorParam(p, "color", Rgba{1, 0.9, 0.4});
    for (int i = 0; i < 3; ++i) {
        // Each ring starts a quarter of the run after the one before. At t = 0.6 they are at 0.6,
        // 0.35 and 0.1; a negative value means the ring has not started and is skipped.
        double s = t - i * 0.25;
        if (s < 0 || s > 1) continue;
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, p.number("flat", 1));
        cairo_arc(cr, 0, 0, R * (0.15 + 0.85 * s), 0, 2 * pi);
        // The path keeps its flattened shape after the restore, because cairo transforms points as
        // they are added. Stroking afterwards keeps the line equally thick all round instead of
        // squashing it too.
        cairo_restore(cr);
        setColor(cr, color.withAlpha(1 - s));
        cairo_set_line_width(cr, R * 0.12 * (1 - s) + 1.5);
        cairo_stroke(cr);
    }
}

// Puffs of smoke swelling and thinning.
void smoke(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    Rgba color = colorParam(p, "color", Rgba{0.75, 0.75, 0.8});
    // Every puff takes three draws that do not depend on t, so it keeps its direction, reach and
    // size through the run while t spreads, swells and lifts it.
    Dice dice(runName(p));
    for (int i = 0; i < 8; ++i) {
        double ang = dice.range(0, 2 * pi), d = R * dice.range(0.1, 0.55) * (0.4 + 0.6 * t);
        double r = R * dice.range(0.2, 0.35) * (0.6 + 0.6 * t);
        radialGlow(cr, w / 2 + d * std::cos(ang), h / 2 + d * std::sin(ang) - t * R * 0.2, r,
                   color.lighter(0.3).withAlpha(0.85 * (1 - t)), color.withAlpha(0));
    }
}

// Ring of fire growing out from the centre.
void fireRing(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    // The ring stays opaque for three quarters of the run, then fades evenly: at t = 0.9 the alpha
    // is 0.4.
    double r = R * (0.2 + 0.6 * t), fade = t < 0.75 ? 1 : 1 - (t - 0.75) / 0.25;
    radialGlow(cr, w / 2, h / 2, r * 1.2, Rgba{1, 0.9, 0.5, 0.5 * fade}, Rgba{1, 0.3, 0, 0});
    int n = 10;
    // At its widest the ring is 0.8 R and half an icon adds 0.16 R, so the flames stay inside the
    // frame.
    double fs = R * 0.32;
    for (int i = 0; i < n; ++i) {
        // Ten flames, 36 degrees apart, drift round by 1.5 radians over the run. Half the icon
        // size is taken off below to centre each flame on the ring.
        double a = i * 2 * pi / n + t * 1.5;
        drawIcon(cr, ctx.icons, "fluent-emoji-flat:fire", w / 2 + r * std::cos(a) - fs / 2,
                 h / 2 + r * std::sin(a) - fs / 2, fs, fs, {.alpha = fade});
    }
}

// An icon from the sets that moves through the frame: flies in, spins, pulses or falls.
void iconMotion(Canvas& c, const Picture& p, const Context& ctx) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase();
    std::string motion = p.param("motion", "pulse");
    double s = std::min(w, h) * p.number("scale", 0.8), x = (w - s) / 2, y = (h - s) / 2, rot = 0, alpha = 1;
    double sx = 1, sy = 1;
    // Each motion only sets scale, turn or alpha, which the shared drawing below applies. An
    // unknown name matches no branch and gives a still icon. Pulse swings between 0.7 and 1, so it
    // never grows past the icon's set size.
    if (motion == "pulse") {
        sx = sy = 0.85 + 0.15 * std::sin(t * 2 * pi);
    } else if (motion == "flap") {
        sy = 0.8 + 0.2 * std::cos(t * 4 * pi);
    } else if (motion == "swing") { // a hammer or fist striking down
        // Turns from -1.2 to 0.3 radians, gets there at t = 0.625 and then holds still.
        rot = -1.2 + 1.5 * std::min(1.0, t * 1.6);
    } else if (motion == "flicker") {
        // The two axes use different rates, so width and height do not move in step and the
        // flicker looks irregular.
        sx = 1 + 0.06 * std::sin(t * 9 * pi);
        sy = 1 + 0.12 * std::cos(t * 7 * pi);
    } else if (motion == "fade") {
        sx = sy = 0.7 + 0.5 * t;
        alpha = 1 - t;
    }
    std::string glow = p.param("glow");
    // Painted before the icon so it lies behind, and outside the transform so it does not turn or
    // stretch with it. It shares the icon's alpha and so fades along with it.
    if (!glow.empty()) {
        radialGlow(cr, w / 2, h / 2, std::min(w, h) / 2 * (0.8 + 0.2 * std::sin(t * 2 * pi)),
                   parseColor(glow).withAlpha(0.8 * alpha), parseColor(glow).withAlpha(0));
    }
    cairo_save(cr);
    // Cairo applies the last transform to the points first: the pivot goes to the origin, the icon
    // is scaled and turned there, then moved back. A swing pivots at 0.8 of the height, the others
    // at the middle; both translations must use the same pivot or the icon shifts.
    cairo_translate(cr, w / 2, motion == "swing" ? h * 0.8 : h / 2);
    cairo_rotate(cr, rot);
    cairo_scale(cr, sx, sy);
    cairo_translate(cr, -w / 2, motion == "swing" ? -h * 0.8 : -h / 2);
    drawIcon(cr, ctx.icons, p.param("icon"), x, y, s, s,
             {.mirror = p.param("mirror") == "1",
              .outline = p.number("outline", 0),
              .outlineColor = colorParam(p, "outlinecolor", palette::outline),
              .rotate = p.number("rotate", 0),
              .alpha = alpha});
    cairo_restore(cr);
    // The impact star comes just before the swing ends and is drawn after the restore, so it stays
    // upright. k restarts the clock for it: at t = 0.775 it is 0.5, half grown and half faded.
    if (motion == "swing" && t > 0.55) {
        double k = (t - 0.55) / 0.45;
        starPath(cr, w * 0.5, h * 0.85, std::min(w, h) * (0.15 + 0.25 * k), std::min(w, h) * 0.08, 8);
        setColor(cr, Rgba{1, 0.95, 0.5, 1 - k});
        cairo_fill(cr);
    }
}

// A beam across the frame whose width pulses.
void laser(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase();
    Rgba color = colorParam(p, "color", Rgba{1, 0.3, 0.5});
    // Three pulses per run, between 0.4 and 1. The widest band is 0.96 of the height at full
    // pulse, so it is not cut off.
    double pulse = 0.7 + 0.3 * std::sin(t * 6 * pi);
    // The beam reaches the far side at t = 0.2 and fades only in the last 15 percent.
    double grow = std::min(1.0, t * 5), fade = t > 0.85 ? 1 - (t - 0.85) / 0.15 : 1;
    double len = w * grow;
    for (int i = 3; i >= 0; --i) {
        double th = h * pulse * (0.18 + i * 0.26);
        roundedRect(cr, 0, (h - th) / 2, len, th, th / 2);
        setColor(cr, (i == 0 ? palette::white : color).withAlpha((i == 0 ? 1 : 0.3) * fade));
        cairo_fill(cr);
    }
    // Marks the beam's source at the left edge, sized with the pulse; it is there from the first
    // frame, before the beam has any length.
    radialGlow(cr, h * 0.4, h / 2, h * 0.5 * pulse, palette::white.withAlpha(fade), color.withAlpha(0));
}

// A shaft of light from above, widening then fading.
void ray(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase();
    Rgba color = colorParam(p, "color", Rgba{0.6, 1, 0.95});
    // The sine opens the shaft from 0.3 to 0.9 of the width at half time and closes it again. The
    // fade stops at 0.3, so the last frame is still visible.
    double bw = w * (0.3 + 0.6 * std::sin(t * pi)), fade = 1 - t * 0.7;
    cairo_move_to(cr, w / 2 - bw * 0.3, 0);
    cairo_line_to(cr, w / 2 + bw * 0.3, 0);
    cairo_line_to(cr, w / 2 + bw / 2, h);
    cairo_line_to(cr, w / 2 - bw / 2, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    // Faint colour at the top runs into nearly opaque white at the foot, where the glow below is
    // added.
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.1 * fade);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.95 * fade);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    radialGlow(cr, w / 2, h - w * 0.3, w * 0.45, palette::white.withAlpha(fade), color.withAlpha(0));
}

// A glowing shot rising upwards (the picture is turned 90° in play), with its trail below.
void shot(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height();
    Rgba color = colorParam(p, "color", Rgba{1, 0.75, 0.2});
    // The trail goes first so that the ball covers its wide end. No phase is read here, so this
    // look does not change from frame to frame.
    cairo_move_to(cr, w * 0.3, h * 0.3);
    cairo_line_to(cr, w * 0.7, h * 0.3);
    cairo_line_to(cr, w * 0.5, h);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, h * 0.3, 0, h);
    cairo_pattern_add_color_stop_rgba(g, 0, color.r, color.g, color.b, 0.9);
    cairo_pattern_add_color_stop_rgba(g, 1, color.r, color.g, color.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, w / 2, h * 0.25, w * 0.32, 0, 2 * pi);
    // The gradient's centre is up and left of the ball's, which gives it a lit side. The outline
    // after it relies on the circle still being the current path.
    fillRadial(cr, w * 0.42, h * 0.2, w * 0.35, Rgba{0.6, 0.6, 0.65}, Rgba{0.12, 0.12, 0.15});
    strokeKeep(cr, palette::outline, 2);
    cairo_new_path(cr);
}

// Victory: a starburst with golden stars flying outwards and twinkling.
void victory(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    double w = c.width(), h = c.height(), t = p.phase(), R = std::min(w, h) / 2;
    double fade = t < 0.7 ? 1 : 1 - (t - 0.7) / 0.3;
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, t * 0.8);
    for (int i = 0; i < 12; ++i) {
        double a = i * pi / 6;
        // Each wedge starts from the centre, 0.2 radians wide and 30 degrees from the next. All
        // twelve go into one path and are filled together.
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, R * (0.4 + 0.6 * t), a - 0.1, a + 0.1);
        cairo_close_path(cr);
    }
    setColor(cr, Rgba{1, 0.95, 0.6, 0.5 * fade});
    cairo_fill(cr);
    cairo_restore(cr);
    Dice dice(runName(p));
    for (int i = 0; i < 10; ++i) {
        // Distance is multiplied by t, so all the stars start at the centre and fly straight out
        // along fixed directions.
        double a = dice.range(0, 2 * pi), d = R * dice.range(0.3, 0.9) * t, r = R * dice.range(0.06, 0.12);
        // Adding i shifts each star's twinkle, so they do not all swell and shrink at once.
        drawStar(cr, w / 2 + d * std::cos(a), h / 2 + d * std::sin(a), r * (0.8 + 0.3 * std::sin(t * 9 + i)),
                 palette::gold.withAlpha(fade));
    }
}

// A particle's texture, 32 x 32 pixels: a soft dot, a spark or a star (shape=).
void particle(Canvas& c, const Picture& p, const Context&) {
    cairo_t* cr = c.cr();
    // Drops any scaling set on the context, so the fixed numbers below are real pixels of a 32 x
    // 32 picture.
    cairo_identity_matrix(cr);
    const std::string shape = p.param("shape", "dot");
    if (shape == "star") {
        starPath(cr, 16, 16.5, 15, 6.5, 5);
        fillRadial(cr, 16, 16, 15, {1, 1, 1, 1}, {1, 1, 1, 0.75});
    } else if (shape == "spark") {
        starPath(cr, 16, 16, 16, 3, 4);
        fillRadial(cr, 16, 16, 16, {1, 1, 1, 1}, {1, 1, 1, 0.2});
        // The star must be cleared before the soft core is added, or the circle would be joined to
        // it.
        cairo_new_path(cr);
        cairo_arc(cr, 16, 16, 6, 0, 2 * pi);
        fillRadial(cr, 16, 16, 6, {1, 1, 1, 1}, {1, 1, 1, 0});
    } else {
        // Any shape name other than star or spark ends up here as the dot.
        cairo_arc(cr, 16, 16, 16, 0, 2 * pi);
        fillRadial(cr, 16, 16, 16, {1, 1, 1, 1}, {1, 1, 1, 0});
    }
    cairo_new_path(cr);
}

} // namespace

// The keys are the names by which looks are found and need not match the functions, as with
// iconfx. Assigning replaces an entry already stored under the same key.
void addEffectLooks(LookTable& t) {
    t["particle"] = particle;
    t["burst"] = burst;
    t["icebreak"] = iceBreak;
    t["streak"] = streak;
    t["bolt"] = bolt;
    t["slash"] = slash;
    t["swirl"] = swirl;
    t["rings"] = rings;
    t["smoke"] = smoke;
    t["firering"] = fireRing;
    t["iconfx"] = iconMotion;
    t["laser"] = laser;
    t["ray"] = ray;
    t["shot"] = shot;
    t["victory"] = victory;
}

} // namespace artgen
