/*
 * Brings the engine up, drives it frame by frame and takes it down again. Run() chains Start(),
 * Loop() and End(); Start() opens every service and builds scene 0, Frame() gathers input and
 * steps the engine once, and End() checks the requested outputs before closing. The services hold
 * raw pointers to one another, so Open() creates them in dependency order and Close() has its own
 * strict order. A run ends on a quit or, when limited, after `options_.frames` frames, and any
 * failure becomes the exit code.
 */
#include "engine/runtime/Application.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <system_error>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/ErrorDialog.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FolderLock.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/TextRenderer.h"
#include "engine/runtime/AppFocus.h"
#include "engine/runtime/ColliderOverlay.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Logging.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRenderer.h"

namespace hw {
namespace {

constexpr int kDefaultScreenWidth = 1080;
constexpr int kDefaultScreenHeight = 1920;
constexpr int kAudioSampleRate = 48000;
constexpr double kTargetFrameSeconds = 1.0 / 60.0;

}  // namespace

// Nothing is opened here; that waits for Start(), so scenes and hooks can still be set on the new
// object.
Application::Application(ApplicationOptions options)
    : options_(std::move(options)), errorDialog_(&ShowErrorDialog) {}

Application::~Application() {
    Close();
}

// Scenes are only collected here and reach the engine when Open() registers them, so one added
// after that point is not picked up. The empty builder marks the entry as a document scene.
void Application::SetSceneDocument(int buildIndex, std::string name, std::string path) {
    scenes_.push_back({buildIndex, std::move(name), std::move(path), {}, 1});
}

// The empty path is what tells Open() to use `builder` instead of asking the document loader for
// one.
void Application::SetSceneBuilder(int buildIndex, std::string name, SceneBuilder builder,
                                  int expectedSteps) {
    scenes_.push_back({buildIndex, std::move(name), {}, std::move(builder), expectedSteps});
}

int Application::Run() {
    if (!Start()) return kExitFailure;
    Loop();
    return End();
}

// On failure everything opened so far is closed again, so the caller has nothing to undo.
bool Application::Start() {
    if (!Open() || !LoadFirstScene()) {
        Close();
        return false;
    }
    lastFrame_ = std::chrono::steady_clock::now();
    return true;
}

// Finish() must come before Close(), because it still asks the renderer, the audio device and the
// preferences how they fared.
int Application::End() {
    bool ok = Finish();
    Close();
    return ok ? kExitOk : kExitFailure;
}

bool Application::Open() {
    std::optional<std::filesystem::path> folder = DataFolder::Prepare(options_.dataDir);
    if (!folder) {
        spdlog::error("cannot start: the data folder '{}' cannot be used",
                      options_.dataDir.string());
        return false;
    }
    // The lock comes before anything touches the folder: clearing temporary files or opening the
    // log first could disturb another running copy that is using them.
    if (!LockDataFolder(*folder)) return false;
    dataFolder_ = *folder;
    AtomicFile::RemoveStaleTemps(dataFolder_);
    if (!options_.headless && options_.logFile)
        logFile_ = AlsoLogToFile(dataFolder_ / "homeward.log");
    spdlog::info("homeward {}: {} run, data folder '{}', seed {}", HW_VERSION,
                 options_.headless ? "headless" : "window", dataFolder_.string(),
                 options_.seed ? std::to_string(*options_.seed) : std::string("default"));

    std::error_code ec;
    if (!std::filesystem::is_directory(options_.assetsDir, ec)) {
        spdlog::error("cannot start: the assets folder '{}' does not exist",
                      options_.assetsDir.string());
        return false;
    }
    if (!options_.audioOutPath.empty() && !options_.headless) {
        spdlog::error(
            "cannot start: --audio-out needs --headless (a window plays on the system device)");
        return false;
    }

    RenderSettings rs;
    rs.headless = options_.headless;
    // Zero or negative sizes mean "not given" and fall back to 1080x1920, each dimension on its
    // own.
    rs.screenWidth = options_.screenWidth > 0 ? options_.screenWidth : kDefaultScreenWidth;
    rs.screenHeight = options_.screenHeight > 0 ? options_.screenHeight : kDefaultScreenHeight;
    rs.logicalWidth = kDefaultScreenWidth;  // the game draws 1080 wide; the height follows
    rs.logicalHeight = 0;
    renderDevice_ = std::make_unique<RenderDevice>();
    if (!renderDevice_->Init(rs)) {
        spdlog::error("cannot start: no {} to draw into",
                      options_.headless ? "offscreen surface" : "window");
        return false;
    }
    // Headless runs never poll SDL events, so input comes only from the beforeFrame_ hook or other
    // code feeding Input.
    sdlEvents_ = !options_.headless;
    Camera::SetScreenSize(renderDevice_->DrawSize());
    Screen::Attach(renderDevice_.get());
    // Keeps the device's raw renderer pointer, so it is created after the device and must be
    // destroyed before it.
    text_ = std::make_unique<TextRenderer>(renderDevice_->Native());

    AudioDeviceOptions ao;
    ao.headless = options_.headless;
    ao.sampleRate = kAudioSampleRate;
    ao.wavOutPath = options_.audioOutPath;
    audio_ = std::make_unique<AudioSystem>(ao);
    // Sound can be captured to a file only through a loopback device. Stopping here is better than
    // finishing a long run with no recording.
    if (!options_.audioOutPath.empty() && audio_->device().Mode() != AudioDeviceMode::Loopback) {
        spdlog::error("cannot start: --audio-out needs an OpenAL loopback device, and none opened");
        return false;
    }

    assets_ = std::make_unique<AssetStore>(options_.assetsDir);
    std::vector<std::filesystem::path> fallbacks;
    if (!options_.generatedDir.empty()) fallbacks.push_back(options_.generatedDir);
    RegisterEngineLoaders(*assets_, renderDevice_.get(), std::move(fallbacks));
    registry_ = std::make_unique<TypeRegistry>();
    RegisterEngineTypes(*registry_);
    // The game's types go in after the engine's own, and its loaders last, since they are handed
    // the filled registry.
    if (gameTypes_) gameTypes_(*registry_);
    if (gameLoaders_) gameLoaders_(*assets_, *registry_);

    prefs_ = std::make_unique<Preferences>(dataFolder_);
    // Headless runs must repeat exactly: nothing reads the machine's clock, network or rumble.
    device_ = std::make_unique<DeviceServices>(options_.headless ? DeviceServices::CreateFixed()
                                                                 : DeviceServices::CreateDesktop());

    engine_ = std::make_unique<Engine>();
    // Done before the systems below are built, so the engine is already the current one while they
    // and the game's start-up run.
    engine_->MakeCurrent();
    engine_->clock().SetFixedStep(options_.fixedDt);
    if (options_.seed) engine_->random().Seed(*options_.seed);

    events_ = std::make_unique<EventSystem>();
    engine_->AddSystem(FramePhase::Input, events_.get());
    physics_ = std::make_unique<PhysicsSystem>(*engine_);  // registers itself at the physics phase
    tweens_ = std::make_unique<TweenSystem>(engine_->clock());
    engine_->AddSystem(FramePhase::Animation, tweens_.get());
    animation_ = std::make_unique<AnimationSystem>();
    engine_->AddSystem(FramePhase::Animation, animation_.get());
    renderSystem_ = std::make_unique<RenderSystem>(renderDevice_.get(), text_.get());
    // A window rasterises every frame; a headless run does so only when asked, which spares
    // simulation-only runs the drawing work.
    renderSystem_->SetRasterize(options_.rasterizeEveryFrame || !options_.headless);
    engine_->AddSystem(FramePhase::Render, renderSystem_.get());
    engine_->AddSystem(FramePhase::Render, audio_.get());
    ui_ = std::make_unique<UiRenderer>(*engine_, text_.get());
    renderSystem_->AddOverlay(ui_.get());
    if (options_.debugColliders) {
        colliderOverlay_ = std::make_unique<ColliderOverlay>();
        renderSystem_->AddOverlay(colliderOverlay_.get());
    }

    loader_ =
        std::make_unique<DocumentLoader>(*engine_, *registry_, options_.assetsDir, assets_.get());
    // Any scene already registered at index 0 wins; the fallback is added only when there is none,
    // because LoadFirstScene() needs that index. It is appended after the scan has finished, as
    // growing `scenes_` would invalidate the loop's iterators.
    bool hasScene0 = false;
    for (const SceneEntry& s : scenes_) hasScene0 |= s.buildIndex == 0;
    if (!hasScene0) SetSceneDocument(0, "Showcase", options_.fallbackScene);
    for (SceneEntry& s : scenes_) {
        // The builder is copied out of the entry, so `scenes_` stays intact for LoadFirstScene()
        // to look up scene 0 again.
        SceneBuilder builder =
            s.document.empty() ? s.builder : loader_->MakeSceneBuilder(s.document);
        engine_->scenes().Register(s.buildIndex, s.name, std::move(builder), s.expectedSteps);
    }

    // Runs last, when every service exists and the scenes are registered, but before scene 0 is
    // built. Returning false abandons the start, and Start() then closes everything.
    if (onStart_ && !onStart_(*this)) {
        spdlog::error("cannot start: the game's start-up failed (see above)");
        return false;
    }
    return true;
}

// On success the lock moves into `dataLock_` and is held until the end of Close(). A folder in use
// by another copy is told apart from other lock failures, because only that case gets a message
// the player can act on. The dialog is left out of headless runs, where nobody may be there to
// dismiss it.
bool Application::LockDataFolder(const std::filesystem::path& folder) {
    FolderLock lock = FolderLock::Acquire(folder);
    if (lock.locked()) {
        dataLock_ = std::make_unique<FolderLock>(std::move(lock));
        return true;
    }
    if (lock.outcome() != FolderLock::Outcome::InUse) {
        spdlog::error("cannot start: {}", lock.message());
        return false;
    }
    const std::string text = "Homeward is already running with the data folder '" +
                             folder.string() + "'. Close it before starting it again.";
    spdlog::error("cannot start: {}", text);
    if (!options_.headless && errorDialog_) errorDialog_("Homeward", text);
    return false;
}

bool Application::LoadFirstScene() {
    const SceneEntry* first = nullptr;
    for (const SceneEntry& s : scenes_)
        if (s.buildIndex == 0) first = &s;
    engine_->scenes().LoadScene(0);
    // Built now rather than at the end of the first frame, so bad data stops the run before
    // anything is drawn.
    engine_->scenes().EndOfFrame();
    // Only a document scene has a load report to check; a scene made by a builder function passes
    // here. All problems are listed, so they can be fixed in one go.
    if (first != nullptr && !first->document.empty() && loader_->lastSceneReport().hasErrors()) {
        const auto& problems = loader_->lastSceneReport().problems();
        spdlog::error("cannot start: scene '{}' ({}) has {} problem{}:", first->name,
                      first->document, problems.size(), problems.size() == 1 ? "" : "s");
        for (const LoadProblem& p : problems) spdlog::error("  {}", p.ToString());
        return false;
    }
    return true;
}

void Application::PumpEvents() {
    if (!sdlEvents_) return;
    // Finger positions arrive as fractions of the window, so they are scaled by this: x = 0.5 on a
    // 1080 wide surface is 540. Mouse positions need no scaling.
    const Vec2 drawSize = renderDevice_->DrawSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) AppFocus::Notify(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The release would go to another window: end the press here.
                    if (Input::GetMouseButton()) {
                        Vec3 p = Input::mousePosition();
                        // Fed before the focus notification, so listeners already see the press as
                        // ended.
                        Input::FeedRelease({p.x, p.y});
                    }
                    AppFocus::Notify(false);
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                AppFocus::Notify(false);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                AppFocus::Notify(true);
                break;
            // With a logical size set, SDL already reports mouse positions in drawing pixels.
            // Touches also arrive as synthetic mouse events; those are skipped so a tap counts
            // once.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FeedPress({float(e.button.x), float(e.button.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::FeedRelease({float(e.button.x), float(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::FeedMove({float(e.motion.x), float(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
                Input::FeedPress({e.tfinger.x * drawSize.x, e.tfinger.y * drawSize.y});
                break;
            case SDL_FINGERUP:
                Input::FeedRelease({e.tfinger.x * drawSize.x, e.tfinger.y * drawSize.y});
                break;
            case SDL_FINGERMOTION:
                Input::FeedMove({e.tfinger.x * drawSize.x, e.tfinger.y * drawSize.y});
                break;
            default:
                break;
        }
    }
}

