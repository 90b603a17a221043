#include "game/gameplay/DrawLine.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/ui/UiRaycaster.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/toolkit/Pool.h"

namespace {

constexpr float kEpsilon = 0.00001f;
constexpr float kErrorLineWidth = 0.24f;
constexpr float kDimmedAlpha = 0.1f;
constexpr int kPressVibrationMs = 20;
constexpr int kWallVibrationMs = 50;
constexpr float kDrawSfxVolume = 0.8f;
// Loudness per unit of pointer speed (world units per second), and how fast it may change.
constexpr float kVolumePerSpeed = 0.03f;
constexpr float kVolumeChangePerSecond = 5.0f;

// The component on the collider's object, else on the nearest ancestor (a body collider may
// sit on a child of the walker).
template <class T>
T* OwnerOf(hw::Collider2D* collider) {
    if (collider == nullptr) return nullptr;
    if (T* t = collider->gameObject().GetComponent<T>()) return t;
    return collider->gameObject().GetComponentInParent<T>();
}

void Vibrate(int ms) {
    if (SoundManager* sm = SoundManager::instance()) sm->Vibrate(ms);
}

Level* CurrentLevel() {
    PlayContext* gp = PlayContext::current();
    return gp != nullptr ? gp->level() : nullptr;
}

}  // namespace

// ---- pointer -----------------------------------------------------------------------------------

bool PointerSource::OverUI() const {
    const hw::Engine* engine = hw::Engine::CurrentOrNull();
    return engine != nullptr && hw::IsPointerOverUI(*engine, ScreenPosition());
}

bool EnginePointer::Pressed() const {
    return hw::Input::GetMouseButtonDown(0);
}
bool EnginePointer::Held() const {
    return hw::Input::GetMouseButton(0);
}
hw::Vec2 EnginePointer::ScreenPosition() const {
    hw::Vec3 p = hw::Input::mousePosition();
    return {p.x, p.y};
}
EnginePointer& EnginePointer::Get() {
    static EnginePointer instance;
    return instance;
}

const char* StrokeOutcomeName(StrokeOutcome outcome) {
    switch (outcome) {
        case StrokeOutcome::started:
            return "started";
        case StrokeOutcome::accepted:
            return "accepted";
        case StrokeOutcome::overUI:
            return "over ui";
        case StrokeOutcome::noCrowd:
            return "no crowd";
        case StrokeOutcome::noFreeStation:
            return "no free station";
        case StrokeOutcome::wall:
            return "wall";
        case StrokeOutcome::noHouse:
            return "no house";
        case StrokeOutcome::wrongColour:
            return "wrong colour";
    }
    return "unknown";
}

bool DrawLine::PointerWorld(const PointerSource& src, hw::Vec2& out) {
    hw::Camera* cam = hw::Camera::main();
    if (cam == nullptr) {
        HW_WARN_ONCE("DrawLine: no main camera, the pointer is ignored");
        return false;
    }
    hw::Vec2 s = src.ScreenPosition();
    hw::Vec3 w = cam->ScreenToWorldPoint({s.x, s.y, 0});
    out = {w.x, w.y};
    return true;
}

// ---- lifecycle ---------------------------------------------------------------------------------

void DrawLine::Start() {
    if (hw::LineRenderer* e = errorLine.Get()) {
        e->SetWidth(kErrorLineWidth);
        e->SetPositionCount(2);
    }
    ShowErrorLine(false);
}

void DrawLine::RemapReferences(const hw::ReferenceRemap& remap) {
    for (auto& h : paths) h = remap.Map(h);
    for (auto& h : linePool) h = remap.Map(h);
    currentDrawPath = remap.Map(currentDrawPath);
    startStation = remap.Map(startStation);
    targetStation = remap.Map(targetStation);
}

void DrawLine::LateUpdate() {
    const PointerSource& src = pointer != nullptr ? *pointer : EnginePointer::Get();
    if (!drawing) {
        if (src.Pressed()) {
            if (src.OverUI()) {
                Report(StrokeOutcome::overUI);
                return;  // the UI owns this press; not even the loudness moves
            }
            StartStroke(src);
        }
    } else {
        StepStroke(src);
    }
    StepVolume(engine().clock().deltaTime());
}

// ---- the stroke --------------------------------------------------------------------------------

