/*
 * Runs a particle emitter described by a property list. Creation reads the settings and finds a
 * texture, then schedules update, which each frame adds new particles, moves the living ones and
 * drops the dead. Every particle gets its random start values and its rates of change at birth, so
 * moving it needs no more random numbers. Drawing turns each particle into one quad, placed by
 * where the emitter stood at its birth unless the particles are grouped with it. Once emission has
 * stopped, the remaining particles live out their time.
 */
#include "engine/scene/ParticleSystem.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/PropertyList.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {

namespace {

// More than any effect needs; a file asking for millions is broken, not ambitious.
constexpr int kMaxParticles = 20000;
constexpr uint32_t kGlSrcAlpha = 0x0302, kGlOne = 1;

// Inflates gzip data; nullopt when it is broken.
std::optional<std::string> inflateBytes(const std::string& packed) {
    z_stream z{};
    // 15 is zlib's largest window, so data packed with any window size can be read.
    if (inflateInit2(&z, 15 + 16) != Z_OK) return std::nullopt; // 16: a gzip header
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = uInt(packed.size());
    std::string out;
    char buffer[16384];
    int rc = Z_OK;
    // Each pass yields up to 16384 bytes, so a picture of 40000 takes three. Truncated or empty
    // input ends the loop with an error code instead of Z_STREAM_END, so it gives nullopt, not
    // half a picture.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    // Needed on success and failure alike, or zlib's internal state would leak.
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

Texture2D* textureFromData(const std::string& base64, const std::string& key, const std::string& nameForLog) {
    // Bad base64, a broken gzip stream and an unreadable picture all give null, and read then goes
    // on without a texture.
    auto bytes = decodeBase64(base64);
    if (!bytes || bytes->empty()) return nullptr;
    // The designers' tools store a gzipped picture; a plain PNG is taken as it is.
    const bool gzipped = bytes->size() > 2 && uint8_t((*bytes)[0]) == 0x1f && uint8_t((*bytes)[1]) == 0x8b;
    // The test before this casts to uint8_t because char may be signed, where the byte 0x8b would
    // be negative and never match.
    if (gzipped) {
        bytes = inflateBytes(*bytes);
        if (!bytes) return nullptr;
    }
    auto image = decodeImage(*bytes, nameForLog);
    if (!image) return nullptr;
    Texture2D* texture = Texture2D::create(image->width, image->height, std::move(image->pixels));
    // Kept under the key so that the next system naming the same file finds it in the cache and
    // skips the decoding. Without a file name there is no key to share it by.
    if (texture && !key.empty()) TextureCache::instance().addTexture(key, texture);
    return texture;
}

// Joins the prefix and the channel, so "startColor" reads startColorRed, startColorGreen and so
// on.
Color4F readColor(const PlistValue& dict, const char* prefix) {
    const std::string p = prefix;
    return {dict[p + "Red"].asFloat(), dict[p + "Green"].asFloat(), dict[p + "Blue"].asFloat(),
            dict[p + "Alpha"].asFloat()};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto root = PropertyList::load(plistFile); // names a missing or malformed file itself
    if (!root) return nullptr;
    const auto slash = plistFile.find_last_of('/');
    // The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/",
    // and "fire.plist" gives an empty directory.
    const std::string directory = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
    return createWithDictionary(*root, directory, plistFile);
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dict, const std::string& directory,
                                                     const std::string& nameForLog) {
    return makeAutoreleased<ParticleSystem>(dict, directory, nameForLog);
}

// Two 32-bit draws fill the halves of a 64-bit seed. Each system has its own, so two made from the
// same file do not emit in step.
ParticleSystem::ParticleSystem()
    : m_seed(Random::looks().arc4random() | uint64_t(Random::looks().arc4random()) << 32) {}

bool ParticleSystem::init(const PlistValue& dict, const std::string& directory,
                          const std::string& nameForLog) {
    // A refused file returns before update is scheduled.
    if (!Node::init() || !read(dict, directory, nameForLog)) return false;
    scheduleUpdate(); // waits until the system is on the stage
    return true;
}

// Returns false for a file it cannot run. Refusals can come after some fields are set, so a system
// whose read failed must not be used.
bool ParticleSystem::read(const PlistValue& d, const std::string& directory, const std::string& name) {
    if (!d.isDict() || !d.find("maxParticles")) {
        ENGINE_LOGW("particle file \"%s\" has no maxParticles; not a particle system", name.c_str());
        return false;
    }
    const int total = d["maxParticles"].asInt();
    if (total <= 0 || total > kMaxParticles) {
        ENGINE_LOGW("particle file \"%s\": maxParticles %d is outside 1..%d; refused", name.c_str(), total,
                    kMaxParticles);
        return false;
    }
    m_totalParticles = size_t(total);
    // Room for the largest count is taken at once; update adds no particles beyond it, so emission
    // causes no further allocation.
    m_particles.reserve(m_totalParticles);
    // With kDurationInfinity update never ends the emission by itself.
    m_duration = d["duration"].asFloat(kDurationInfinity);
    m_blend = {uint32_t(d["blendFuncSource"].asInt(kGlOne)),
               uint32_t(d["blendFuncDestination"].asInt(0x0303))};
    m_startColor = readColor(d, "startColor");
    m_startColorVar = readColor(d, "startColorVariance");
    m_endColor = readColor(d, "finishColor");
    m_endColorVar = readColor(d, "finishColorVariance");
    m_startSize = d["startParticleSize"].asFloat();
    m_startSizeVar = d["startParticleSizeVariance"].asFloat();
    m_endSize = d["finishParticleSize"].asFloat();
    m_endSizeVar = d["finishParticleSizeVariance"].asFloat();
    // The source position places the emitter, as the designers' tools mean it.
    setPosition(d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat());
    // The source position went to the node itself, so this spread is measured around
    // m_sourcePosition in the node's own space.
    m_posVar = {d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat()};
    m_angle = d["angle"].asFloat();
    m_angleVar = d["angleVariance"].asFloat();
    m_startSpin = d["rotationStart"].asFloat();
    m_startSpinVar = d["rotationStartVariance"].asFloat();
    m_endSpin = d["rotationEnd"].asFloat();
    m_endSpinVar = d["rotationEndVariance"].asFloat();
    m_life = d["particleLifespan"].asFloat();
    m_lifeVar = d["particleLifespanVariance"].asFloat();
    const int positionType = d["positionType"].asInt(0);
    // An unknown position type falls back to Free, while an unknown emitter type below is refused.
    m_positionType = positionType == 1   ? PositionType::Relative
                     : positionType == 2 ? PositionType::Grouped
                                         : PositionType::Free;

    const int mode = d["emitterType"].asInt(0);
    // Checked before the cast because the mode decides which of the two groups of fields below is
    // filled; addParticle and advance read only the group of that mode.
    if (mode != 0 && mode != 1) {
        ENGINE_LOGW("particle file \"%s\": unknown emitterType %d; refused", name.c_str(), mode);
        return false;
    }
    m_mode = EmitterMode(mode);
    if (m_mode == EmitterMode::Gravity) {
        m_gravity = {d["gravityx"].asFloat(), d["gravityy"].asFloat()};
        m_speed = d["speed"].asFloat();
        m_speedVar = d["speedVariance"].asFloat();
        m_radialAccel = d["radialAcceleration"].asFloat();
        m_radialAccelVar = d["radialAccelVariance"].asFloat();
        m_tangentialAccel = d["tangentialAcceleration"].asFloat();
        m_tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    } else {
        // The largest radius is where a particle starts and the smallest where it ends, so with
        // the usual values particles are drawn inwards.
        m_startRadius = d["maxRadius"].asFloat();
        m_startRadiusVar = d["maxRadiusVariance"].asFloat();
        m_endRadius = d["minRadius"].asFloat();
        m_endRadiusVar = d["minRadiusVariance"].asFloat();
        m_rotatePerSecond = d["rotatePerSecond"].asFloat();
        m_rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    }
    // A lifespan of zero would ask for endless emission; it shows one frame's worth at most.
    m_emissionRate = float(m_totalParticles) / std::max(m_life, 1e-3f);

    // Sources are tried in order: a packed frame, a picture file, a texture cached under the name,
    // then the data inside the property list. Each later one is used only while m_texture is still
    // empty.
    const std::string textureName = d["textureFileName"].asString();
    const std::string textureFile = directory + textureName;
    if (!textureName.empty()) {
        // A packed frame first: particles drawn from a sheet batch with the sprites beside them.
        for (const std::string& file : {textureFile, textureName})
            if (SpriteFrame* frame = SpriteFrameCache::instance().packedFrame(file)) {
                // A frame also brings its texture coordinates; a whole picture leaves them as they
                // were.
                setTextureFrame(frame);
                break;
            }
        for (const std::string& file : {textureFile, textureName})
            if (!m_texture && FileUtils::instance().isFileExist(file)) {
                m_texture = TextureCache::instance().addImage(file);
                break;
            }
        // Image data decoded for an earlier system is kept under the file name.
        if (!m_texture) m_texture = TextureCache::instance().textureForKey(textureFile);
    }
    // With no file name the key is empty, so the decoded picture is not cached.
    if (const PlistValue* data = d.find("textureImageData"); !m_texture && data)
        m_texture = textureFromData(data->asString(), textureName.empty() ? "" : textureFile, name);
    if (!m_texture)
        ENGINE_LOGW("particle file \"%s\": texture \"%s\" missing and no usable image data; drawn untextured",
                    name.c_str(), textureName.c_str());
    return true;
}

// Gives values from -1 to 1, so base + variance * random11() spreads evenly to both sides of base.
// The top 53 bits become a fraction below 1, which is doubled and shifted: a fraction of 0.5 gives
// 0, and 0.75 gives 0.5. Each call moves the seed on, so changing the order of the draws changes
// every particle that follows.
float ParticleSystem::random11() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (m_seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return float(double(z >> 11) * (1.0 / 9007199254740992.0) * 2.0 - 1.0);
}

// The emitter's origin in the space the particles should stay in: the world for Free, the parent
// for Relative. Grouped particles move with the node and need none. draw must undo the same
// transform that is applied here.
Vec2 ParticleSystem::emitterReference() const {
    if (m_positionType == PositionType::Free) return nodeToWorldTransform().apply({0, 0});
    if (m_positionType == PositionType::Relative) return nodeToParentTransform().apply({0, 0});
    return {};
}

void ParticleSystem::addParticle() {
    Particle p{};
    // A lifespan that varies below zero is held at 0, and such a particle is dropped in the same
    // update that made it.
    p.timeToLive = std::max(0.f, m_life + m_lifeVar * random11());
    p.pos = {m_sourcePosition.x + m_posVar.x * random11(), m_sourcePosition.y + m_posVar.y * random11()};
    auto vary = [this](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                       clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    // Both ends are clamped before the rate is taken, so the colour moves between two valid
    // values.
    p.color = vary(m_startColor, m_startColorVar);
    const Color4F end = vary(m_endColor, m_endColorVar);
    // Keeps the divisions below finite for a lifespan of 0.
    const float life = std::max(p.timeToLive, 1e-6f);
    // Rates are per second: alpha going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                    (end.a - p.color.a) / life};
    p.size = std::max(0.f, m_startSize + m_startSizeVar * random11());
    // -1 as the finish size keeps the start size.
    const float endSize = m_endSize == -1 ? p.size : std::max(0.f, m_endSize + m_endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = m_startSpin + m_startSpinVar * random11();
    p.deltaRotation = (m_endSpin + m_endSpinVar * random11() - p.rotation) / life;
    // Stored at birth and never updated, which is what lets the emitter move away from its
    // particles.
    p.startPos = emitterReference();

    // Measured anticlockwise from the x axis: 90 degrees sends a particle straight up.
    const float angle = degreesToRadians(m_angle + m_angleVar * random11());
    if (m_mode == EmitterMode::Gravity) {
        const float speed = m_speed + m_speedVar * random11();
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = m_radialAccel + m_radialAccelVar * random11();
        p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * random11();
    } else {
        // Only angle and radius matter in this mode. advance rebuilds the position from them,
        // replacing the one chosen above, before the particle is first drawn.
        p.radius = m_startRadius + m_startRadiusVar * random11();
        p.deltaRadius = (m_endRadius + m_endRadiusVar * random11() - p.radius) / life;
        p.angle = angle;
        // Despite its name the field holds radians per second, so advance can add it straight to
        // the angle.
        p.degreesPerSecond = degreesToRadians(m_rotatePerSecond + m_rotatePerSecondVar * random11());
    }
    m_particles.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (m_mode == EmitterMode::Gravity) {
        Vec2 radial;
        const float length = p.pos.length();
        // At the node's origin there is no outward direction, and the check avoids a division by
        // zero; gravity still acts there.
        if (length > 0) radial = p.pos / length;
        // The outward direction turned a quarter anticlockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
        // Speed changes before position, so a step uses its new speed: from rest, a gravity of
        // -100 over 0.1 s gives a speed of -10 and a move of -1.
        p.dir += (radial * p.radialAccel + tangential + m_gravity) * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The minus signs put the particle opposite its angle: angle 0 and radius 50 give (-50,
        // 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::update(float dt) {
    if (m_active && m_emissionRate > 0) {
        // With 500 particles living 2 seconds the rate is 250 a second and the interval 0.004 s. A
        // frame of 1/60 s then emits 4 and carries about 0.0007 s over to the next.
        const float interval = 1.f / m_emissionRate;
        // Time is not saved up while the system is full, or a burst would follow as soon as places
        // came free.
        if (m_particles.size() < m_totalParticles) m_emitCounter += dt;
        while (m_particles.size() < m_totalParticles && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        // Compared after this frame's births, so the frame that passes the duration still emits.
        if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        // Particles born above are aged and moved in this same pass.
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // The last particle fills the gap and the index stays, so the moved one is handled
            // next. This avoids shifting the rest, but the drawing order of particles is not kept.
            p = m_particles.back();
            m_particles.pop_back();
        }
    }
    if (!m_active && m_particles.empty() && m_autoRemove) {
        // Also ends the timer of a system that has no parent, for which the removal does nothing.
        unscheduleUpdate();
        // This may drop the last reference to the system, so nothing after it may touch a member.
        removeFromParentAndCleanup(true);
    }
}

// Ends emission only; particles already alive keep moving until their time runs out, and
// auto-removal waits for the last of them.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

// Starts over with no particles, but does not schedule update: a system whose timer auto-removal
// has ended needs scheduleUpdate as well.
void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_particles.clear();
}

void ParticleSystem::setTexture(Texture2D* texture) {
    m_texture = texture;
    // Coordinates left from an earlier frame would cut a piece out of the new picture.
    m_texCoords = kWholeTexture;
}

void ParticleSystem::setTextureFrame(SpriteFrame* frame) {
    // A null frame leaves the current texture and coordinates in place.
    if (!frame) return;
    m_texture = frame->texture();
    m_texCoords = frame->texCoords();
}

void ParticleSystem::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (m_particles.empty()) return;
    // Free and relative particles keep to where their emitter was: find that point in local space.
    AffineTransform toLocal;
    // Uses the node's own transforms, as emitterReference did, and not the one passed in, which
    // differs when drawing into a capture. For a Free particle born with the emitter at (100, 0)
    // and drawn when it is at (130, 0), the start point becomes (-30, 0) locally; a particle at
    // (5, 0) is placed at (-25, 0), which is still 105 in the world.
    if (m_positionType == PositionType::Free) toLocal = nodeToWorldTransform().inverted();
    if (m_positionType == PositionType::Relative) toLocal = nodeToParentTransform().inverted();
    const bool follows = m_positionType != PositionType::Grouped;
    // Colours are premultiplied: a straight-alpha source factor becomes ONE.
    BlendFunc blend = m_blend;
    // Multiplying by alpha again in the blend would darken half-transparent particles twice.
    if (blend.src == kGlSrcAlpha) blend.src = kGlOne;
    // Added light is the usual blend of a colour that covers nothing (alpha 0): the same colours,
    // and the particles share a batch with the sprites of their sheet.
    const bool adds = blend == BlendFunc{kGlOne, kGlOne};
    if (adds) blend = BlendFunc::premultiplied();

    list.reserveQuads(list.quadCount() + m_particles.size());
    for (const Particle& p : m_particles) {
        const Vec2 at = follows ? p.pos + toLocal.apply(p.startPos) : p.pos;
        const float half = p.size * 0.5f;
        // Particle rotation is clockwise in degrees, while the corner formula turns anticlockwise,
        // hence the minus.
        const float r = -degreesToRadians(p.rotation);
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float x, float y, float u, float v, Color4B c) {
            return Vertex{at.x + x * cr - y * sr, at.y + x * sr + y * cr, u, v, c};
        };
        // The clamp catches rounding from many small colour steps, which could otherwise fall just
        // outside 0 to 1 before the conversion to bytes.
        Color4B c = premultiplied(
            Color4F{clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), clamp01(p.color.a)}
                .toBytes());
        // Cleared only after the multiplication, so alpha still dims the light that is added;
        // clearing it earlier would turn the colour black.
        if (adds) c.a = 0;
        const auto& [bl, br, tl, tr] = m_texCoords;
        const Quad q{corner(-half, -half, bl.x, bl.y, c), corner(half, -half, br.x, br.y, c),
                     corner(-half, half, tl.x, tl.y, c), corner(half, half, tr.x, tr.y, c)};
        // The corners are in local space until here, so the node's scale and rotation act on the
        // particles of all three position types.
        list.addQuad(transformed(q, nodeToWorld), m_texture.get(), blend);
    }
}

} // namespace engine
