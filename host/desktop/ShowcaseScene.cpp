#include "ShowcaseScene.h"

#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFShark.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/Stars.h"
#include "shell/XYHListView.h"
#include "shell/XYScrollView.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/PropertyList.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// A picture drawn pixel by pixel; `shade` gives straight-alpha colour, stored premultiplied.
Texture2D* drawTexture(const std::string& key, int w, int h,
                       const std::function<Color4B(float, float)>& shade) {
    // A key that was drawn before returns the cached texture and shade is not called, so two
    // different pictures must not share a key.
    if (Texture2D* kept = TextureCache::instance().textureForKey(key)) return kept;
    std::vector<uint8_t> pixels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1: at width 64 the
            // first column is 0.5 / 64, about 0.008.
            const Color4B c = shade((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
            // A channel of 200 with alpha 128 is stored as 200 * 128 / 255 = 100. The product is
            // computed as int, so it does not overflow a byte before the division.
            p[0] = uint8_t(c.r * c.a / 255), p[1] = uint8_t(c.g * c.a / 255), p[2] = uint8_t(c.b * c.a / 255);
            p[3] = c.a;
        }
    Texture2D* texture = Texture2D::create(w, h, std::move(pixels));
    if (texture) TextureCache::instance().addTexture(key, texture);
    return texture;
}

// Soft-edged coverage of a disc of radius r (in unit coordinates) around the centre.
uint8_t disc(float u, float v, float r) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    // Coverage falls from full to none over 1 / 40 = 0.025 of the unit square, just inside the
    // radius. With r = 0.45 a point at distance 0.43 gets 0.02 * 40 = 0.8, and one at 0.45 or
    // beyond gets 0.
    return uint8_t(std::clamp((r - d) * 40, 0.f, 1.f) * 255);
}

constexpr Color3B kGemColours[6] = {{230, 70, 60},  {250, 190, 40}, {70, 190, 90},
                                    {60, 140, 230}, {170, 90, 220}, {240, 240, 240}};

// The frames of a sheet: the pack's tiles, or six gems drawn into one texture.
std::string gemFramePrefix() {
    // The returned prefix also tells gemRow which naming scheme is in use, so the two functions
    // must agree on this string.
    if (SpriteFrameCache::instance().addSpriteFramesWithFile("sushi.plist")) return "sp_tile_";
    Texture2D* sheet = drawTexture("showcase/gems.png", 6 * 64, 64, [](float u, float v) {
        // Splits the wide picture into six square cells. Column 192 of 384 has u * 6 of about
        // 3.008, so it belongs to gem 3 with lu near 0.008; the min keeps the index inside the
        // colour table.
        const int i = std::min(5, int(u * 6));
        const float lu = u * 6 - i;
        const Color3B c = kGemColours[i];
        // The highlight sits up and to the left of the cell's middle, at 0.35, 0.35, with a factor
        // of 1.2 that fades with distance. The clamp is needed because a channel of 250 would
        // become 300 there.
        const float light = 1.2f - 0.6f * std::hypot(lu - 0.35f, v - 0.35f);
        auto lit = [light](uint8_t ch) { return uint8_t(std::clamp(ch * light, 0.f, 255.f)); };
        return Color4B{lit(c.r), lit(c.g), lit(c.b), disc(lu, v, 0.45f)};
    });
    if (!sheet) return {};
    for (int i = 0; i < 6; ++i) {
        SpriteFrame* frame = SpriteFrame::create(sheet, {float(i * 64), 0, 64, 64}, false, {}, {64, 64});
        SpriteFrameCache::instance().addSpriteFrame(frame, "showcase_gem_" + std::to_string(i) + ".png");
    }
    return "showcase_gem_";
}

