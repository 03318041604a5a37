// The generated resource pack as the game loads it: launched the way the host launches the game
// (the pack as resource root, search path "w640", content scale 1.3), every entry of the pack's
// manifest goes through the engine's caches and loaders, and every name the game's code asks for
// must be in the pack.
#include "../FreshStore.h"
#include "Manifest.h"
#include "app/AppDelegate.h"
#include "data/MFHeroConf.h"
#include "overlays/MFSkillRun.h"
#include "shell/MFUtils.h"

#include "engine/backend/Backend.h"
#include "engine/backend/SdlAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/ContentScale.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextRasterizer.h"
#include "engine/services/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The font test hands this one name both to LabelTTF and straight to the rasterizer, so label and
// single glyphs come from the same file.
constexpr const char* kFont = "conf/Lolita-V2.ttf";

// Every line starts with its own line break and indent, so the list hangs below the message it is
// appended to; an empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// Whether `pixels` is a manifest size: given in pixels, or design units at the launch's content
// scale, rounded.
bool isPixelsOf(float pixels, double size, bool inPixels) {
    // Sizes given in pixels have to match exactly; the rounding slack below is only for sizes that
    // went through the content scale.
    if (inPixels) return pixels == static_cast<float>(size);
    // At scale 1.3, 101 units are 131.3 pixels: 131 passes (0.3 off) and 132 fails (0.7 off). The
    // extra 1e-3 lets an exact half round either way: 5 units are 6.5 pixels, and both 6 and 7
    // pass. The scale is the one the launch set, so this is meaningful only after SetUp.
    return std::fabs(pixels - size * engine::contentScaleFactor()) <= 0.5 + 1e-3;
}

// The bytes are RGBA, so alpha is every fourth one, starting at index 3. One pixel that is not
// fully clear is enough; an empty buffer has no ink.
bool anyInk(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 0) return true;
    return false;
}

// Launches the game before each test and gathers what the engine logs as a warning or worse. The
// singletons outlive a test, so TearDown empties them for the next one. GoogleTest runs TearDown
// even when SetUp skips or fails an assertion, so it has to cope with a launch that never
// happened.
class PackThroughEngine : public ::testing::Test {
  protected:
    FreshStore store;
    engine::Director& director = engine::Director::instance();
    artgen::Manifest manifest;
    // Filled by the log sink from the launch onwards. Tests compare it with an empty list at their
    // end, so a load that succeeds but complains still fails, and the complaint is printed.
    std::vector<std::string> warnings;

    void SetUp() override {
        const char* res = std::getenv("TARROWIND_RES");
        // The null check has to come first, because a path cannot be built from a null pointer.
        // Without a pack the tests are skipped, not failed.
        if (!res || !fs::is_directory(fs::path(res) / "w640"))
            GTEST_SKIP() << "no resource pack (TARROWIND_RES" << (res ? "=" + std::string(res) : " unset")
                         << " has no w640 folder)";
        std::string error;
        ASSERT_TRUE(artgen::loadManifest(TARROWIND_PACK_MANIFEST, manifest, error)) << error;
        // Installed before the launch so that the launch's own warnings count too. The sink holds
        // `this`, so it must be replaced before the fixture is destroyed, which TearDown does.
        engine::setLogSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) warnings.emplace_back(line);
        });
        // No content scale is passed here, so the 1.3 asserted at the end of SetUp is left to the
        // launch.
        director.configure({});
        // The host's part: the pack is the resource root; the launch sets the rest.
        engine::FileUtils::instance().setResourceRoot(res);
        // The factory supplies a bare scene in place of a game screen. The delegate is gone when
        // SetUp returns; the tests work with what the launch left in the engine's singletons.
        AppDelegate app([] { return engine::Scene::create(); });
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // These are fatal on purpose: with another search path or scale, the lookups and size
        // checks of the tests would fail for a reason that has nothing to do with the pack.
        ASSERT_EQ(engine::FileUtils::instance().searchPaths(), std::vector<std::string>{"w640"});
        ASSERT_FLOAT_EQ(engine::contentScaleFactor(), 1.3f);
    }
    void TearDown() override {
        // The director goes first, so the running scene is let go before the caches it draws from
        // are emptied. The sink is reset last: whatever the cleanup logs still reaches a living
        // `warnings`.
        director.purge();
        engine::AudioEngine::setInstance(nullptr);
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
        engine::AutoreleasePool::current().drain();
        engine::setLogSink({});
    }
    // Frames can be looked up by name only once their sheet is loaded, so tests that use
    // spriteFrameByName call this first. A failed assertion leaves just this helper; the calling
    // test goes on with the sheets loaded so far.
    void loadEverySheet() {
        for (const std::string& sheet : manifest.sheets)
            ASSERT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) << sheet;
    }
};

