// Frostpath: a lamp whose light falters now and then, with a buzz, at random intervals.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "foundation/SingletonBehaviour.h"

#include <string_view>

namespace fp {

class Animator;
class AudioSource;

class Lamp : public Component, public IEventable {
    FP_TYPE(Lamp, Component)
public:
    static constexpr std::string_view BlinkState = "Blink";
    // The animator runs this long for each blink, then rests until the next.
    static constexpr float BlinkAnimationTime = 2.0f;

    void Blink();
    // The pause window's sound switch changed.
    void OnChangeSound();

    void SetEvents() override;
    void ClearEvents() override;

    void Awake() override;
    static void Describe(TypeBuilder<Lamp>& t);

    bool _isBlinked = true;
    Handle<Animator> _lampAnimator;
    Vector2 _blinkTimeRange{3, 8};
    Handle<AudioSource> _lampAudioSource;
    AudioClip _blinkSound;

private:
    void ScheduleBlink();
};

} // namespace fp
