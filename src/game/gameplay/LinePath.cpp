/*
 * Holds a drawn line and walks a queue of walkers along it to a house. SetPositions replaces the
 * points while drawing, DrawEnd measures them, CutUnnecessaryPart trims both ends against the
 * colliders and PlusPosition adds the house's position; trimming relies on the distances DrawEnd
 * made. Transport then starts a sequence that moves one number, headDist, each frame and places
 * each walker at its own offset behind it. Arrivals, deaths and bridges take walkers out of the
 * shared queue, and the walk ends when it is empty.
 */
#include "game/gameplay/LinePath.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"

namespace {

constexpr float kEpsilon = 0.00001f;

hw::Vec2 Flat(hw::Vec3 v) {
    return {v.x, v.y};
}
float Dist2D(hw::Vec3 a, hw::Vec3 b) {
    return hw::Vec2::Distance(Flat(a), Flat(b));
}

}  // namespace

// Looks the component up on first use and again whenever the handle has gone empty. The result can
// still be null, so callers test it.
hw::LineRenderer* LinePath::Renderer() {
    if (renderer.Get() == nullptr)
        renderer = hw::Handle<hw::LineRenderer>(GetComponent<hw::LineRenderer>());
    return renderer.Get();
}

void LinePath::Awake() {
    Renderer();
}

void LinePath::Start() {
    // The drawn width is the diameter of the circle that trimming tests with, so what is seen
    // matches what is tested.
    if (hw::LineRenderer* r = Renderer()) r->SetWidth(_radius * 2);
}

void LinePath::RemapReferences(const hw::ReferenceRemap& remap) {
    startStation = remap.Map(startStation);
    targetStation = remap.Map(targetStation);
}

void LinePath::SetStartStation(StartStation& station) {
    startStation = station.handle();
    PlayContext* gp = PlayContext::current();
    hw::Color c = PlayContext::Data(gp).GetColor(station.color());
    if (hw::LineRenderer* r = Renderer()) {
        r->startColor = r->endColor = c;
        r->SetEnabled(false);
    }
    gameObject().SetActive(true);
    Level* level = station.level.Get();
    walkerOffset = (level != nullptr ? level->scale : 1.0f) * 1.5f;
}

// Replaces the whole line each time, with the pointer as its last point. Distances and length are
// stale from here until DrawEnd.
void LinePath::SetPositions(const std::vector<hw::Vec3>& p, hw::Vec3 mousePos) {
    positions.assign(p.begin(), p.end());
    positions.push_back(mousePos);
    ShowPositions();
}

void LinePath::ShowPositions() {
    if (hw::LineRenderer* r = Renderer()) {
        r->SetPositions(positions);
        if (!r->enabled()) r->SetEnabled(true);
    }
}

// Measures the stroke: the points (0,0), (3,0), (3,4) give segments 3 and 4, a length of 7 and
// segment ends 3 and 7.
void LinePath::DrawEnd() {
    segmentDists.clear();
    length = 0;
    for (size_t i = 1; i < positions.size(); ++i) {
        float d = (positions[i] - positions[i - 1]).Length();
        segmentDists.push_back(d);
        length += d;
    }
    RebuildArcTable();
    ShowPositions();
}

// Keeps the running sums that GetPostion searches. Call it after every change to segmentDists,
// because GetPostion recognises an outdated table only by its size.
void LinePath::RebuildArcTable() {
    segmentEnds_.resize(segmentDists.size());
    float sum = 0;
    for (size_t i = 0; i < segmentDists.size(); ++i) segmentEnds_[i] = sum += segmentDists[i];
}

void LinePath::CutUnnecessaryPart() {
    TrimStart(positions, segmentDists, length);
    TrimEnd(positions, segmentDists, length);
    RebuildArcTable();
    if (hw::LineRenderer* r = Renderer()) r->SetPositions(positions);
}

// Trims copies, so the line itself stays as drawn; 0 means that nothing of it would be left.
size_t LinePath::PointsAfterTrimming() const {
    std::vector<hw::Vec3> points = positions;
    std::vector<float> dists = segmentDists;
    float len = length;
    TrimStart(points, dists, len);
    TrimEnd(points, dists, len);
    return points.size();
}

