#pragma once
// How each hero moves while its skill or ultimate plays, and so when the blow lands and when
// the hero is back at rest. The fight model takes the moments, the hero figure the moves.
// Plain values, any thread.

namespace battle {

enum class SkillMove : int {
    None,     // the hero has no sequence: the blow lands at once
    Stay,     // effect in place; pause; blow
    Leap,     // leap at the boss fading to `opacity`; effect; pause; blow; back
    LongLeap, // a longer leap (end 250 before the boss), no fade; effect; pause; blow; back
    Vanish,   // fade out 0.6 s; effect; fade in 1.0 s; blow
};

struct SkillSequence {
    static constexpr float kLeapTime = 0.2f;
    static constexpr float kBackTime = 0.2f; // the move back (0.1 s) together with the fade in (0.2 s)
    static constexpr float kLongBackTime = 0.1f;
    static constexpr float kVanishOut = 0.6f;
    static constexpr float kVanishIn = 1.0f;

    SkillMove move = SkillMove::None;
    float pause = 0;        // the pause between the effect and the blow
    int opacity = 255;      // the leap's fade
    float leapEndGap = 150; // the leap ends this far left of the boss

    bool animated() const { return move != SkillMove::None; }
    // Seconds from the start to the blow and to the end of the sequence.
    float impactAt() const;
    float endAt() const;
    // Seconds from the start to the effect (heroPlaySkill).
    float effectAt() const;
};

// The sequence of `heroId`'s skill (ultimate false) or ultimate; None outside 1000..1018.
SkillSequence skillSequenceOf(int heroId, bool ultimate);

// The hero whose effects and sounds a hero shares (1012 plays 1003's firebird, ...).
int skillGroupOf(int heroId);

} // namespace battle