void DrawLine::StartStroke(const PointerSource& src) {
    if (!PointerWorld(src, mousePos)) return;
    oldMousePos = mousePos;
    const GameData& data = PlayContext::CurrentData();
    Walker* walker =
        OwnerOf<Walker>(hw::Physics2D::OverlapCircle(mousePos, detectStationRadius, data.walkerLM));
    // The body covers only the lower half of the figure; a press elsewhere on it finds the
    // walker by its touch target. Bodies are asked first, so a press that found a walker by its
    // body still finds the same one.
    if (walker == nullptr)
        walker = OwnerOf<Walker>(
            hw::Physics2D::OverlapCircle(mousePos, detectStationRadius, kWalkerTouchMask));
    if (walker == nullptr) {
        Report(StrokeOutcome::noCrowd);
        return;
    }
    Level* level = CurrentLevel();
    // The touched walker's colour decides, not the crowd it happens to stand in.
    StartStation* station = level != nullptr ? level->GetStartStation(walker->color()) : nullptr;
    if (station == nullptr) {
        Report(StrokeOutcome::noFreeStation);
        return;
    }
    LinePath* line = GetLinePath();
    if (line == nullptr) return;

    startStation = station->handle();
    drawing = true;
    // A stroke that ended against a wall left hitWall set; cleared here so a wall met on the
    // new stroke's first frame still shows the error line and buzzes.
    hitWall = false;
    pos = followPos = mousePos;
    drawPoints.clear();
    drawPoints.push_back({mousePos, 0});
    currentDrawPath = line->handle();
    line->SetStartStation(*station);
    Vibrate(kPressVibrationMs);
    changeCGsAlpha(kDimmedAlpha);
    Report(StrokeOutcome::started);
}

void DrawLine::StepStroke(const PointerSource& src) {
    const GameData& data = PlayContext::CurrentData();
    const float dt = engine().clock().deltaTime();
    PointerWorld(src, mousePos);  // without a camera the pointer stays where it was
    dir = mousePos - followPos;

    hw::RaycastHit2D hit = hw::Physics2D::Raycast(followPos, dir, dir.Length(), data.platformLM);
    if (hit) {
        pos = hit.point;
        if (hw::LineRenderer* e = errorLine.Get()) {
            e->SetPosition(0, {hit.point, 0});
            e->SetPosition(1, {mousePos, 0});
        }
        if (!hitWall) {
            // Once per contact, not once per frame spent against the wall.
            hitWall = true;
            ShowErrorLine(true);
            Vibrate(kWallVibrationMs);
            drawVolume = 0;
        }
    } else {
        hitWall = false;
        ShowErrorLine(false);
        hw::AudioSource* sound = drawSound.Get();
        if (sound == nullptr) {
            // Sound effects off gives no source; try again next frame.
            if (SoundManager* sm = SoundManager::instance()) {
                if (hw::AudioSource* s = sm->PlaySfx(data.draw, 0, kDrawSfxVolume, false)) {
                    s->SetLoop(true);
                    drawSound = s->handle();
                }
            }
        } else if (sound->isPlaying() && dt > 0) {
            // A paused clock (dt 0) has no speed; keep the last target instead of dividing by 0.
            drawVolume = hw::Vec2::Distance(mousePos, oldMousePos) / dt * kVolumePerSpeed;
        }
        oldMousePos = mousePos;
        pos = mousePos;
    }

    // The chain advances in steps of exactly minDist towards `pos` and never past a wall
    // contact; what is left over, shorter than a step, waits for the next frame.
    // A spacing of (almost) nothing would never get the chain to the pointer: no points then.
    hw::Vec2 rest = pos - followPos;
    if (minDist <= kEpsilon) {
        HW_WARN_ONCE("DrawLine: minDist {} is too small, no points are laid", minDist);
    } else if (rest.Length() >= minDist) {
        hw::Vec2 u = rest.Length() <= kEpsilon ? hw::Vec2{} : rest.Normalized();
        while ((pos - followPos).Length() >= minDist) {
            followPos += u * minDist;
            drawPoints.push_back({followPos, 0});
        }
        onPointsLaid.Invoke();
    }

    LinePath* line = currentDrawPath.Get();
    if (line != nullptr) line->SetPositions(drawPoints, {mousePos, 0});

    if (!src.Held()) FinishStroke();
}