// Drops the points that lie in the crowd, then puts the first point back on the crowd's edge,
// where a cast from the first outside point towards the last dropped one meets a walker.
void LinePath::TrimStart(std::vector<hw::Vec3>& points, std::vector<float>& dists,
                         float& len) const {
    if (points.empty()) return;
    const uint32_t mask = PlayContext::CurrentData().walkerLM;
    // Starting at the first point makes the distance below zero when nothing is dropped, and then
    // no cast is made.
    hw::Vec3 prev = points.front();
    while (!points.empty()) {
        hw::Vec3 first = points.front();
        if (hw::Physics2D::OverlapCircle(Flat(first), _radius, mask) != nullptr) {
            prev = first;
            points.erase(points.begin());
            // A dropped point takes the segment after it along. The last point left has no
            // segment, hence the test.
            if (!dists.empty()) {
                len -= dists.front();
                dists.erase(dists.begin());
            }
            continue;
        }
        // With points at x = 0, 1 and 2 and a crowd covering the first two, both go and the cast
        // runs from 2 back to 1 at most. A hit at 1.4 becomes the new first point, with a segment
        // of 0.6.
        float d = Dist2D(first, prev);
        if (d > 0) {
            if (hw::RaycastHit2D hit = hw::Physics2D::CircleCast(
                    Flat(first), _radius, Flat(prev) - Flat(first), d, mask)) {
                hw::Vec3 contact{hit.point, 0};
                float back = Dist2D(contact, first);
                points.insert(points.begin(), contact);
                dists.insert(dists.begin(), back);
                len += back;
            }
        }
        break;
    }
}

// The same from the end, against the houses.
void LinePath::TrimEnd(std::vector<hw::Vec3>& points, std::vector<float>& dists, float& len) const {
    if (points.empty()) return;
    const uint32_t mask = PlayContext::CurrentData().homeLM;
    hw::Vec3 prev = points.back();
    while (!points.empty()) {
        hw::Vec3 last = points.back();
        // A contact point that TrimStart put in is an ordinary point here and can be dropped as
        // well, so the line may end up empty.
        if (hw::Physics2D::OverlapCircle(Flat(last), _radius, mask) != nullptr) {
            prev = last;
            points.pop_back();
            if (!dists.empty()) {
                len -= dists.back();
                dists.pop_back();
            }
            continue;
        }
        float d = Dist2D(last, prev);
        if (d > 0) {
            if (hw::RaycastHit2D hit = hw::Physics2D::CircleCast(
                    Flat(last), _radius, Flat(prev) - Flat(last), d, mask)) {
                hw::Vec3 contact{hit.point, 0};
                float ahead = Dist2D(contact, last);
                points.push_back(contact);
                dists.push_back(ahead);
                len += ahead;
            }
        }
        break;
    }
}

// Extends the line to the house's own position, so that walkers go on past the trimmed end. On an
// empty line the house becomes the only point, without a segment.
void LinePath::PlusPosition() {
    TargetStation* house = targetStation.Get();
    if (house == nullptr) return;
    hw::Vec3 p = house->transform().position();
    p.z = 0;
    if (!positions.empty()) {
        float d = Dist2D(positions.back(), p);
        segmentDists.push_back(d);
        length += d;
    }
    positions.push_back(p);
    RebuildArcTable();
    if (hw::LineRenderer* r = Renderer()) r->SetPositions(positions);
}