Node* gemRow(const Size& design) {
    Node* row = Node::create();
    const std::string prefix = gemFramePrefix();
    const bool pack = prefix == "sp_tile_";
    for (int i = 0; i < 6; ++i) {
        // The pack counts its tiles from 1 and adds _n, the drawn sheet counts from 0: the first
        // gem is sp_tile_1_n or showcase_gem_0.
        const std::string name = pack ? prefix + std::to_string(i + 1) + "_n" : prefix + std::to_string(i);
        Sprite* gem = MFUtils::create(name, 1);
        // The position comes from i, so a missing gem leaves a gap and the others keep their
        // places.
        if (!gem) continue;
        gem->setPosition(70 + i * 100, design.height - 300);
        // Brings each gem to 75 units wide whatever its picture measures; a 64 wide one is scaled
        // by about 1.17. The max avoids a division by zero for an empty picture.
        gem->setScale(75 / std::max(gem->getContentSize().width, 1.f));
        row->addChild(gem);
        // Each gem bobs out of step with its neighbours; one spins; one plays the whole sheet.
        gem->runAction(RepeatForever::create(Sequence::create({
            DelayTime::create(0.1f * i),
            EaseSineInOut::create(MoveBy::create(0.5f, {0, 18})),
            EaseSineInOut::create(MoveBy::create(0.5f, {0, -18})),
        })));
        if (i == 2) gem->runAction(RepeatForever::create(RotateBy::create(3, 360)));
        // The pack's tile names have a suffix after the number, so a sequence built from prefix
        // and number only fits the drawn sheet.
        if (i == 5 && !pack)
            gem->runAction(
                RepeatForever::create(Animate::create(MFUtils::createAni(prefix, 0, 6, 0.25f, 1))));
    }
    return row;
}

Scale9Sprite* panel() {
    if (Scale9Sprite* pack = Scale9Sprite::create("img/cp9_swallow_layerBg.png")) return pack;
    Texture2D* box = drawTexture("showcase/panel.png", 48, 48, [](float u, float v) {
        // Distance to the nearest side, as a share of the picture. The rim below 0.12 covers the
        // outer 6 of 48 pixels, which lies within the 16 pixel border that nine-slice scaling does
        // not stretch.
        const float edge = std::min({u, v, 1 - u, 1 - v});
        const bool rim = edge < 0.12f;
        // Softens only the outermost pixel: its centre is half a pixel in, so it gets 0.5 * 0.9 =
        // 0.45 of 230, while the next one already reaches the full 230.
        const uint8_t a = uint8_t(std::clamp(edge * 48 * 0.9f, 0.f, 1.f) * 230);
        return rim ? Color4B{240, 200, 120, a} : Color4B{40, 60, 90, 200};
    });
    return box ? Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(box), {16, 16, 16, 16})
               : nullptr;
}

// The life-number atlas: the pack's, or one made by drawing "-./0123456789" into a render texture.
Node* lifeNumber() {
    if (LabelAtlas* pack = MFUtils::createLifeByNum(-25)) return pack;
    const float scale = Director::instance().contentScaleFactor();
    // Sizes are divided by the content scale so that the texture comes out at 13 cells of 18 by 42
    // pixels. At a scale of 2 that is 117 by 21 units for 234 by 42 pixels.
    RenderTexture* cells = RenderTexture::create(13 * 18 / scale, 42 / scale);
    if (!cells) return nullptr;
    cells->begin();
    // The order must follow the character codes without a gap, because the atlas finds a cell by
    // its distance from '-'. The digit 2 is code 50, and 50 - 45 = 5 is its place in this string.
    const std::string glyphs = "-./0123456789";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        LabelTTF* glyph = LabelTTF::create(glyphs.substr(i, 1), MFLabelTTF::fontFile(), 22);
        glyph->setColor({255, 90, 70});
        glyph->setPosition((i * 18 + 9) / scale, 21 / scale);
        cells->visit(glyph);
    }
    cells->end();
    auto* atlas = new LabelAtlas();
    if (!atlas->init("-25", SpriteFrame::createWithTexture(cells->getSprite()->getTexture()), 18, 42, '-')) {
        // The atlas came from new, so a failed init has to release it here; on success autorelease
        // hands that reference to the pool.
        atlas->release();
        return nullptr;
    }
    atlas->autorelease();
    atlas->setAnchorPoint({0.5f, 0.5f});
    return atlas;
}

