#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "gv/Geometry.h"
#include "gv/Layer.h"
#include "gv/Touch.h"

#include "gv/FocusInput.h"
#include "gv/InputBindings.h"
#include "gv/KeypadDispatcher.h"
#include "gv/TouchDispatcher.h"

namespace gv {

class Scheduler;
class ActionManager;
class TouchDispatcher;
class KeypadDispatcher;
class Renderer;
class BackdropWatch;

// The run's director (one in each EngineContext): owns the running scene, time and input
// dispatch. Frames are fixed steps of the animation interval (1/60 s); the host calls tick()
// once per frame (the window with real time and an accumulator, the headless runner on command).
class Director {
public:
    static Director& instance();

    // Design space: the window size the game sees. Exact fit: the whole frame shows the
    // whole design space, stretched if the aspect differs.
    void setFrameSize(Size pixels);      // the host surface size in pixels
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolution(Size design);  // resolution policy: exact fit
    Size getWinSize() const { return designSize_; }
    bool hasView() const { return hasView_; }
    void setHasView(bool v) { hasView_ = v; }
    // Window pixels (origin top-left, y down) to design points (origin bottom-left, y up).
    Vec2 convertToGL(Vec2 viewPixel) const;

    // The output's own pixels: what the host draws into (a window's drawable, a phone's
    // surface, a screenshot), in pixels. The game is drawn for them, letterboxed to the
    // design's shape; layout, positions, input and the dump stay in design points. The host
    // tells every change (a resized window, another screen); pictures and text follow at
    // their next draw.
    void setOutputSize(Size pixels);
    Size getOutputSize() const { return outputSize_; }
    // Pixels a design point on the output: the letterboxed game's width over the design
    // width (2 at 1600 x 960, 1.6 at 1280 x 768).
    float getOutputScale() const { return outputScale_; }
    // The scale of the art pictures are drawn from: the smallest the art is made at
    // (1 to kMaxArtScale) at or above the output scale.
    int getArtScale() const { return artScale_; }
    static constexpr int kMaxArtScale = 3;
    // Counts the changes of the art scale: a renderer that sees it move since its last frame
    // knows its uploads are of pictures that have moved on.
    std::uint64_t getArtScaleChanges() const { return artScaleChanges_; }

    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    void setDepthTest(bool on) { depthTest_ = on; }
    bool getDepthTest() const { return depthTest_; }

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next tick, never under the caller's feet. The old
    // scene gets onExit and cleanup and is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_; }
    Scene* getNextScene() const { return next_; }
    // Director pause: schedules and actions stop, input still flows.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // One frame: pending scene switch, frame hooks, schedules, actions, then the autorelease
    // pool drains. Does nothing while the animation is stopped (background).
    void tick();
    // Work of an object that is no node, run once a frame just before the schedules and under
    // their conditions: not while the animation is stopped or the director paused. Hooks run
    // in the order they were added; one added during the hooks' turn starts on the next frame.
    // The end of the run drops every hook, as it drops every schedule.
    using FrameHook = std::function<void()>;
    std::uint64_t addFrameHook(FrameHook hook);  // the hook's key, never 0 and never again in the process
    void removeFrameHook(std::uint64_t key);
    bool hasFrameHook(std::uint64_t key) const;
    std::uint64_t getTotalFrames() const { return frames_; }
    double getSeconds() const { return static_cast<double>(frames_) / 60.0; }

    // Clears the target to black, draws the running scene (or both scenes of a running
    // transition), then the bands beside it where the target has them (Renderer::fillBands),
    // continuing the colours the scene's backdrop shows at the design box's edges
    // (BackdropWatch). The caller presents.
    void drawScene(Renderer& renderer);

