#pragma once
// DrawLine: the one input handler of play. It turns one pointer stroke into one LinePath from a
// crowd to the house of its colour: a press on a walker whose colour still has a station
// without a line starts a stroke; the pointer's track is resampled into points exactly
// `minDist` apart (the remainder carries over to the next frame); a wall between the chain's
// end and the pointer stops the chain at the contact and shows the error line from there to
// the pointer; on release the line is accepted when no wall is in the way and the pointer is
// within `detectStationRadius` of a house of the stroke's colour, else it is thrown back into
// the pool. It also keeps the accepted lines of the level and the pool of line objects.
//
// Runs in LateUpdate, so it sees every walker and house where this frame's updates left them.
// The pointer comes from a PointerSource: the engine's pointer by default, a scripted one in
// tests. Screen positions become world positions through the main camera.
//
// Authored: minDist, errorLine, linePrefab, gamePlayCGs, detectStationRadius.

#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "game/gameplay/ModelEvent.h"

class LinePath;
class StartStation;
class TargetStation;

/// The primary pointer as the drawing reads it, once per frame.
class PointerSource {
  public:
    virtual ~PointerSource() = default;
    /// Pressed in this frame.
    virtual bool Pressed() const = 0;
    /// Held now.
    virtual bool Held() const = 0;
    /// Screen pixels (origin top-left, y down).
    virtual hw::Vec2 ScreenPosition() const = 0;
    /// Whether UI that takes pointers lies under the pointer: the UI hit test at
    /// ScreenPosition on the current engine.
    virtual bool OverUI() const;
};

/// The engine's pointer (hw::Input, fed by the app or a script runner before each frame).
class EnginePointer : public PointerSource {
  public:
    bool Pressed() const override;
    bool Held() const override;
    hw::Vec2 ScreenPosition() const override;
    static EnginePointer& Get();
};

/// What became of a press or a stroke, for observers (the headless runner's report).
enum class StrokeOutcome {
    started,        ///< a stroke began
    accepted,       ///< released on a house of its colour with no wall in the way
    overUI,         ///< press ignored: UI under the pointer
    noCrowd,        ///< press ignored: no walker under the pointer
    noFreeStation,  ///< press ignored: every station of the walker's colour has its line
    wall,           ///< rejected: a wall between the chain's end and the pointer at release
    noHouse,        ///< rejected: no house within reach of the release point
    wrongColour,    ///< rejected: the house found is of another colour
};
/// Short name for reports: "started", "accepted", "over ui", "no crowd", "no free station",
/// "wall", "no house", "wrong colour".
const char* StrokeOutcomeName(StrokeOutcome outcome);

class DrawLine : public hw::ComponentT<DrawLine> {
  public:
    // ---- authored ---------------------------------------------------------------------------
    float minDist = 0.1f;
    hw::Handle<hw::LineRenderer> errorLine;
    hw::Handle<LinePath> linePrefab;
    std::vector<hw::Handle<hw::CanvasGroup>> gamePlayCGs;
    float detectStationRadius = 0.4f;

    // ---- run-time state ---------------------------------------------------------------------
    bool drawing = false;
    hw::Vec2 followPos;
    hw::Vec2 pos;
    hw::Vec2 mousePos;
    hw::Vec2 oldMousePos;
    std::vector<hw::Vec3> drawPoints;
    hw::Handle<LinePath> currentDrawPath;
    std::vector<hw::Handle<LinePath>> paths;
    hw::Handle<hw::AudioSource> drawSound;
    hw::Vec2 dir;
    hw::Handle<StartStation> startStation;
    hw::Handle<TargetStation> targetStation;
    bool hitWall = false;
    float currentDrawVolume = 0;
    float drawVolume = 0;
    std::vector<hw::Handle<LinePath>> linePool;

    /// Where the pointer comes from; null means the engine's pointer. Not owned.
    PointerSource* pointer = nullptr;
    /// Told of every press the drawing looked at and of every stroke's end, in the frame it
    /// happens (`started`, an ignored-press outcome, or a release outcome).
    std::function<void(StrokeOutcome)> onStroke;

    // What the drawing tells whoever plays the level, each at the point in the frame where it
    // happens. Subscribed once per drawing; copies start unsubscribed.
    /// A stroke was accepted and handed to its crowd (the walk may start now).
    ModelEvent onLineAccepted;
    /// A stroke laid at least one new point this frame (the tutorial hand can go).
    ModelEvent onPointsLaid;
    /// The walk of one of this drawing's pooled lines ended (LinePath::onWalkEnded passed on).
    ModelEvent onWalkEnded;

    /// An inactive pooled line, else a new copy of `linePrefab` under this object (appended to
    /// the pool, its walk-ended event passed on to this drawing's). Not activated here. Null
    /// when there is no template.
    LinePath* GetLinePath();
    /// Stops and hides every accepted line and forgets them (level teardown).
    void Clear();
    /// Halts every accepted line's walk; the lines stay shown.
    void StopPaths();
    /// No accepted line is still walking (true when there is none).
    bool AllPathsFinished() const;
    /// Some accepted line finished walking with its house still short.
    bool CheckEarlyLose() const;
    void changeCGsAlpha(float alpha);

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    void StartStroke(const PointerSource& src);
    void StepStroke(const PointerSource& src);
    void FinishStroke();
    void StepVolume(float dt);
    void ShowErrorLine(bool on);
    void Report(StrokeOutcome outcome) const;
    /// The pointer in world space through the main camera; false without a camera.
    static bool PointerWorld(const PointerSource& src, hw::Vec2& out);
};