ProgressTimer* bar() {
    if (ProgressTimer* pack = MFUtils::createProgressTimer("load_bar", 1)) return pack;
    Texture2D* fill = drawTexture("showcase/bar.png", 256, 24, [](float, float v) {
        // Green peaks at 250 where v is 0.4 and falls to about 130 at v = 1, so the value stays
        // within a byte without a clamp.
        const uint8_t g = uint8_t(150 + 100 * (1 - std::abs(v - 0.4f) * 2));
        return Color4B{90, g, 60, 255};
    });
    ProgressTimer* timer = fill ? ProgressTimer::create(Sprite::createWithTexture(fill)) : nullptr;
    if (!timer) return nullptr;
    // The midpoint on the left edge and a change rate along x alone make the bar grow from left to
    // right at full height. The anchor is on the left too, which is why the caller subtracts half
    // the width to centre it.
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    timer->setAnchorPoint({0, 0.5f});
    return timer;
}

ParticleSystem* sparkles() {
    if (ParticleSystem* pack = ParticleSystem::create("par_tuan_shan.plist")) return pack;
    // The result is not needed: the call puts the dot in the texture cache, where textureFileName
    // below refers to it by the same key.
    drawTexture("showcase/dot.png", 32, 32, [](float u, float v) {
        return Color4B{255, 255, 255, disc(u, v, 0.45f)};
    });
    using P = PlistValue;
    // Sparks leave upwards at 220 and are pulled back at 260, so an average one rises about 220 *
    // 220 / 520 = 93 units and is almost back at its source after its 1.6 seconds. A duration of
    // -1 keeps the fountain running.
    const P dict = P::makeDict({
        {"emitterType", P::makeInteger(0)},
        {"maxParticles", P::makeInteger(120)},
        {"particleLifespan", P::makeReal(1.6)},
        {"particleLifespanVariance", P::makeReal(0.4)},
        {"angle", P::makeReal(90)},
        {"angleVariance", P::makeReal(25)},
        {"speed", P::makeReal(220)},
        {"speedVariance", P::makeReal(40)},
        {"gravityy", P::makeReal(-260)},
        {"sourcePositionVariancex", P::makeReal(10)},
        {"startParticleSize", P::makeReal(22)},
        {"finishParticleSize", P::makeReal(6)},
        {"startColorRed", P::makeReal(1)},
        {"startColorGreen", P::makeReal(0.85)},
        {"startColorBlue", P::makeReal(0.3)},
        {"startColorAlpha", P::makeReal(1)},
        {"finishColorRed", P::makeReal(1)},
        {"finishColorGreen", P::makeReal(0.3)},
        {"finishColorBlue", P::makeReal(0.1)},
        {"finishColorAlpha", P::makeReal(0)},
        {"duration", P::makeReal(-1)},
        {"blendFuncSource", P::makeInteger(770)},
        {"blendFuncDestination", P::makeInteger(1)},
        {"textureFileName", P::makeString("showcase/dot.png")},
    });
    return ParticleSystem::createWithDictionary(dict, "", "showcase fountain");
}

// A horizontal strip of coloured cards with their numbers, scrolled back and forth.
Node* cardStrip(const Size& design) {
    std::vector<Node*> cards;
    for (int i = 0; i < 10; ++i) {
        const Color3B c = kGemColours[i % 6];
        LayerColor* card = LayerColor::create({c.r, c.g, c.b, 220}, 110, 90);
        MFLabelTTF* number = MFLabelTTF::create(std::to_string(i + 1), 36, Color3B::white());
        number->setPosition(55, 45);
        card->addChild(number);
        cards.push_back(card);
    }
    XYHListView* strip = XYHListView::createWith(125, -510, {600, 100}, &cards);
    strip->setPosition(20, design.height * 0.5f - 330);
    // The actions run on the strip's scroll view, which is what makes the casts in the callbacks
    // valid. Each callback only starts a 1.2 second scroll and returns, so the delay after it has
    // to be at least that long or the next scroll would cut in. One round takes 0.4 + 1.6 + 1.2 =
    // 3.2 seconds.
    strip->getScoll()->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(0.4f),
        CallFuncN::create([](Node* node) {
            static_cast<ScrollView*>(node)->setContentOffsetInDuration({-660, 0}, 1.2f);
        }),
        DelayTime::create(1.6f),
        CallFuncN::create([](Node* node) {
            static_cast<ScrollView*>(node)->setContentOffsetInDuration({0, 0}, 1.2f);
        }),
        DelayTime::create(1.2f),
    })));
    return strip;
}

} // namespace