// Finds the flat point `distance` along the line. With segments 3 and 4, a distance of 5 falls in
// the second with 2 left over, 3 stays at the end of the first, and 9 is cut to 7. An empty line
// gives the zero vector, a single point gives itself.
hw::Vec2 LinePath::GetPostion(float distance) const {
    if (positions.empty()) return {};
    size_t n = std::min(segmentDists.size(), positions.size() - 1);
    if (n == 0) return Flat(positions.front());
    size_t i = 0;
    if (segmentEnds_.size() == segmentDists.size()) {
        // `length` drifts from the table's sum as trimming subtracts and adds segments, so the
        // end of the line is the table's last entry: nothing beyond it may wrap back to the
        // start of the last segment.
        distance = std::min(distance, segmentEnds_[n - 1]);
        // The first segment whose end is not before `distance` (a boundary stays in the
        // earlier segment), and what is left of the distance inside it.
        i = static_cast<size_t>(
            std::lower_bound(segmentEnds_.begin(), segmentEnds_.begin() + long(n), distance) -
            segmentEnds_.begin());
        distance -= i > 0 ? segmentEnds_[i - 1] : 0.0f;
    } else {
        while (i < n && distance > segmentDists[i]) {  // lists edited from outside
            distance -= segmentDists[i];
            ++i;
        }
    }
    i = std::min(i, n - 1);
    hw::Vec2 a = Flat(positions[i]), b = Flat(positions[i + 1]);
    float d = hw::Vec2::Distance(a, b);
    // Points that nearly coincide have no usable direction; the zero vector avoids the division
    // and yields the segment's start.
    hw::Vec2 u = d <= kEpsilon ? hw::Vec2{} : (b - a) / d;
    return a + u * distance;
}

// Also sets headDist, to minus the head's gap to the line's start, so it must run before the
// walk's first step. A gap of 2, a length of 8 and a duration of 5 give a speed of 2, which brings
// the head to the end after 5 seconds. The duration must not be zero.
float LinePath::GetVel(float duration) {
    float d = 0;
    if (Walker* head = GetHeadWalker()) d = hw::Vec2::Distance(head->oldPos, Flat(startPos()));
    headDist = -d;
    return (d + length) / duration;
}

void LinePath::Transport(float duration) {
    walkSequence = StartSequence(transport(duration));
}

hw::Sequence LinePath::transport(float duration) {
    if (walkers == nullptr) walkers = std::make_shared<WalkerList>();
    transporting = true;
    PlayContext* gp = PlayContext::current();
    rotate_ = gp != nullptr && gp->mode() == EMod::pet_mod;
    velocity_ = GetVel(duration);
    // The offsets are multiples of the spacing, 0, 1.2, 2.4 for 1.2; an empty handle still takes
    // up its place.
    for (size_t k = 0; k < walkers->size(); ++k)
        if (Walker* w = (*walkers)[k].Get()) w->SetOffset2Head(walkerOffset * float(k));

    // The list is the station's; hold it so a torn-down station cannot free it mid-walk.
    std::shared_ptr<WalkerList> queue = walkers;
    while (!queue->empty()) {
        headDist += velocity_ * hw::Time().deltaTime();
        Walker* head = (*queue)[0].Get();
        if (head == nullptr) {
            queue->erase(queue->begin());  // destroyed with its scene: nothing left to move
            co_await hw::NextFrame{};
            continue;
        }
        // A negative headDist is the distance still missing to the line's start, so the head heads
        // for the line first.
        if (headDist < 0) {
            head->Move2Path(-headDist);
            if (rotate_) head->Rotate(velocity_);
        } else {
            // Stopping at exactly `length` makes the arrival test below come out as zero.
            headDist = std::min(headDist, length);
            if (rotate_) head->Rotate(velocity_);
            head->SetPos(GetPostion(headDist));
            head->Run();
            // Walkers may die during SetPos, so the size is read anew on every round.
            for (tmp_i = 1; tmp_i < static_cast<int>(queue->size()); ++tmp_i) {
                Walker* w = (*queue)[static_cast<size_t>(tmp_i)].Get();
                if (w == nullptr) continue;
                // A headDist of 2 and an offset of 3 give -1: this walker is still 1 unit short of
                // the line.
                float distance = headDist - w->offset2Head;
                if (rotate_) w->Rotate(velocity_);
                if (distance >= 0) {
                    w->SetPos(GetPostion(distance));
                    // If SetPos removed this walker, the slot now holds the one behind it, or
                    // nothing, so the queue is read again instead of using `w`.
                    if (tmp_i < static_cast<int>(queue->size()))
                        if (Walker* now = (*queue)[static_cast<size_t>(tmp_i)].Get()) now->Run();
                } else {
                    w->Move2Path(-distance);
                }
            }
            // The head may have died this frame; only a walker still queued can arrive.
            if (!queue->empty() && length - headDist <= 0) Arrive(rotate_);
        }
        co_await hw::NextFrame{};
    }
}

