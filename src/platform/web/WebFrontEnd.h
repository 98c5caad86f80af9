#pragma once

// The browser front end (emscripten): a WebGL2 context on the page's canvas, drawn by the same
// GlRenderer as the desktop. The canvas fills the page and its drawable has the screen's device
// pixels (CSS size × devicePixelRatio), read again when the window is resized (a rotation is
// one), so resizing and rotation keep the game laid out without a layout query every turn. Touches
// become pointer events (each finger the smallest free id from 0, as on the desktop; the first
// finger down owns the drag), and so does the mouse's left button; the page's own scrolling,
// zooming, selection and long-press menu are refused.
//
// The browser calls the turn once per animation frame. While the page is hidden no turn runs,
// and the clock restarts when it shows again, so the race stands still: time does not jump.
// A lost WebGL context is waited out; once the browser restores it, the renderer is built
// again and the game, which lives outside GL, goes on where it was.
//
// The data directory is kept in IndexedDB (IDBFS at kDataDirectory). It is read before the game
// starts (PrepareStorage) and written back after every change that completes a file (a save
// or preferences write renames its temporary file, a replay's race is appended and the file
// closed) and when the page is hidden. A browser that
// refuses storage (private mode) gets one console line and the game plays on in memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/FrontEnd.h"
#include "platform/sdl/PointerMapping.h"
#include "platform/web/WebAudio.h"

namespace sizeway {

class GlRenderer;

class WebFrontEnd : public FrontEnd {
  public:
    /// Where the data directory is mounted.
    static constexpr const char* kDataDirectory = "/data";
    /// Where the font is embedded in the page's file system.
    static constexpr const char* kFont = "/fonts/DejaVuSans.ttf";

    /// Mounts the data directory and reads it from IndexedDB, then calls `start` as soon as the
    /// read is over (never inside this call: the read is asynchronous). Calls `start` also when
    /// storage is refused.
    static void PrepareStorage(std::function<void()> start);

    WebFrontEnd();
    ~WebFrontEnd() override;
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    /// Creates the WebGL2 context and the renderer and listens to the page; false with `error`
    /// set when WebGL2 or a shader is not available.
    bool Open(std::string& error) override;
    const std::string& Warning() const override { return warning_; }
    /// Has the browser call `turn` once per animation frame until it returns false; returns
    /// false at once (the turns go on after it returns).
    bool Run(std::function<bool()> turn) override;
    /// Queues the touches and mouse presses that arrived; always true (a page is not closed
    /// from inside).
    bool PollEvents(InterfaceInput& input) override;
    Vector2 DrawableSize() const override { return pointers_.DrawableSize(); }
    /// The page's safe-area insets (CSS env()), read with the size after each resize.
    Rect SafeArea() const override { return safeArea_; }
    float PixelRatio() const override { return pointers_.PixelRatio(); }
    float FrameTime() override;
    /// kDataDirectory.
    std::filesystem::path DataDirectory() const override { return kDataDirectory; }
    /// Draws unless the context is lost.
    void Draw(Scene& scene) override;
    bool SaveScreenshot(const std::string& path, std::string& error) override;
    /// The browser shows the frame when the callback returns; writes the data directory back
    /// when a file was completed during the turn.
    void Present(const Scene& scene) override;
    /// navigator.vibrate where the browser has it and lets the page use it (WebVibration).
    void Pulse(int milliseconds) override;
    /// The browser's download of the bytes (WebDownload); always true.
    bool OfferDownload(const std::string& name, std::string_view bytes) override;
    void Close() override;
    /// Schedules the frame's sound once the first touch has let the page play sound.
    void PlayAudio(AudioMixer& mixer, float seconds) override;

    // Page event entry points (called by the emscripten callbacks in the source file).
    enum class Touch { Down, Move, Up };
    void OnTouch(Touch kind, int64_t finger, float cssX, float cssY);
    void OnMouse(Touch kind, float cssX, float cssY);
    void OnHidden(bool hidden);
    void OnResized() { sizesStale_ = true; }
    void OnContextLost();
    void OnContextRestored();
    void OnAnimationFrame();

  private:
    struct Pending {
        Touch kind;
        int pointerId;
        Vector2 position;
    };

    void UpdateSizes();
    bool BuildRenderer(std::string& error);
    void OpenAudio();

    intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<GlRenderer> renderer_;
    PointerMapping pointers_;
    WebAudio audio_;
    std::vector<Pending> pending_;
    std::function<bool()> turn_;
    std::string warning_;
    bool mouseDown_ = false;
    bool hidden_ = false;
    bool contextLost_ = false;
    bool presented_ = false;
    bool audioOpened_ = false;
    bool sizesStale_ = true;
    Rect safeArea_;
    double lastMs_ = -1;
};

}  // namespace sizeway