Scene* createShowcaseScene() {
    Scene* scene = Scene::create();
    const Size design = MFUtils::getDesignSize();
    NBLayerStack::attachTo(scene);
    Layer* stage = NBFirstLayer::getInstance();

    // Sky and sea: colour layers, or the pack's backdrop on top.
    stage->addChild(LayerColor::create({24, 60, 110, 255}));
    stage->addChild(LayerColor::create({12, 36, 70, 255}, design.width, design.height * 0.42f));
    if (Sprite* sky = MFUtils::create("login_bg", 2)) {
        sky->setAnchorPoint({0.5f, 0});
        sky->setPosition(320, 0);
        // At 150 of 255 the backdrop lets the two colour layers beneath it show through.
        sky->setOpacity(150);
        stage->addChild(sky);
    }

    // The outlined title drops in with an elastic ease and breathes.
    MFLabelTTF* title = MFLabelTTF::create("Tarrowind", 72, {255, 214, 90});
    // Starts 80 units above the top edge, out of sight, and lands 120 below it. The standing
    // action is started by the last step of the sequence, so it does not run during the drop.
    title->setPosition(320, design.height + 80);
    title->runAction(Sequence::create({
        EaseElasticOut::create(MoveTo::create(1.0f, {320, design.height - 120}), 0.5f),
        CallFuncN::create([](Node* node) { node->runAction(MFUtils::createStandAc(1)); }),
    }));
    stage->addChild(title, 10);
    MFLabelTTF* subtitle = MFLabelTTF::create("engine showcase", 30, Color3B::white());
    subtitle->setPosition(320, design.height - 190);
    stage->addChild(subtitle, 10);

    // The z orders decide what covers what, not the order of the calls: panel 2, bar 3, fountain
    // 4, gems 5, cards 6, titles 10 and the close button 20.
    stage->addChild(gemRow(design), 5);

    if (Scale9Sprite* box = panel()) {
        // What is added to the panel is placed in the panel's own coordinates, so x = 280 is the
        // middle of its 560 width.
        box->setPreferredSize({560, 300});
        box->setPosition(320, design.height * 0.5f - 10);
        box->setOpacity(220);
        stage->addChild(box, 2);
        // Plain TTF text on the panel, and the life number shuddering like a hurt hero.
        LabelTTF* text = LabelTTF::create("Sprites, nine-slice, labels,\nbars, particles, scrolling",
                                          MFLabelTTF::fontFile(), 28, {500, 80}, TextHAlign::Center);
        text->setPosition(280, 220);
        box->addChild(text);
        if (Node* life = lifeNumber()) {
            life->setPosition(280, 120);
            life->setScale(1.6f);
            box->addChild(life);
            life->runAction(RepeatForever::create(Sequence::create({
                MFShark::create(0.6f, {}, 6, 20, true, true),
                DelayTime::create(0.8f),
            })));
        }
        Stars* stars = Stars::create(3, Stars::kCentre, "select_star", 4, 1);
        stars->setPosition(280, 50);
        box->addChild(stars);
    }

    if (ProgressTimer* progress = bar()) {
        // A bar 256 units wide starts at 320 - 128 = 192 and ends at 448, centred on the same x as
        // the panel.
        progress->setPosition(320 - progress->getContentSize().width / 2, design.height * 0.5f - 200);
        stage->addChild(progress, 3);
        // The bar fills over two seconds, then starts again.
        progress->schedule("fill", [progress](float dt) {
            // Adds 50 percent a second. A step that would pass 100 starts again at 0 and drops the
            // excess, while exactly 100 is still shown.
            const float next = progress->getPercentage() + dt * 50;
            progress->setPercentage(next > 100 ? 0 : next);
        });
    }

    if (ParticleSystem* fountain = sparkles()) {
        fountain->setPosition(320, 120);
        stage->addChild(fountain, 4);
    }

    stage->addChild(cardStrip(design), 6);

    if (MFButton* close = MFButton::create("btn_chacha", -128, 2)) {
        close->setPosition(design.width - 60, design.height - 60);
        close->setNum(5);
        // The handler only shows a message; the scene stays up.
        close->setHandler([](MenuItem*) { MFUtils::showMsg("close pressed", 1); });
        stage->addChild(close, 20);
    }
    return scene;
}
