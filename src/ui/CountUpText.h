#pragma once

// Counts the number in its object's text up from 0, so a reward is seen arriving rather than
// just printed: at its first frame it reads the first run of digits in the text (what the window
// put there when it opened), shows 0 in its place, and after `delay` seconds runs it up to the
// number over `duration` seconds of scaled time, easing out. What stands around the digits
// ("+", "x") stays. A text without digits is left alone.

#include <string>

#include "core/object/Component.h"
#include "core/reflect/ReflectionFwd.h"

namespace sizeway {

class CountUpText : public Component {
  public:
    SIZEWAY_DECLARE_COMPONENT(CountUpText, Component)

    /// Seconds before the count starts (the window is still popping in).
    float delay = 0.3f;
    /// Seconds the count takes.
    float duration = 0.8f;

    /// The value shown `elapsed` seconds after the first frame, counting to `target`.
    long long ValueAt(float elapsed, long long target) const;

    static void Describe(TypeBuilder<CountUpText>& type);

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(long long value);

    bool counting_ = false;
    float elapsed_ = 0;
    long long target_ = 0;
    long long shown_ = -1;
    std::string prefix_, suffix_;
};

}  // namespace sizeway
