#pragma once
// Application: the whole engine put together, in a window or headless.
//
//   Application app(options);
//   app.SetGameTypes(&RegisterGameTypes);                  // before Run
//   app.SetSceneDocument(0, "Loading", "scenes/loading.json");
//   return app.Run();                                      // the exit status
//
// Run opens the data folder, the render device (a portrait window, or an offscreen surface of
// the simulated screen), the audio device (the system's in a window; headless a loopback device
// rendering exactly the frame's samples, kept in a WAV with audioOutPath), the systems at their
// frame phases (UI pointer events, physics, tweens, animation, render with the UI on top, audio),
// the asset store with every module's loaders, the type registry (RegisterEngineTypes, then the
// game's hook), the preferences and the device services; then loads scene 0 and runs frames. Bad
// start-up data (the first scene's document has problems, a folder cannot be made) stops it with
// one error per problem and a non-zero status before the first frame.
//
// One run at a time per data folder: Run locks the folder (FolderLock) before it touches
// anything there, even the log, and holds the lock to the end. A second run on a locked folder
// says so on stderr (and in a message box when windowed) and returns kExitFailure having
// changed nothing. Once locked, temporary files that earlier runs' interrupted saves left are
// removed.
//
// Without a game, scene 0 is the engine showcase document (assets/showcase/showcase.json).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/runtime/EngineAssets.h"

namespace spdlog::sinks {
class sink;
}

namespace hw {

class AnimationSystem;
class AssetStore;
class AudioSystem;
class ColliderOverlay;
class DocumentLoader;
class Engine;
class EventSystem;
class FolderLock;
class PhysicsSystem;
class Preferences;
class RenderDevice;
class RenderSystem;
class TextRenderer;
class TweenSystem;
class TypeRegistry;
class UiRenderer;
struct DeviceServices;

struct ApplicationOptions {
    bool headless = false;
    /// Headless: frames to run (0 runs none). In a window: stop after this many when above 0.
    int frames = 0;
    /// Every frame advances the clock by exactly 1/60 s.
    bool fixedDt = false;
    std::optional<uint32_t> seed;
    /// Empty: the default data folder.
    std::filesystem::path dataDir;
    /// Root of the authored files.
    std::filesystem::path assetsDir = HW_SOURCE_DIR "/assets";
    /// Where the build puts the assets it makes (atlases, sounds); searched after assetsDir.
    std::filesystem::path generatedDir = DefaultGeneratedDir();
    /// The simulated screen (headless) or the wanted window size; 0 = the default
    /// (1080x1920 headless, the same shrunk to the display in a window).
    int screenWidth = 0;
    int screenHeight = 0;
    std::string screenshotPath;
    std::string audioOutPath;
    bool debugColliders = false;
    /// Headless: fill pixels on every frame (false: only on the screenshot frame, for runs
    /// that only need the outcome).
    bool rasterizeEveryFrame = true;
    /// A window's run keeps its log in the data folder too (a browser logs to its console).
    bool logFile = true;
    /// Scene 0 when the game registered none (relative to assetsDir).
    std::string fallbackScene = "showcase/showcase.json";
};

/// Exit statuses of Run.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailure = 1,  // start-up data or output files
};

class Application {
  public:
    explicit Application(ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    const ApplicationOptions& options() const { return options_; }

    // ---- hooks, set before Run --------------------------------------------------------------
    /// Registers the game's component types (after the engine's).
    void SetGameTypes(std::function<void(TypeRegistry&)> hook) { gameTypes_ = std::move(hook); }
    /// Registers the game's asset loaders (after the engine's and the game's types).
    void SetGameLoaders(std::function<void(AssetStore&, const TypeRegistry&)> hook) {
        gameLoaders_ = std::move(hook);
    }
    /// Scene `buildIndex` built from a document (relative to the assets folder).
    void SetSceneDocument(int buildIndex, std::string name, std::string path);
    /// Scene `buildIndex` built by code.
    void SetSceneBuilder(int buildIndex, std::string name, SceneBuilder builder,
                         int expectedSteps = 1);
    /// Runs once everything is open, before scene 0 loads (the game creates its services).
    /// Returning false stops start-up with kExitFailure.
    void SetOnStart(std::function<bool(Application&)> hook) { onStart_ = std::move(hook); }
    /// Runs before every frame, after input was sampled (scripted input feeds the pointer here).
    /// Call Quit() from it to end the run (the screenshot is still taken).
    void SetBeforeFrame(std::function<void(Application&, int frame)> hook) {
        beforeFrame_ = std::move(hook);
    }
    /// How a refused start is shown in a window (default: the system's message box); tests
    /// replace it. Never called headless.
    void SetErrorDialog(std::function<void(const std::string& title, const std::string& text)> f) {
        errorDialog_ = std::move(f);
    }

    /// Opens everything, runs the frames, writes the screenshot and the WAV; the exit status.
    int Run();

    // ---- Run in three parts, for a host that owns the frame loop (a browser calls back once
    // per display frame) ---------------------------------------------------------------------
    /// Opens everything and loads scene 0; false when start-up failed (everything closed again).
    bool Start();
    /// Runs one frame; false once the run is over (the frame count reached, or Quit()).
    bool Frame();
    /// Writes what the run owes (screenshot, WAV, preferences), closes; the exit status.
    int End();

    // ---- what Run opened (valid from the start hook on) ------------------------------------
    Engine& engine() { return *engine_; }
    TypeRegistry& registry() { return *registry_; }
    AssetStore& assets() { return *assets_; }
    DocumentLoader& loader() { return *loader_; }
    Preferences& preferences() { return *prefs_; }
    DeviceServices& device() { return *device_; }
    RenderDevice& renderDevice() { return *renderDevice_; }
    RenderSystem& renderSystem() { return *renderSystem_; }
    AudioSystem& audio() { return *audio_; }
    TweenSystem& tweens() { return *tweens_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    /// Asks the loop to end: after one more frame when a screenshot is wanted, else at once.
    void Quit() { quit_ = true; }
    int framesRun() const { return framesRun_; }

  private:
    struct SceneEntry {
        int buildIndex;
        std::string name;
        std::string document;  // empty: `builder`
        SceneBuilder builder;
        int expectedSteps;
    };

    bool Open();
    bool LockDataFolder(const std::filesystem::path& folder);
    bool LoadFirstScene();
    void PumpEvents();
    void FeedUi();
    void Loop();
    bool Finish();
    void Close();

    ApplicationOptions options_;
    std::function<void(TypeRegistry&)> gameTypes_;
    std::function<void(AssetStore&, const TypeRegistry&)> gameLoaders_;
    std::function<bool(Application&)> onStart_;
    std::function<void(Application&, int)> beforeFrame_;
    std::function<void(const std::string&, const std::string&)> errorDialog_;
    std::vector<SceneEntry> scenes_;

    std::filesystem::path dataFolder_;
    std::unique_ptr<FolderLock> dataLock_;  // released last, after every write to the folder
    // Declaration order is teardown order reversed: the engine (objects borrowing textures and
    // clips) goes before the store, which goes before the renderer and audio device.
    std::unique_ptr<RenderDevice> renderDevice_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<TypeRegistry> registry_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<DeviceServices> device_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<RenderSystem> renderSystem_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<ColliderOverlay> colliderOverlay_;
    std::unique_ptr<DocumentLoader> loader_;
    std::shared_ptr<spdlog::sinks::sink> logFile_;
    bool sdlEvents_ = false;
    bool quit_ = false;
    int framesRun_ = 0;
    std::chrono::steady_clock::time_point frameStart_, lastFrame_;
};

}  // namespace hw