// Passes the head's role to the second walker without moving anyone. With headDist 5 and offsets
// 0, 1.2, 2.4, headDist becomes 3.8 and the offsets behind the head 0 and 1.2, so the places stay
// 3.8 and 2.6. Call it while the old head is still in slot 0.
void LinePath::ShiftHead() {
    if (walkers == nullptr || walkers->size() < 2) return;
    Walker* second = (*walkers)[1].Get();
    float b = second != nullptr ? second->offset2Head : 0.0f;
    headDist -= b;
    for (size_t j = 1; j < walkers->size(); ++j)
        if (Walker* w = (*walkers)[j].Get()) w->offset2Head -= b;
}

void LinePath::Arrive(bool petMode) {
    Walker* head = (*walkers)[0].Get();
    if (head == nullptr) {  // destroyed with its scene
        walkers->erase(walkers->begin());
        if (walkers->empty()) transportDone();
        return;
    }
    TargetStation* house = targetStation.Get();
    if (house != nullptr && house->locked()) {
        head->Ded(head->oldPos, 1);  // leaves the queue through AWalkerDed
        head->refusedByLockedHouse = true;
        return;
    }
    // Only for a head that gets in; a refused one has its shift done in AWalkerDed, and a second
    // shift would set the queue back twice.
    ShiftHead();
    if (house != nullptr) house->WalkerHome();
    if (!petMode) {
        head->Disable();
    } else {
        if (!positions.empty()) head->SetPos(Flat(positions.back()));
        head->Heart();
    }
    // The pet's last step checks traps too; if it died there it has already left the queue.
    if (!walkers->empty() && (*walkers)[0].Get() == head) walkers->erase(walkers->begin());
    if (!walkers->empty()) {
        if (SoundManager* sm = SoundManager::instance())
            sm->PlayRndSfx(PlayContext::CurrentData().homeArrives);
    } else {
        transportDone();
    }
}

// Callers come here once the queue is empty. Without a station, or with its level no longer
// playing, nothing ends and no event is sent. `transporting` is cleared before the event, so
// listeners see a finished walk.
void LinePath::transportDone() {
    StartStation* station = startStation.Get();
    Level* level = station != nullptr ? station->level.Get() : nullptr;
    if (level == nullptr || !level->isPlaying) return;
    Stop();
    transporting = false;
    onWalkEnded.Invoke();
}

void LinePath::AWalkerBridge(Walker& walker) {
    (void)walker;  // the head lies down, whoever is named
    if (walkers == nullptr || walkers->empty()) return;
    ShiftHead();
    walkers->erase(walkers->begin());
    if (walkers->empty()) transportDone();
}

// Only the head's death shifts the queue. When a walker further back dies, the others keep their
// offsets and its gap stays open.
void LinePath::AWalkerDed(Walker& walker) {
    if (walkers == nullptr) return;
    auto it = std::find_if(walkers->begin(), walkers->end(),
                           [&](const hw::Handle<Walker>& h) { return h.Get() == &walker; });
    if (it == walkers->end()) return;  // already out of the queue: nothing to end twice
    if (it == walkers->begin()) ShiftHead();
    walkers->erase(it);
    if (walkers->empty()) transportDone();
}

Walker* LinePath::GetHeadWalker() const {
    if (walkers == nullptr || walkers->empty()) return nullptr;
    return (*walkers)[0].Get();
}

// Ends the sequence and idles the walkers still queued, except those with `pepsi` set. It leaves
// the queue and `transporting` alone and sends no event; transportDone does that part.
void LinePath::Stop() {
    walkSequence.Stop();
    if (walkers == nullptr) return;
    for (const auto& h : *walkers)
        if (Walker* w = h.Get(); w != nullptr && !w->pepsi) w->Idle();
}
