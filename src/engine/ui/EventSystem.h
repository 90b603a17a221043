#pragma once
// EventSystem: the Input-phase system that turns the pointer samples the app writes each frame
// into UI pointer events (register with engine.AddSystem(FramePhase::Input, &eventSystem)).
//
// The app writes input() before each Engine::Step: one Pointer per finger (or the mouse),
// position in screen pixels (origin top-left, y down), `held` while pressed. `down`/`up`
// may be set for the frame of the press/release; when they are not, they are derived from
// `held` changing. The edge flags are consumed by the dispatch. A pointer that is held and
// then no longer listed is released without a click.
//
// Per pointer: on press, the topmost UI hit is found (RaycastAll) and, from it up through
// its parents, the first receivers of pointer-down, click and drag. Moving farther than
// dragThresholdPx from the press point while held begins a drag (begin-drag, then a drag
// event each frame it moves); a drag by another receiver than the pressed one cancels the
// press and its click. On release: pointer-up to the pressed receiver, a click when the
// click receiver under the pointer is the one found at the press, end-drag when dragging.
// Receivers are held by handles: one destroyed in between simply gets nothing.

#include <map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiRaycaster.h"

namespace hw {

struct Pointer {
    int id = 0;
    Vec2 position;
    bool down = false;  ///< pressed this frame
    bool held = false;  ///< pressed now
    bool up = false;    ///< released this frame
};

struct InputState {
    std::vector<Pointer> pointers;
    /// The pointer with this id, added (not held) when missing.
    Pointer& Get(int id = 0);
};

class EventSystem : public System {
  public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The most recently created event system (nullptr when none).
    static EventSystem* current() { return current_; }

    float dragThresholdPx = 10;

    InputState& input() { return input_; }
    void Run(Engine& engine) override;

    /// Whether UI lies under the position of the pointer (the first listed one when
    /// `pointerId` is negative), on the current engine.
    bool IsPointerOverUI(int pointerId = -1) const;
    /// The event data of a pointer that is held, or nullptr.
    const PointerEventData* pressed(int pointerId) const;

  private:
    struct Track {
        PointerEventData data;
        Handle<GameObject> click;  // click receiver found at the press
        Vec2 last;
        bool held = false;
        bool eligibleForClick = false;
        bool seen = false;
    };
    void Press(Engine& engine, Track& t, Vec2 pos);
    void Move(Track& t, Vec2 pos);
    void Release(Engine& engine, Track& t, Vec2 pos, bool allowClick);
    GameObject* TopHit(Engine& engine, Vec2 pos);

    static inline EventSystem* current_ = nullptr;
    InputState input_;
    std::map<int, Track> tracks_;
    std::vector<RaycastResult> hits_;
};

/// Whether UI lies under the current event system's first pointer (false without one): the
/// engine side of the game's "is the pointer over UI" check.
bool IsPointerOverUI();

}  // namespace hw
