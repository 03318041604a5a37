/*
 * Holds the table of skill movements and turns an entry into moments. skillSequenceOf() picks the
 * move and its pause; effectAt(), impactAt() and endAt() build on one another, so a changed leap
 * time or pause shifts all the later moments with it.
 */
#include "battle/fight/SkillTimings.h"

namespace battle {

float SkillSequence::effectAt() const {
    switch (move) {
    case SkillMove::Leap:
    case SkillMove::LongLeap:
        return kLeapTime;
    case SkillMove::Vanish:
        return kVanishOut;
    default:
        return 0;
    }
}

// A leap with a pause of 0.5 has its effect at 0.2, its blow at 0.7 and its end at 0.9. Vanish
// ignores the pause and strikes at 1.6.
float SkillSequence::impactAt() const {
    if (move == SkillMove::Vanish) return kVanishOut + kVanishIn;
    return effectAt() + pause;
}

// Only the leaps need time to go back; the other moves end with the blow.
float SkillSequence::endAt() const {
    switch (move) {
    case SkillMove::Leap:
        return impactAt() + kBackTime;
    case SkillMove::LongLeap:
        return impactAt() + kLongBackTime;
    default:
        return impactAt();
    }
}

namespace {

SkillSequence stay(float pause) {
    return {.move = SkillMove::Stay, .pause = pause};
}

SkillSequence leap(int opacity, float pause) {
    return {.move = SkillMove::Leap, .pause = pause, .opacity = opacity};
}

} // namespace

SkillSequence skillSequenceOf(int heroId, bool ultimate) {
    switch (heroId) {
    case 1000:
        return ultimate ? stay(1.0f) : stay(0.04f);
    case 1001:
        return leap(1, 0.5f);
    case 1002:
    case 1008:
    case 1011:
    case 1017:
        return ultimate ? stay(0.5f) : leap(1, 0.5f);
    case 1003:
    case 1007:
    case 1012:
        return stay(0.5f);
    case 1004:
    case 1013:
        return stay(1.5f);
    case 1005:
    case 1014:
        return ultimate ? stay(0.5f) : stay(1.0f);
    case 1006:
    case 1015:
        return leap(255, 0.75f);
    case 1009:
        // Fields not named keep their defaults, so the opacity stays 255.
        if (ultimate) return {.move = SkillMove::LongLeap, .pause = 1.1f, .leapEndGap = 250};
        return stay(0.04f);
    case 1010:
        return ultimate ? stay(1.1f) : leap(1, 0.5f);
    case 1016:
        return ultimate ? stay(1.0f) : stay(0.5f);
    case 1018:
        if (ultimate) return stay(1.0f);
        return {.move = SkillMove::Vanish};
    default:
        // The default move is None, so animated() is false and the fight model deals the damage
        // without waiting.
        return {};
    }
}

int skillGroupOf(int heroId) {
    switch (heroId) {
    case 1011:
        return 1002;
    case 1012:
        return 1003;
    case 1013:
        return 1004;
    case 1014:
        return 1005;
    case 1015:
        return 1006;
    case 1017:
        return 1008;
    // A hero not listed, 1016 and 1018 among them, is its own group.
    default:
        return heroId;
    }
}

} // namespace battle
