#pragma once

// Turns the window system's pointer positions into the engine's: screen pixels of the drawable
// with the origin at the bottom-left corner (as canvases and PointerEventData use). SDL reports
// the mouse in window coordinates from the top-left, which differ from drawable pixels on
// high-density screens, and fingers as fractions of the window from the top-left.
//
// Pointer ids: the mouse is kMousePointer; each finger gets the smallest id from 0 not held by
// another finger, for as long as it touches.

#include <cstdint>
#include <vector>

#include "core/base/Math.h"

namespace sizeway {

class PointerMapping {
  public:
    static constexpr int kMousePointer = -1;
    /// Returned for a finger that is not down.
    static constexpr int kNoPointer = -2;

    /// The window's size in window coordinates and its drawable's size in pixels.
    void SetSizes(Vector2 window, Vector2 drawable) {
        window_ = window;
        drawable_ = drawable;
    }
    Vector2 DrawableSize() const { return drawable_; }
    /// Drawable pixels per window unit (1 where the window is as large as its drawable).
    float PixelRatio() const {
        return window_.y > 0 && drawable_.y > 0 ? drawable_.y / window_.y : 1;
    }

    /// A position in window coordinates (top-left origin) in drawable pixels (bottom-left).
    Vector2 FromWindow(float x, float y) const;
    /// A position as fractions of the window (top-left origin) in drawable pixels (bottom-left).
    Vector2 FromNormalised(float x, float y) const;

    /// Gives `finger` a pointer id as it goes down.
    int FingerDown(int64_t finger);
    /// The id of a finger that is down, or kNoPointer.
    int Finger(int64_t finger) const;
    /// Frees the finger's id as it goes up; returns the id it had, or kNoPointer.
    int FingerUp(int64_t finger);

  private:
    struct Held {
        int64_t finger;
        int id;
    };

    Vector2 window_{1, 1};
    Vector2 drawable_{1, 1};
    std::vector<Held> held_;
};

}  // namespace sizeway