// A picture is found by its file name, in its atlas when it has one.
TEST_F(PackThroughEngine, EveryPictureDecodesAtItsManifestSize) {
    size_t checked = 0, inAtlases = 0;
    for (const artgen::Picture& p : manifest.pictures) {
        // Frames of a sheet are looked up by frame name instead, and have a test of their own.
        if (!p.sheet.empty()) continue;
        SCOPED_TRACE(p.path + " (manifest line " + std::to_string(p.line) + ")");
        engine::SpriteFrame* frame = engine::SpriteFrameCache::instance().pictureFrame(p.path);
        // Fatal because the frame is used right below; the trace names the picture and its
        // manifest line.
        ASSERT_NE(frame, nullptr);
        engine::Texture2D* texture = frame->texture();
        if (!p.atlas.empty()) {
            // The textures are compared by address: a picture loaded from a file of its own would
            // have a different texture object, even with the same pixels.
            EXPECT_EQ(texture, engine::TextureCache::instance().textureForKey(p.atlas))
                << "not from its atlas";
            ++inAtlases;
        }
        // For a picture in an atlas this is only its part of the texture. The ink search below
        // keeps to it, or a neighbour's ink would hide an empty picture.
        const engine::Rect r = frame->rectInPixels();
        EXPECT_TRUE(isPixelsOf(r.size.width, p.width, p.pixels) &&
                    isPixelsOf(r.size.height, p.height, p.pixels))
            << r.size.width << "x" << r.size.height << " pixels for " << p.width << "x" << p.height
            << (p.pixels ? " pixels" : " units");
        bool ink = false;
        // Scans row by row and leaves both loops at the first pixel with alpha. The index is (y *
        // width + x) * 4 + 3: in a texture 256 pixels wide, pixel (2, 1) has its alpha at byte
        // (256 + 2) * 4 + 3 = 1035.
        for (int y = int(r.origin.y); y < int(r.origin.y + r.size.height) && !ink; ++y)
            for (int x = int(r.origin.x); x < int(r.origin.x + r.size.width) && !ink; ++x)
                ink = texture->pixels()[(size_t(y) * texture->pixelsWide() + x) * 4 + 3] != 0;
        // A picture whose look is "blank" may be fully clear, but does not have to be.
        EXPECT_TRUE(ink || p.look == "blank") << "a picture with nothing in it";
        ++checked;
    }
    // The loop would also pass with nothing to look at; these floors catch a manifest that came
    // out nearly empty or lost its atlases.
    EXPECT_GT(checked, 100u);
    EXPECT_GT(inAtlases, 20u);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, EverySheetFrameResolvesInsideItsOwnTexture) {
    // All sheets have to be in before the first check: a clash of names shows only once the later
    // sheet has taken the name over.
    loadEverySheet();
    auto& frames = engine::SpriteFrameCache::instance();
    for (const std::string& sheet : manifest.sheets) {
        // The texture is cached under the file name derived from the sheet's name, not under the
        // sheet's name itself.
        engine::Texture2D* texture =
            engine::TextureCache::instance().textureForKey(engine::SpriteFrameCache::textureFileOf(sheet));
        ASSERT_NE(texture, nullptr) << sheet;
        for (const artgen::Picture* p : manifest.framesOf(sheet)) {
            SCOPED_TRACE(sheet + " " + p->path + " (manifest line " + std::to_string(p->line) + ")");
            engine::SpriteFrame* frame = frames.spriteFrameByName(p->path);
            ASSERT_NE(frame, nullptr);
            // a name two sheets share would show whichever sheet was loaded last
            EXPECT_EQ(frame->texture(), texture) << "the name is taken by another sheet's frame";
            const engine::Rect r = frame->rectInPixels();
            // A rotated frame lies on its side in the texture while its rect keeps the upright
            // size, so the sides are swapped for the bounds check: an upright 40x10 frame takes up
            // 10x40 pixels there.
            const float w = frame->isRotated() ? r.size.height : r.size.width;
            const float h = frame->isRotated() ? r.size.width : r.size.height;
            EXPECT_TRUE(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= texture->pixelsWide() &&
                        r.origin.y + h <= texture->pixelsHigh())
                << "frame " << r.origin.x << "," << r.origin.y << " " << w << "x" << h << " in a "
                << texture->pixelsWide() << "x" << texture->pixelsHigh() << " texture";
            // The manifest gives the full size of the picture. The rect can be smaller, since a
            // sheet may store a frame without its clear border, so the original size is compared.
            const engine::Size original = frame->originalSizeInPixels();
            EXPECT_TRUE(isPixelsOf(original.width, p->width, p->pixels) &&
                        isPixelsOf(original.height, p->height, p->pixels))
                << original.width << "x" << original.height << " pixels for " << p->width << "x" << p->height
                << (p->pixels ? " pixels" : " units");
        }
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, ParticleEffectsSitOnTheirHoldersAndEmit) {
    // Without this an empty list would pass, as the loop would check nothing.
    ASSERT_FALSE(manifest.particles.empty());
    for (const artgen::Particle& p : manifest.particles) {
        SCOPED_TRACE(p.path);
        engine::Sprite* holder = MFUtils::createParAndType(p.path, 1);
        ASSERT_NE(holder, nullptr);
        ASSERT_EQ(holder->getChildrenCount(), 1u) << "the holder carries no particle system";
        auto* system = dynamic_cast<engine::ParticleSystem*>(holder->getChildren().front());
        ASSERT_NE(system, nullptr);
        // the emitter stands where the file says; anywhere but the holder's point moves the effect
        EXPECT_EQ(system->getPosition(), engine::Vec2(0, 0));
        // The node's position and the emitter's source position both shift the particles, so each
        // has to be zero by itself; otherwise one could cancel the other unnoticed.
        EXPECT_EQ(system->getSourcePosition(), engine::Vec2(0, 0));
        ASSERT_NE(system->getTexture(), nullptr);
        // drawn from what shows the texture's picture: its frame in an atlas, or the file
        EXPECT_EQ(system->getTexture(),
                  engine::SpriteFrameCache::instance().pictureFrame(p.texture)->texture());
        // Six steps of 1/30 s make the 0.2 s of the message. The count is taken afterwards, so
        // particles must still be alive then.
        for (int i = 0; i < 6; ++i)
            system->update(1.f / 30);
        EXPECT_GT(system->getParticleCount(), 0u) << "nothing emitted in 0.2 s";
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// The battle's sparkles, bursts and plumes, and the rampage banner they trail, come from the board's
// own sheet: anything else breaks the board's batch wherever they show.
TEST_F(PackThroughEngine, TheBattlesParticlesAndBannerShareTheBoardsSheet) {
    auto& frames = engine::SpriteFrameCache::instance();
    // This one picture stands for the whole sheet: its texture is what the particle systems and
    // the banner are compared with, by address.
    engine::SpriteFrame* board = frames.pictureFrame("img/game_bottom_bg.png");
    ASSERT_NE(board, nullptr);
    for (const char* plist : {"par_tuan_shan.plist", "par_BombBomb.plist", "par_baozou_bomb.plist"}) {
        SCOPED_TRACE(plist);
        engine::ParticleSystem* system = engine::ParticleSystem::create(plist);
        ASSERT_NE(system, nullptr);
        EXPECT_EQ(system->getTexture(), board->texture());
    }
    engine::SpriteFrame* banner = frames.pictureFrame("img/sp_baozou.png");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->texture(), board->texture());
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// A skill banner draws its portrait and then the title, in either language, from one sheet, for
// every hero the game can field (some show another hero's portrait). A sheet holds one portrait:
// a battle holds no other hero's banner.
TEST_F(PackThroughEngine, ABannersPortraitAndTitleShareASheetOfTheirHerosOwn) {
    auto& frames = engine::SpriteFrameCache::instance();
    // Maps each sheet's texture to the number of the first portrait found on it.
    std::map<const engine::Texture2D*, int> portraitOnSheet;
    for (int hero = MFHeroConf::kFirstHero; hero <= MFHeroConf::kLastHero; ++hero) {
        SCOPED_TRACE(hero);
        // The portrait shown can belong to another hero, so the file name and the map use this
        // number and not `hero`.
        const int shown = MFSkillRun::portraitOf(hero);
        engine::SpriteFrame* portrait =
            frames.pictureFrame("img/skill_" + std::to_string(shown) + "_people.png");
        ASSERT_NE(portrait, nullptr);
        const std::string title = "img/skill_title_" + std::to_string(MFSkillRun::titleOf(hero));
        // Both languages are checked, so switching the language cannot move the title to another
        // sheet.
        for (const std::string& name : {title + ".png", title + "_en.png"}) {
            engine::SpriteFrame* frame = frames.pictureFrame(name);
            ASSERT_NE(frame, nullptr) << name;
            EXPECT_EQ(frame->texture(), portrait->texture()) << name;
        }
        // emplace keeps an entry that is already there. Two heroes who show the same portrait meet
        // the same number and pass; a second portrait on a known sheet finds the first one's
        // number there and fails.
        const auto [sheet, fresh] = portraitOnSheet.emplace(portrait->texture(), shown);
        EXPECT_EQ(sheet->second, shown) << "two portraits share a sheet";
    }
    // Counts different sheets, not heroes: a hero who borrows a portrait adds no entry.
    EXPECT_EQ(portraitOnSheet.size(), 11u);
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, GreyProgramBuildsAndDrawsGrey) {
    constexpr int kSize = 64;
    // Building a shader program and drawing need a GL context, which the other tests do without.
    // It has to exist before the program is linked below.
    auto backend = engine::Backend::create(
        {.kind = engine::BackendKind::Headless, .windowWidth = kSize, .windowHeight = kSize});
    if (!backend || !backend->ready()) GTEST_SKIP() << "no surfaceless EGL context on this machine";
    // Checked first so that a missing shader is reported by name and not just as a grey program
    // that was not built.
    for (const char* shader : {"particle/gray.vsh", "particle/gray.fsh"})
        ASSERT_TRUE(engine::FileUtils::instance().isFileExist(shader)) << shader;

    // A coloured picture of the pack, drawn grey over the whole frame.
    engine::Sprite* sprite = MFUtils::create("game_bottom_bg", 2);
    ASSERT_NE(sprite, nullptr);
    // This swaps the sprite's program. Finding the default textured program afterwards means the
    // grey one did not take its place.
    MFUtils::addGray(sprite);
    engine::GLProgram* program = sprite->getProgram();
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program, engine::ProgramCache::instance().defaultTextured())
        << "the grey program was not built";
    ASSERT_TRUE(program->link());
    EXPECT_NE(program->glName(), 0u);

    // The draw below scales the picture so that it fills the square whatever its size: 320x160
    // units would get the factors 0.2 and 0.4 and cover 64x64 pixels.
    const engine::Size size = sprite->getContentSize();
    engine::DrawList list;
    sprite->draw(list, {kSize / size.width, 0, 0, kSize / size.height, 0, 0});
    engine::Renderer& renderer = engine::Renderer::instance();
    // The target starts out black, so a pixel the picture does not reach counts neither as
    // coloured nor as lit.
    renderer.beginTarget(nullptr, {0, 0, 0, 1});
    renderer.draw(list, {{kSize, kSize}, {0, 0, kSize, kSize}});
    renderer.endTarget();
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = renderer.readPixels(w, h);
    ASSERT_EQ(w, kSize);
    int lit = 0, coloured = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        // Red is compared with green and with blue, and a difference of up to 2 passes as
        // rounding: 120, 121, 119 is grey, 120, 120, 110 is coloured.
        coloured += std::abs(pixels[i] - pixels[i + 1]) > 2 || std::abs(pixels[i] - pixels[i + 2]) > 2;
        // Red alone will do for brightness, since the three channels are nearly equal in a grey
        // pixel.
        lit += pixels[i] > 8;
    }
    EXPECT_EQ(coloured, 0) << "pixels that are not grey";
    // No colour would also be true of an all-black picture, so more than half of the 4096 pixels
    // must be lit.
    EXPECT_GT(lit, kSize * kSize / 2) << "the grey picture came out black";
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, FontRendersChineseAndLatinGlyphs) {
    // 39 pixels are the label's 30 units at the content scale of 1.3, so the single glyphs are
    // rendered at the size the label needs.
    const engine::TextStyle style{.fontFile = kFont, .pixelSize = 39};
    // A code point no font maps: what a missing glyph looks like in this font.
    const engine::Image missing = engine::TextRasterizer::instance().render("\xEE\x80\x80", style);
    for (const std::string text : {"第一海域", "Gate 101"}) {
        SCOPED_TRACE(text);
        engine::LabelTTF* label = engine::LabelTTF::create(text, kFont, 30);
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_TRUE(anyInk(label->getTexture()->pixels()));
        // glyph by glyph (UTF-8 sequences), each its own picture and none the missing-glyph box
        for (size_t i = 0; i < text.size();) {
            // Finds the end of one UTF-8 sequence: bytes after the first have the top bits 10,
            // which is what the mask tests. "第" is E7 AC AC, so the length grows from 1 to 3; a
            // Latin letter stays at 1.
            size_t len = 1;
            while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
                ++len;
            const std::string glyph = text.substr(i, len);
            // Moved on before the space is skipped; a `continue` ahead of it would look at the
            // same space for ever.
            i += len;
            if (glyph == " ") continue;
            const engine::Image image = engine::TextRasterizer::instance().render(glyph, style);
            EXPECT_TRUE(anyInk(image.pixels)) << glyph << " is empty";
            // A glyph passes as soon as its size or any pixel differs from the missing-glyph
            // picture; ink alone proves nothing, since that box may have ink as well.
            EXPECT_FALSE(image.width == missing.width && image.height == missing.height &&
                         image.pixels == missing.pixels)
                << glyph << " is the missing-glyph box";
        }
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, EverySoundLoadsAsMusicAndAsEffect) {
    // The final 0 keeps a driver the environment already names. It has to be set before the engine
    // is created, because SDL reads it when its audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto owned = std::make_unique<engine::SdlAudioEngine>();
    // Ownership moves to AudioEngine below. This pointer stays good until TearDown replaces the
    // instance.
    engine::SdlAudioEngine* audio = owned.get();
    ASSERT_TRUE(audio->isActive()) << "no audio device, not even the dummy one";
    engine::AudioEngine::setInstance(std::move(owned));

    const fs::path folder = fs::path(engine::FileUtils::instance().resourceRoot()) / "w640" / "music";
    ASSERT_TRUE(fs::is_directory(folder)) << "the pack has no music folder";
    // A set, so a track that is both in the folder and in the list below is tried once. A listed
    // track that is missing from the folder still gets in, and then fails to play.
    std::set<std::string> sounds;
    for (const auto& entry : fs::directory_iterator(folder))
        sounds.insert("music/" + entry.path().filename().string());
    // the game's background music, asked for by name at launch and in a battle
    for (const char* name :
         {"music/music_login_bg.mp3", "music/music_index_bg.mp3", "music/music_fight_1.mp3"})
        sounds.insert(name);
    // Well above the three names added by hand, so a nearly empty folder cannot pass.
    EXPECT_GT(sounds.size(), 20u);
    for (const std::string& sound : sounds) {
        SCOPED_TRACE(sound);
        // Each sound goes through both ways of playing, and is stopped and unloaded before the
        // next one, so a result cannot come from a sound that is still playing.
        audio->playBackgroundMusic(sound, false);
        EXPECT_TRUE(audio->isBackgroundMusicPlaying());
        audio->stopBackgroundMusic(true);
        const unsigned id = audio->playEffect(sound, false);
        EXPECT_NE(id, 0u);
        audio->stopEffect(id);
        audio->unloadEffect(sound);
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

TEST_F(PackThroughEngine, LifeNumbersLayOutFromTheNumberAtlases) {
    // The cells follow the character codes from '-' (45) to '9' (57), which makes 13 cells and a
    // map of 13 * 18 = 234 by 42 pixels.
    constexpr int kCellW = 18, kCellH = 42, kCells = 13; // "-./0123456789"
    std::map<std::string, engine::Rect> maps;            // where each lies in its texture
    for (const char* atlas : {"img/fight_addboold.png", "img/fight_subboold.png"}) {
        SCOPED_TRACE(atlas);
        engine::SpriteFrame* map = engine::SpriteFrameCache::instance().pictureFrame(atlas);
        ASSERT_NE(map, nullptr);
        const engine::Rect r = map->rectInPixels();
        ASSERT_EQ(r.size, engine::Size(kCells * kCellW, kCellH));
        maps[atlas] = r;
        const engine::Texture2D* texture = map->texture();
        // the minus and the digits each have ink in their own cell
        for (char c : std::string("-0123456789")) {
            // The distance from '-' is the cell number: '-' is 0, '0' is 3, '9' is 12. The cells
            // of '.' and '/' are not checked, as whole numbers do not use them.
            const int cell = c - '-';
            bool ink = false;
            // Keeps to this one cell: for '7', cell 10, the columns run from 180 to 197 past the
            // map's left edge.
            for (int y = int(r.origin.y); y < int(r.origin.y) + kCellH && !ink; ++y)
                for (int x = int(r.origin.x) + cell * kCellW;
                     x < int(r.origin.x) + (cell + 1) * kCellW && !ink; ++x)
                    ink = texture->pixels()[(size_t(y) * texture->pixelsWide() + x) * 4 + 3] != 0;
            EXPECT_TRUE(ink) << "cell of '" << c << "' is empty";
        }
    }
    // A negative number takes its digits from the "sub" map and keeps its minus sign, so -25 has
    // three characters.
    engine::LabelAtlas* damage = MFUtils::createLifeByNum(-25);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(damage->getString(), "-25");
    EXPECT_EQ(damage->getTexture(),
              engine::SpriteFrameCache::instance().pictureFrame("img/fight_subboold.png")->texture());
    // Three cells of 18 pixels at scale 1.3 are about 41.54 units wide; the height of 42 pixels is
    // about 32.31 units.
    EXPECT_NEAR(damage->getContentSize().width, 3 * kCellW / 1.3f, 0.01f);
    EXPECT_NEAR(damage->getContentSize().height, kCellH / 1.3f, 0.01f);
    const std::vector<engine::Quad>& quads = damage->localQuads();
    ASSERT_EQ(quads.size(), 3u);
    const std::string text = "-25";
    // The loop above has filled this entry: had the map been missing, its assertion would have
    // ended the test.
    const engine::Rect sub = maps["img/fight_subboold.png"];
    const float textureWidth = float(damage->getTexture()->pixelsWide());
    for (size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(text.substr(i, 1));
        // The map may lie anywhere in a larger texture, so its own left edge is added before
        // dividing by the texture's width. '2' is cell 5 and starts 90 pixels into the map, '5' is
        // cell 8 and starts at 144.
        const float left = (sub.origin.x + float(text[i] - '-') * kCellW) / textureWidth;
        EXPECT_NEAR(std::min(quads[i].bl.u, quads[i].br.u), left, 1e-4f);
        EXPECT_NEAR(std::fabs(quads[i].br.u - quads[i].bl.u), kCellW / textureWidth, 1e-4f);
        // The quads stand side by side, one cell apart in units: 0, about 13.85 and about 27.69.
        EXPECT_NEAR(quads[i].bl.x, i * kCellW / 1.3f, 0.01f);
    }
    // Zero counts as healing, not damage, and so uses the "add" map.
    engine::LabelAtlas* heal = MFUtils::createLifeByNum(0);
    ASSERT_NE(heal, nullptr);
    EXPECT_EQ(heal->getTexture(),
              engine::SpriteFrameCache::instance().pictureFrame("img/fight_addboold.png")->texture());
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

// --- what the game's code names -------------------------------------------------------------

// One thing the pack must hold: a file under the search path or a frame of a loaded sheet.
struct Wanted {
    // Decides the lookup: a Frame is asked of the loaded sheets by name, a File is looked for as a
    // picture or on the search path.
    enum Kind { File, Frame } kind;
    std::string name;
    // The rules leave this empty; wantedByTheGame fills it in, as only it knows the place.
    std::string where; // source file and line
};

// Names built with "%d" are checked over the values the game fills in.
const std::map<std::string, std::pair<int, int>> kNumberedNames = {
    {"music/music_fight_%d.mp3", {1, 2}}, // a battle's music, 1 or 2 at random
    {"music/music_miss_%d.mp3", {3, 8}},  // combo sounds of 3 to 8 passes
    {"music/music_good_%d.mp3", {3, 7}},  // combo cheers, 7 at most
};

// Pads but never cuts: 7 with 4 digits gives "0007", 123 with 2 digits stays "123".
std::string zeroPadded(int n, int digits) {
    std::string s = std::to_string(n);
    return s.size() < size_t(digits) ? std::string(digits - s.size(), '0') + s : s;
}

// Types 2 to 6 are indices 0 to 4 of the table, so 4 gives "noScalePic/". Other numbers give null,
// which callers must check.
const char* folderOfType(int type) {
    static const char* const kFolders[] = {"img/", "hero/", "noScalePic/", "particle/", "story/"};
    return type >= 2 && type <= 6 ? kFolders[type - 2] : nullptr;
}

// How a literal in the game's code turns into what it needs from the pack.
struct NameRule {
    // Searched for in one line of source with its comment already cut off, so a rule has to find
    // its whole call on that line.
    std::regex pattern;
    std::function<std::vector<Wanted>(const std::smatch&)> wanted;
};

// The table is built on the first call and kept, so the patterns are compiled once. Each rule is
// tried on each line, and one literal can match several, so rules that overlap have to agree on
// who reports it.
const std::vector<NameRule>& nameRules() {
    using M = const std::smatch&;
    static const std::vector<NameRule> rules = {
        // MFUtils::create("name", type): a frame of a sheet (1) or a picture in a folder (2 to 6)
        {std::regex(R"re(\bcreate\("([^"]+)",\s*([0-9]+)\))re"),
         [](M m) -> std::vector<Wanted> {
             // The pattern captures digits only, so a call that passes its type as a variable does
             // not match. `create("game_bottom_bg", 2)` asks for the file img/game_bottom_bg.png.
             const int type = std::stoi(m[2]);
             if (type == 1) return {{Wanted::Frame, m[1].str() + ".png", ""}};
             if (const char* folder = folderOfType(type))
                 return {{Wanted::File, folder + m[1].str() + ".png", ""}};
             // A number outside 1 to 6 names no folder, so the call asks for nothing.
             return {};
         }},
        // createProgressTimer("name", direction): a picture of folder type 2
        {std::regex(R"re(createProgressTimer\("([^"]+)")re"),
         [](M m) -> std::vector<Wanted> {
             return {{Wanted::File, "img/" + m[1].str() + ".png", ""}};
         }},
        // createAni("prefix", first, count, delay, digits[, step])
        {std::regex(
             R"re(createAni\("([^"]+)",\s*([0-9]+),\s*([0-9]+),\s*[^,]+,\s*([0-9]+)(?:,\s*([0-9]+))?\))re"),
         [](M m) {
             std::vector<Wanted> out;
             const int first = std::stoi(m[2]), count = std::stoi(m[3]), digits = std::stoi(m[4]);
             // The step is an optional argument; without it each number in the range is a frame.
             const int step = m[5].matched ? std::stoi(m[5]) : 1;
             // `count` is the span of numbers, not of frames: first 1, count 6 and step 2 give 1,
             // 3 and 5. With 4 digits, "speed_line" from 0 and count 4 asks for speed_line0000.png
             // to speed_line0003.png.
             for (int n = first; n < first + count; n += step)
                 out.push_back({Wanted::Frame, m[1].str() + zeroPadded(n, digits) + ".png", ""});
             return out;
         }},
        // a bare picture name is a sheet frame ("sp_bomb.png", "speed_line0000.png")
        {std::regex(R"re("([A-Za-z0-9_]+\.png)")re"),
         [](M m) -> std::vector<Wanted> {
             return {{Wanted::Frame, m[1], ""}};
         }},
        // paths: pictures, sheets and particle files, sounds, shaders, the font
        {std::regex(R"re("((?:[A-Za-z0-9_]+/)*[A-Za-z0-9_%-]+\.(?:png|plist|mp3|vsh|fsh|ttf))")re"),
         [](M m) -> std::vector<Wanted> {
             const std::string name = m[1];
             if (name.find('/') == std::string::npos && name.ends_with(".png")) return {}; // a frame, above
             return {{Wanted::File, name, ""}};
         }},
    };
    return rules;
}

// Every name the game's sources ask for, with "%d" names expanded; names built some other way
// are the business of their own tests.
std::vector<Wanted> wantedByTheGame(std::vector<std::string>& unknownPatterns) {
    // Keeps repeats: a name used in two places is listed twice, each with its own place, so a
    // missing one is reported wherever it is used.
    std::vector<Wanted> out;
    for (const auto& entry : fs::recursive_directory_iterator(TARROWIND_GAME_SOURCES)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(entry.path());
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            // Cuts the line at the first "//", so a name mentioned in a comment is not taken for
            // one the game loads.
            if (auto comment = line.find("//"); comment != std::string::npos) line.erase(comment);
            const std::string where =
                fs::relative(entry.path(), TARROWIND_GAME_SOURCES).string() + ":" + std::to_string(lineNo);
            for (const NameRule& rule : nameRules())
                for (std::sregex_iterator it(line.begin(), line.end(), rule.pattern), end; it != end; ++it)
                    for (Wanted w : rule.wanted(*it)) {
                        w.where = where;
                        const size_t percent = w.name.find("%d");
                        if (percent == std::string::npos) {
                            out.push_back(w);
                            continue;
                        }
                        auto range = kNumberedNames.find(w.name);
                        // An unknown pattern is handed back and not asserted here, because a fatal
                        // GoogleTest assertion cannot be used in a function that returns a value.
                        if (range == kNumberedNames.end()) {
                            unknownPatterns.push_back(w.name + " (" + where + ")");
                            continue;
                        }
                        // Both ends are included, and the + 2 steps over the "%d":
                        // "music/music_fight_%d.mp3" with 1 to 2 becomes music_fight_1.mp3 and
                        // music_fight_2.mp3.
                        for (int n = range->second.first; n <= range->second.second; ++n)
                            out.push_back(
                                {w.kind,
                                 w.name.substr(0, percent) + std::to_string(n) + w.name.substr(percent + 2),
                                 where});
                    }
        }
    }
    return out;
}

TEST_F(PackThroughEngine, EveryNameTheGameAsksForIsInThePack) {
    // Needed for the Frame lookups below, which find only frames of sheets already loaded.
    loadEverySheet();
    std::vector<std::string> unknownPatterns;
    const std::vector<Wanted> wanted = wantedByTheGame(unknownPatterns);
    EXPECT_EQ(unknownPatterns, std::vector<std::string>{}) << "names built with %d need their values here";
    std::set<std::string> kinds;
    std::vector<std::string> missing;
    for (const Wanted& w : wanted) {
        kinds.insert(w.name.substr(w.name.rfind('.')));
        auto& frames = engine::SpriteFrameCache::instance();
        // A picture goes through pictureFrame because it may lie in an atlas and have no file of
        // its own; sounds, shaders, plists and the font must exist as files.
        const bool found = w.kind == Wanted::Frame    ? frames.spriteFrameByName(w.name) != nullptr
                           : w.name.ends_with(".png") ? frames.pictureFrame(w.name) != nullptr
                                                      : engine::FileUtils::instance().isFileExist(w.name);
        // Collected and not asserted one by one, so a single run lists everything that is missing,
        // with its place in the sources.
        if (!found)
            missing.push_back((w.kind == Wanted::File ? "file " : "frame ") + w.name + " (" + w.where + ")");
    }
    // the scan itself must have seen the game's pictures, frames, sheets and sounds
    EXPECT_GT(wanted.size(), 60u);
    // An exact match: it fails when the scan stops seeing one of these kinds, and also when a rule
    // brings in a new one.
    EXPECT_EQ(kinds, (std::set<std::string>{".fsh", ".mp3", ".plist", ".png", ".ttf", ".vsh"}));
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing from the pack:" << joined(missing);
}

TEST_F(PackThroughEngine, EveryPlistTheGameNamesLoadsAsASheetOrAParticleFile) {
    // Filled but not checked here; the test above already fails on unknown patterns.
    std::vector<std::string> unknownPatterns;
    std::set<std::string> plists;
    for (const Wanted& w : wantedByTheGame(unknownPatterns))
        if (w.name.ends_with(".plist")) plists.insert(w.name);
    ASSERT_FALSE(plists.empty());
    // The manifest decides which loader a plist has to satisfy: one that it does not list as a
    // sheet must load as a particle file.
    std::set<std::string> sheets(manifest.sheets.begin(), manifest.sheets.end());
    for (const std::string& plist : plists) {
        SCOPED_TRACE(plist);
        if (sheets.contains(plist))
            EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist));
        else
            EXPECT_NE(engine::ParticleSystem::create(plist), nullptr)
                << "neither a sheet nor a particle file";
    }
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

} // namespace
