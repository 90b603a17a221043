/*
 * Turns sampled pointer states into press, drag, release and click calls on UI objects. Each
 * pointer id has a track that remembers what the press found, and Run compares it with the new
 * sample to choose between Press, Move and Release. Receivers are looked up at the press and kept
 * as handles, so a drag goes on reaching its receiver after the pointer has left it. The event
 * data in the track is shared by all handlers of one gesture, so its fields are set before the
 * calls that read them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"

namespace hw {

namespace {

// The first object from `go` up through its parents with an active and enabled component
// implementing I.
template <class I>
GameObject* FindReceiver(GameObject* go) {
    for (Transform* t = go ? &go->transform() : nullptr; t != nullptr; t = t->parent()) {
        GameObject& o = t->gameObject();
        // An inactive object is skipped, not the end of the search: its parents may still be
        // active.
        if (!o.activeInHierarchy()) continue;
        for (const auto& c : o.components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr) return &o;
    }
    return nullptr;
}

// Calls `fn` on each active and enabled I of the object behind `h` (none when it is gone).
// Components are gathered first: a handler may add or destroy components of the object.
template <class I, class F>
void Send(const Handle<GameObject>& h, F&& fn) {
    GameObject* go = h.Get();
    if (go == nullptr || !go->activeInHierarchy()) return;
    std::vector<Handle<Component>> targets;
    for (const auto& c : go->components())
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()) != nullptr)
            targets.push_back(c->handle());
    for (const Handle<Component>& th : targets) {
        Component* c = th.Get();
        // Checked again because an earlier handler in this loop may have destroyed or disabled the
        // component.
        if (c != nullptr && c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
    }
}

Handle<GameObject> HandleOf(GameObject* go) {
    return go ? go->handle() : Handle<GameObject>();
}

}  // namespace

Pointer& InputState::Get(int id) {
    for (Pointer& p : pointers)
        if (p.id == id) return p;
    // Adding may move the vector's storage, so a reference from an earlier Get does not outlive
    // the adding of a new id.
    Pointer& p = pointers.emplace_back();
    p.id = id;
    return p;
}

EventSystem::EventSystem() {
    current_ = this;
}

EventSystem::~EventSystem() {
    // A newer system may have taken over as current, and it must stay so when this one goes.
    if (current_ == this) current_ = nullptr;
}

GameObject* EventSystem::TopHit(Engine& engine, Vec2 pos) {
    RaycastAll(engine, pos, hits_);
    return hits_.empty() ? nullptr : hits_.front().gameObject;
}

void EventSystem::Press(Engine& engine, Track& t, Vec2 pos) {
    GameObject* hit = TopHit(engine, pos);
    PointerEventData& e = t.data;
    e.position = pos;
    e.delta = {};
    e.pressPosition = pos;
    e.dragging = false;
    e.pointerCurrentRaycast = HandleOf(hit);
    GameObject* down = FindReceiver<IPointerDownHandler>(hit);
    GameObject* click = FindReceiver<IPointerClickHandler>(hit);
    // An object that only takes clicks still becomes the pressed one, so Move can tell whether the
    // drag receiver is a different object. The pointer-down call below then finds no handler on
    // it.
    e.pointerPress = HandleOf(down ? down : click);
    e.pointerDrag = HandleOf(FindReceiver<IDragHandler>(hit));
    t.click = HandleOf(click);
    t.eligibleForClick = true;
    t.held = true;
    t.last = pos;
    // Sent last, so a handler sees the complete event data and the track already counts as held.
    Send<IPointerDownHandler>(e.pointerPress, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(Track& t, Vec2 pos) {
    PointerEventData& e = t.data;
    // The step since the last handled position, updated even while no drag has begun, so the first
    // drag event carries only the latest step and not the whole way from the press.
    e.delta = pos - t.last;
    e.position = pos;
    t.last = pos;
    if (e.pointerDrag.IsUnset() || !e.pointerDrag) return;
    // Measured in a straight line from the press point, not as path length: with a threshold of
    // 10, an offset of (6, 8) is exactly 10 and begins the drag.
    if (!e.dragging && (pos - e.pressPosition).Length() >= dragThresholdPx) {
        e.dragging = true;
        Send<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something else than what was pressed ends the press: no click then.
        if (!(e.pointerPress == e.pointerDrag)) {
            // The pressed receiver gets its pointer-up here, before the handle is cleared; Release
            // then finds an empty handle and does not send a second one.
            Send<IPointerUpHandler>(e.pointerPress,
                                    [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.pointerPress = {};
            t.eligibleForClick = false;
        }
    }
    // Not an else branch: the move that begins a drag also sends its first drag event.
    if (e.dragging && (e.delta.x != 0 || e.delta.y != 0))
        Send<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Release(Engine& engine, Track& t, Vec2 pos, bool allowClick) {
    PointerEventData& e = t.data;
    // A release at a new position is handled as a move first, so the drag receives its final step,
    // and a fast flick can still begin a drag and cancel the click.
    if (pos.x != t.last.x || pos.y != t.last.y) Move(t, pos);
    e.delta = {};
    // Without a click to decide, no hit test is made and the current raycast is left empty.
    GameObject* hit = allowClick ? TopHit(engine, pos) : nullptr;
    e.pointerCurrentRaycast = HandleOf(hit);
    Send<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    GameObject* click = FindReceiver<IPointerClickHandler>(hit);
    // The click needs the same receiver at press and release, compared after the search through
    // the parents: pressing a button's label and releasing on its background still clicks when
    // both lead to the same button.
    if (allowClick && t.eligibleForClick && click != nullptr && !t.click.IsUnset() &&
        t.click.Get() == click)
        Send<IPointerClickHandler>(t.click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging)
        Send<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // Cleared only after all calls, since the handlers above read these fields and the end-drag
    // call depends on them.
    e.dragging = false;
    e.pointerPress = {};
    e.pointerDrag = {};
    t.click = {};
    t.held = false;
    t.eligibleForClick = false;
}

void EventSystem::Run(Engine& engine) {
    // Marks every track as missing; the ones still listed are marked seen below, and the last loop
    // releases the rest.
    for (auto& [id, t] : tracks_) t.seen = false;
    for (Pointer& p : input_.pointers) {
        Track& t = tracks_[p.id];
        t.seen = true;
        t.data.pointerId = p.id;
        // An edge is either flagged or derived from the held state differing from the track. Both
        // are computed before any dispatch changes the track.
        const bool down = p.down || (p.held && !t.held);
        const bool up = p.up || (!p.held && t.held);
        // A press and release within one frame (a quick tap) is both, in that order.
        if (down) {
            // A new press on a track that is still held means its release was never reported, so
            // the old gesture is closed without a click first.
            if (t.held) Release(engine, t, p.position, false);
            Press(engine, t, p.position);
        } else if (t.held && !up && (p.position.x != t.last.x || p.position.y != t.last.y)) {
            Move(t, p.position);
        }
        // Tests the track again because Press may just have set it: a tap with both flags set
        // presses above and releases here in the same pass.
        if (up && t.held) Release(engine, t, p.position, true);
        if (!t.held) t.last = p.position;
        // Cleared so that a sample left unchanged by the app does not press or release again next
        // frame.
        p.down = false;
        p.up = false;
    }
    // A vanished pointer has no new position, so it is released at its last one, without a click.
    for (auto& [id, t] : tracks_)
        if (!t.seen && t.held) Release(engine, t, t.last, false);
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    const Engine* engine = Engine::CurrentOrNull();
    if (engine == nullptr || input_.pointers.empty()) return false;
    const Pointer* p = &input_.pointers.front();
    // A given id must be listed, otherwise the answer is false; a negative id keeps the first
    // pointer chosen above.
    if (pointerId >= 0) {
        p = nullptr;
        for (const Pointer& q : input_.pointers)
            if (q.id == pointerId) p = &q;
        if (p == nullptr) return false;
    }
    return hw::IsPointerOverUI(*engine, p->position);
}

const PointerEventData* EventSystem::pressed(int pointerId) const {
    auto it = tracks_.find(pointerId);
    // Tracks stay in the map after release, so finding one is not enough: it must also be held.
    return it != tracks_.end() && it->second.held ? &it->second.data : nullptr;
}

bool IsPointerOverUI() {
    const EventSystem* es = EventSystem::current();
    return es != nullptr && es->IsPointerOverUI();
}

}  // namespace hw