// The UI sees the same finger as game code, one pointer with id 0.
void Application::FeedUi() {
    // Overwrites pointer 0 with the state gathered this frame. It has to run after all input has
    // been fed and before Engine::Step(), where the event system runs in the input phase.
    Pointer& p = events_->input().Get(0);
    Vec3 pos = Input::mousePosition();
    p.position = {pos.x, pos.y};
    p.held = Input::GetMouseButton();
    p.down = Input::GetMouseButtonDown();
    p.up = Input::GetMouseButtonUp();
}

void Application::Loop() {
    using SteadyClock = std::chrono::steady_clock;
    // Taken again here so that time spent between Start() and the loop does not show up as a long
    // first frame.
    lastFrame_ = SteadyClock::now();
    while (Frame()) {
        if (!options_.headless) {
            // Vsync normally paces the loop; without it (or on a virtual display) wait out the
            // rest of the 60 fps frame instead of spinning.
            double spent = std::chrono::duration<double>(SteadyClock::now() - frameStart_).count();
            // A frame rate of zero or less means no preference and gives 60 fps. At 30 fps a frame
            // that took 10 ms has 23.3 ms left, and the cast makes that a 23 ms delay.
            const int fps = Screen::targetFrameRate();
            const double target = fps > 0 ? 1.0 / fps : kTargetFrameSeconds;
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
}

// Runs one frame and returns whether another should follow. The order matters: BeginFrame() opens
// a new input frame, events and then the beforeFrame_ hook fill it, and FeedUi() copies the
// result, so input fed by the hook reaches the UI in the same frame.
bool Application::Frame() {
    using SteadyClock = std::chrono::steady_clock;
    // A headless run is always limited, so with `frames` at 0 it ends before its first step. A
    // window with `frames` at 0 runs until it is told to quit.
    const bool limited = options_.headless || options_.frames > 0;
    const bool wantShot = !options_.screenshotPath.empty();
    const int i = framesRun_;
    if (limited && i >= options_.frames) return false;
    frameStart_ = SteadyClock::now();
    Input::BeginFrame();
    PumpEvents();
    if (beforeFrame_) beforeFrame_(*this, i);
    FeedUi();
    // With `frames` = 3, `i` runs 0, 1, 2 and the frame with i = 2 is the last; knowing this
    // before the step lets the screenshot be requested in time.
    bool finalFrame = limited && i == options_.frames - 1;
    if (quit_) {
        // A run ended early (the window closed, the game quit) still leaves its last
        // frame as the screenshot: one more frame is drawn for it.
        if (!wantShot) return false;
        finalFrame = true;
    }
    // Must precede Step(), since the render system that takes the picture runs inside it.
    if (finalFrame && wantShot) renderSystem_->RequestScreenshot(options_.screenshotPath);

    // Measured from frame start to frame start, so the wait in Loop() is included and `dt` covers
    // the whole time passed.
    float dt = std::chrono::duration<float>(frameStart_ - lastFrame_).count();
    lastFrame_ = frameStart_;
    engine_->Step(dt);
    ++framesRun_;
    return !finalFrame;
}

// Checks that everything the run was asked to produce exists. It carries on after a failure, so
// each missing output is logged and the preferences are still saved.
bool Application::Finish() {
    bool ok = true;
    if (!options_.screenshotPath.empty()) {
        if (framesRun_ == 0) {
            spdlog::error("no frame was drawn, so there is no screenshot for '{}'",
                          options_.screenshotPath);
            ok = false;
        } else if (!renderSystem_->LastScreenshotOk()) {
            spdlog::error("the screenshot '{}' could not be written", options_.screenshotPath);
            ok = false;
        } else {
            spdlog::info("screenshot written to '{}'", options_.screenshotPath);
        }
    }
    if (!options_.audioOutPath.empty()) {
        // Closed first, so the file is complete before it is looked for on disk.
        audio_->device().CloseOutput();
        std::error_code ec;
        // A writer that could not open its file leaves nothing (or an older file) behind.
        const bool wrote = framesRun_ == 0 || audio_->device().WrittenFrames() > 0;
        if (!wrote || !std::filesystem::is_regular_file(options_.audioOutPath, ec)) {
            spdlog::error("the sound could not be written to '{}'", options_.audioOutPath);
            ok = false;
        } else {
            spdlog::info("{} sample frames written to '{}'", audio_->device().WrittenFrames(),
                         options_.audioOutPath);
        }
    }
    // A store that keeps its changes in memory by choice (its file could not be read) has
    // nothing to write; that is not a failed run.
    if (prefs_ && prefs_->IsDirty() && !prefs_->InMemoryOnly() && !prefs_->Flush()) ok = false;
    return ok;
}

// Also runs after an Open() that stopped halfway, and again from the destructor after End(), so
// every member may be null here and a second call must do no harm.
void Application::Close() {
    Screen::Attach(nullptr);
    // The loader's templates and remap hook live in the engine; the physics system must go
    // before the engine, the systems' registrations with it.
    loader_.reset();
    if (engine_) {
        // Overlays and systems are known to their hosts by raw pointer, so they are taken off
        // while both sides are alive. Only then may the objects be destroyed below.
        if (renderSystem_ && colliderOverlay_) renderSystem_->RemoveOverlay(colliderOverlay_.get());
        if (renderSystem_ && ui_) renderSystem_->RemoveOverlay(ui_.get());
        if (events_) engine_->RemoveSystem(events_.get());
        if (tweens_) engine_->RemoveSystem(tweens_.get());
        if (animation_) engine_->RemoveSystem(animation_.get());
        if (renderSystem_) engine_->RemoveSystem(renderSystem_.get());
        if (audio_) engine_->RemoveSystem(audio_.get());
    }
    physics_.reset();
    ui_.reset();  // holds the engine
    engine_.reset();
    events_.reset();
    colliderOverlay_.reset();
    // Goes before the text renderer and the render device, as it was given raw pointers to both.
    renderSystem_.reset();
    animation_.reset();
    tweens_.reset();
    device_.reset();
    prefs_.reset();
    registry_.reset();
    assets_.reset();
    audio_.reset();
    // Frees its cached textures and fonts while the renderer they were made with still exists, so
    // the device has to come after it.
    text_.reset();
    renderDevice_.reset();
    // Input and focus state is static and outlives this object; without a reset a held button or
    // old listener would carry over into the next Application in the same process.
    Input::Reset();
    AppFocus::Reset();
    StopLoggingTo(logFile_);
    logFile_.reset();
    // Released last, so another copy cannot take the data folder while the preferences or the log
    // file are still open.
    dataLock_.reset();
}

}  // namespace hw