    // Input from the host, design points. id identifies the finger. A touch that comes down
    // on no tap target but within the touch slop of exactly one target's box is taken to that
    // target's centre, and moves and ends as far from where it lands (TapTargets::forgivingTouch).
    // Returns where the game has the touch (so a recording replays it to the same place).
    Vec2 touch(TouchPhase phase, int id, Vec2 designPoint);
    void touchBegan(int id, Vec2 designPoint) { touch(TouchPhase::Began, id, designPoint); }
    void touchMoved(int id, Vec2 designPoint) { touch(TouchPhase::Moved, id, designPoint); }
    void touchEnded(int id, Vec2 designPoint) { touch(TouchPhase::Ended, id, designPoint); }
    void touchCancelled(int id, Vec2 designPoint) { touch(TouchPhase::Cancelled, id, designPoint); }
    void backKey();
    // A key by its name, a pad's button and its left stick: through the run's bindings onto
    // the focus (FocusInput). False when it did nothing.
    bool key(std::string_view name, bool shift, bool repeat = false) { return focus_->key(name, shift, repeat); }
    bool padButton(PadButton button) { return focus_->pad(button); }
    std::optional<PadButton> padStick(float x, float y) { return focus_->stick(x, y); }
    // False while no screen takes input (none yet, or a transition between two).
    bool takesInput() const { return !inputBlocked(); }

    // The touch slop, in millimetres at the device's size: the platform's guideline of about
    // 7 mm; 0 for none. The host tells the output's density, in pixels a millimetre (a 96 dpi
    // screen's until it does).
    static constexpr float kDefaultTouchSlopMm = 7;
    static constexpr float kMillimetresAnInch = 25.4f;  // for the hosts that know dots an inch
    static constexpr float kDefaultPixelsPerMm = 96 / kMillimetresAnInch;
    void setTouchSlop(float millimetres) { touchSlopMm_ = millimetres; }
    float getTouchSlop() const { return touchSlopMm_; }
    void setOutputDensity(float pixelsPerMm) { pixelsPerMm_ = pixelsPerMm > 0 ? pixelsPerMm : kDefaultPixelsPerMm; }
    float getOutputDensity() const { return pixelsPerMm_; }
    // The slop in design points on the output as it is now.
    float touchSlopPoints() const;

    Scheduler& scheduler() { return *scheduler_; }
    ActionManager& actionManager() { return *actions_; }
    TouchDispatcher& touchDispatcher() { return *touches_; }
    KeypadDispatcher& keypadDispatcher() { return *keypad_; }
    FocusInput& focusInput() { return *focus_; }
    const FocusInput& focusInput() const { return *focus_; }
    InputBindings& inputBindings() { return *bindings_; }

    ~Director();

private:
    friend class TransitionShrinkGrow;
    friend class EngineContext;
    Director();
    // The end of the run: the scenes torn down (onExit, cleanup, released), touches and
    // handlers let go, hooks, schedules and actions dropped, the pool drained.
    void endRun();
    void setNextScene();
    void transitionFinished(Scene* transition, Scene* incoming);
    void runFrameHooks();
    bool inputBlocked() const;
    // What a touch coming down there is moved by: to the centre of the one target it forgives
    // it to, else nothing.
    Vec2 forgivenShift(Vec2 designPoint) const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<KeypadDispatcher> keypad_;
    std::unique_ptr<InputBindings> bindings_;
    std::unique_ptr<FocusInput> focus_;
    std::unique_ptr<BackdropWatch> backdrop_;  // kept from frame to frame for its buffers
    float touchSlopMm_ = kDefaultTouchSlopMm;
    float pixelsPerMm_ = kDefaultPixelsPerMm;
    Scene* running_ = nullptr;  // retained
    Scene* next_ = nullptr;     // retained
    void updateOutputScale();

    Size frameSize_{800, 480};
    Size designSize_{800, 480};
    Size outputSize_{800, 480};
    float outputScale_ = 1;
    int artScale_ = 1;
    std::uint64_t artScaleChanges_ = 0;
    double interval_ = 1.0 / 60.0;
    std::uint64_t frames_ = 0;
    bool hasView_ = false;
    bool animating_ = true;
    bool paused_ = false;
    bool depthTest_ = false;
    // Touches down, by finger id. A touch belongs to the scene it began in: once another
    // scene runs, its later phases reach nobody.
    struct Finger {
        int id;
        Touch* touch;  // retained
        std::uint64_t scene;
        Vec2 shift;  // from where the host says the finger is to where the touch forgave it to
    };
    std::vector<Finger> fingers_;
    std::uint64_t sceneSerial_ = 0;  // counts changes of the running scene
    bool runningTransition_ = false;  // the running scene is a transition (asked at every touch)
    struct Hook {
        std::uint64_t key;
        FrameHook run;  // empty once removed during the hooks' turn
    };
    std::vector<Hook> frameHooks_;
    bool runningHooks_ = false;
    bool hooksRemoved_ = false;  // during the hooks' turn
};

}  // namespace gv