void DrawLine::FinishStroke() {
    const GameData& data = PlayContext::CurrentData();
    LinePath* line = currentDrawPath.Get();
    StartStation* station = startStation.Get();
    if (line != nullptr) line->DrawEnd();
    TargetStation* house = OwnerOf<TargetStation>(
        hw::Physics2D::OverlapCircle(mousePos, detectStationRadius, data.homeLM));
    targetStation = house != nullptr ? house->handle() : hw::Handle<TargetStation>{};

    StrokeOutcome outcome = StrokeOutcome::accepted;
    if (hitWall)
        outcome = StrokeOutcome::wall;
    else if (house == nullptr)
        outcome = StrokeOutcome::noHouse;
    else if (station == nullptr || house->color() != station->color())
        outcome = StrokeOutcome::wrongColour;
    // A stroke lying wholly within reach of its crowd and of its house would be trimmed to no
    // way at all, and its crowd would walk to wherever an empty line points: refused before it
    // is handed to anyone, as a release that found no house to lead to.
    else if (line != nullptr && line->PointsAfterTrimming() < 2)
        outcome = StrokeOutcome::noHouse;

    // A level torn down under a held stroke leaves no station to hand the line to; that
    // counts as a house of another colour above.
    if (outcome == StrokeOutcome::accepted && line != nullptr) {
        line->targetStation = house->handle();
        paths.push_back(line->handle());
        station->SetPath(*line);
        if (Level* level = CurrentLevel()) level->CloseHint(station->color());
        onLineAccepted.Invoke();
    } else if (line != nullptr) {
        line->gameObject().SetActive(false);  // back to the pool
    }

    if (hw::AudioSource* sound = drawSound.Get()) sound->Stop();
    drawSound = {};
    drawing = false;
    currentDrawPath = {};
    ShowErrorLine(false);
    changeCGsAlpha(1);
    Report(outcome);
}

// Volume follows the pointer's speed, at most kVolumeChangePerSecond per second, so a wall
// contact fades the sound out instead of cutting it.
void DrawLine::StepVolume(float dt) {
    hw::AudioSource* sound = drawSound.Get();
    if (sound == nullptr || !sound->isPlaying()) return;
    float maxStep = dt * kVolumeChangePerSecond;
    float delta = drawVolume - currentDrawVolume;
    if (std::fabs(delta) <= maxStep)
        currentDrawVolume = drawVolume;
    else
        currentDrawVolume += delta > 0 ? maxStep : -maxStep;
    sound->SetVolume(currentDrawVolume);
}

void DrawLine::ShowErrorLine(bool on) {
    if (hw::LineRenderer* e = errorLine.Get()) e->SetEnabled(on);
}

void DrawLine::Report(StrokeOutcome outcome) const {
    if (onStroke) onStroke(outcome);
}

// ---- lines -------------------------------------------------------------------------------------

LinePath* DrawLine::GetLinePath() {
    const size_t pooled = linePool.size();
    const LinePath* tmpl = linePrefab.Get();
    LinePath* line = ReuseOrCopy(linePool, tmpl, *this,
                                 [](const LinePath& l) { return !l.gameObject().activeSelf(); });
    if (line == nullptr && tmpl == nullptr)
        spdlog::error("DrawLine '{}': no line template (linePrefab)", gameObject().name());
    if (linePool.size() > pooled) {
        // A new line: its walk's end reaches whoever listens to the drawing.
        line->onWalkEnded.Add([self = handle()] {
            if (DrawLine* d = self.Get()) d->onWalkEnded.Invoke();
        });
    }
    return line;
}

void DrawLine::Clear() {
    for (const auto& h : paths) {
        if (LinePath* l = h.Get()) {
            l->Stop();
            l->gameObject().SetActive(false);
        }
    }
    paths.clear();
}

void DrawLine::StopPaths() {
    for (const auto& h : paths)
        if (LinePath* l = h.Get()) l->Stop();
}

bool DrawLine::AllPathsFinished() const {
    for (const auto& h : paths)
        if (const LinePath* l = h.Get(); l != nullptr && l->transporting) return false;
    return true;
}

bool DrawLine::CheckEarlyLose() const {
    for (const auto& h : paths) {
        const LinePath* l = h.Get();
        if (l == nullptr || l->transporting) continue;
        const TargetStation* t = l->targetStation.Get();
        if (t == nullptr || t->arrivedwalkerCount >= t->walkerRequire) continue;
        // A house that another line is still walking to is not short yet: two crowds may
        // share one house, and the first to finish must not lose a level the second completes.
        const bool awaited = std::any_of(paths.begin(), paths.end(), [t](const auto& o) {
            const LinePath* other = o.Get();
            return other != nullptr && other->transporting && other->targetStation.Get() == t;
        });
        if (!awaited) return true;
    }
    return false;
}

void DrawLine::changeCGsAlpha(float alpha) {
    for (const auto& h : gamePlayCGs)
        if (hw::CanvasGroup* cg = h.Get()) cg->alpha = alpha;
}
