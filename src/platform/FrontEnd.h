#pragma once

// What the program runs a scene on: headless, a desktop window or a browser page. A front end
// brings pointer events in the engine's form (screen pixels of the drawable, origin at the
// bottom-left), the drawable's size, the time of a frame, a place for the player's progress and
// a way to draw. It owns no game loop of its own: Run hands it one turn (GameTurn in the app),
// which it calls again and again, from a plain loop or, in a browser, from the page's animation
// frame callback.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/Math.h"
#include "core/base/Rect.h"

namespace sizeway {

class Scene;
class InterfaceInput;
class AudioMixer;

/// How long a run lasts, who plays it and what it leaves behind; the same for every front end.
struct RunOptions {
    /// Frames to run; -1: until the scene or the person asks to stop. A limited run gives every
    /// frame 1/60 s, so that it plays the same on every front end.
    long frames = -1;
    /// Where the last frame of a limited run is saved as PNG ("" for nowhere).
    std::string screenshot;
    /// Called each turn right before the input dispatches, so an automatic player presses and
    /// drags through the same pointer events as a person (may be empty).
    std::function<void(Scene&, InterfaceInput&)> beforeFrame;
};

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;

    /// Opens what the front end needs (window, context, renderer); false with `error` set.
    virtual bool Open(std::string& error) = 0;
    /// A problem that does not stop the game (the font could not be read), or "".
    virtual const std::string& Warning() const = 0;
    /// Calls `turn` until it returns false. True when the run has ended on return; false when
    /// the turns go on after Run returns (a browser calls them per animation frame), in which
    /// case everything `turn` uses must be owned by it.
    virtual bool Run(std::function<bool()> turn) = 0;
    /// Queues the pointer events that arrived since the last call; false when the person asked
    /// to stop.
    virtual bool PollEvents(InterfaceInput& input) = 0;
    /// The drawable's size in pixels.
    virtual Vector2 DrawableSize() const = 0;
    /// The part of the drawable clear of notches and rounded corners, in its pixels from the
    /// bottom-left corner; empty: the whole drawable (where the device has none).
    virtual Rect SafeArea() const { return {}; }
    /// Drawable pixels per point (a CSS pixel in a browser, a window unit on the desktop), so
    /// that a finger's travel can be measured in physical size on every screen density.
    virtual float PixelRatio() const { return 1; }
    /// Real seconds since the previous call (the length of the coming frame).
    virtual float FrameTime() = 0;
    /// Where the player's progress is kept unless the command line names a folder.
    virtual std::filesystem::path DataDirectory() const = 0;
    /// Draws the scene; the scene's render step calls it.
    virtual void Draw(Scene& scene) = 0;
    /// Saves the last drawn frame as PNG; false with `error` set.
    virtual bool SaveScreenshot(const std::string& path, std::string& error) = 0;
    /// Shows the drawn frame and holds to the scene's target frame rate where nothing else does.
    virtual void Present(const Scene& scene) = 0;
    /// Mixes the sound of a frame that lasted `seconds` and hands it to the device (or keeps
    /// it); the turn calls it after each frame. Silent front ends ignore it.
    virtual void PlayAudio(AudioMixer& mixer, float seconds) {
        (void)mixer;
        (void)seconds;
    }
    /// False when nothing will hear the mix PlayAudio is given (a headless run that keeps no
    /// sound): the game then needs its sounds' lengths, not their samples.
    virtual bool HearsSound() const { return true; }
    /// One haptic pulse of `milliseconds` where the device has vibration; nothing elsewhere.
    virtual void Pulse(int milliseconds) { (void)milliseconds; }
    /// Offers `bytes` to the person as a file named `name` to keep (a browser's download); false
    /// where the front end makes no such offer, and the program writes the file itself.
    virtual bool OfferDownload(const std::string& name, std::string_view bytes) {
        (void)name;
        (void)bytes;
        return false;
    }
    /// The keys a replay's playback answers (' ' pauses, '.' steps a frame) typed since the last
    /// call, in order; "" where there is no keyboard.
    virtual std::string TakeKeys() { return {}; }
    /// Closes what Open opened (also done by the destructor).
    virtual void Close() = 0;
};

}  // namespace sizeway
