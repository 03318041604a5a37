#pragma once
// A particle emitter read from a particle property list (the common designer format):
// gravity or radius mode, colours, sizes, spins and their variances, one texture (or a frame
// of a sheet), one blend function. Emits maxParticles / particleLifespan particles a second for its
// duration (-1: forever), steps on the node's per-frame update and draws every particle
// as a quad in one batch. Draws come from its own generator, seeded from Random::instance()
// when it is made, so seeded runs repeat without the effect shifting the game's draws.
// Main thread only.
#include "engine/base/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PlistValue;
class SpriteFrame;

class ParticleSystem : public Node {
  public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were born in the world. Relative: they follow the
    // emitter's parent. Grouped: they move with the emitter itself.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;

    // Null with a warning naming the file when it is missing or malformed.
    static ParticleSystem* create(const std::string& plistFile);
    // `directory` resolves a relative texture file name.
    static ParticleSystem* createWithDictionary(const PlistValue& dict, const std::string& directory,
                                                const std::string& nameForLog);
    ParticleSystem();
    bool init() override { return false; }
    bool init(const PlistValue& dict, const std::string& directory, const std::string& nameForLog);

    // Stops emitting; living particles run out their lives.
    void stopSystem();
    // Starts again from nothing.
    void resetSystem();
    bool isActive() const { return m_active; }
    std::size_t getParticleCount() const { return m_particles.size(); }
    std::size_t getTotalParticles() const { return m_totalParticles; }
    // Removed from its parent once it stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }
    void setPositionType(PositionType type) { m_positionType = type; }
    PositionType getPositionType() const { return m_positionType; }
    EmitterMode getEmitterMode() const { return m_mode; }
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    float getEmissionRate() const { return m_emissionRate; }
    float getLife() const { return m_life; }
    // The blend the file asks for, as given (straight alpha); drawing adapts it to premultiplied colours.
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    Texture2D* getTexture() const { return m_texture.get(); }
    // The whole texture.
    void setTexture(Texture2D* texture);
    // A frame of a sheet: its texels only, turned back upright when it was packed rotated.
    void setTextureFrame(SpriteFrame* frame);
    // Where new particles start, in the emitter's own space.
    void setSourcePosition(const Vec2& p) { m_sourcePosition = p; }
    const Vec2& getSourcePosition() const { return m_sourcePosition; }
    const Vec2& getPositionVariance() const { return m_posVar; }

    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;

  private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    float random11(); // uniform in [-1, 1]
    bool read(const PlistValue& dict, const std::string& directory, const std::string& nameForLog);
    void addParticle();
    void advance(Particle& p, float dt) const;
    // The point new particles measure from: the world or parent position, by position type.
    Vec2 emitterReference() const;

    std::vector<Particle> m_particles;
    std::size_t m_totalParticles = 0;
    bool m_active = true;
    bool m_autoRemove = false;
    float m_elapsed = 0, m_emitCounter = 0;
    uint64_t m_seed = 0;

    EmitterMode m_mode = EmitterMode::Gravity;
    PositionType m_positionType = PositionType::Free;
    float m_duration = kDurationInfinity;
    float m_emissionRate = 0;
    float m_life = 0, m_lifeVar = 0;
    float m_angle = 0, m_angleVar = 0;
    Vec2 m_sourcePosition, m_posVar;
    Color4F m_startColor, m_startColorVar, m_endColor, m_endColorVar;
    float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
    float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
    // gravity mode
    Vec2 m_gravity;
    float m_speed = 0, m_speedVar = 0;
    float m_radialAccel = 0, m_radialAccelVar = 0, m_tangentialAccel = 0, m_tangentialAccelVar = 0;
    // radius mode
    float m_startRadius = 0, m_startRadiusVar = 0, m_endRadius = 0, m_endRadiusVar = 0;
    float m_rotatePerSecond = 0, m_rotatePerSecondVar = 0;

    RefPtr<Texture2D> m_texture;
    // Corners bl, br, tl, tr in the texture.
    static constexpr std::array<Vec2, 4> kWholeTexture{Vec2{0, 1}, Vec2{1, 1}, Vec2{0, 0}, Vec2{1, 0}};
    std::array<Vec2, 4> m_texCoords = kWholeTexture;
    BlendFunc m_blend = BlendFunc::premultiplied();
};

} // namespace engine
