#include "app/PlayLevel.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/AssetsCheck.h"
#include "app/InputScript.h"
#include "app/InterruptSignals.h"
#include "app/PlayDataFolder.h"
#include "engine/core/GameObject.h"
#include "engine/io/TextFile.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "game/data/GameManager.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/DrawLine.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/TargetStation.h"
#include "game/gameplay/Walker.h"
#include "game/screens/CoinManager.h"
#include "game/screens/LoseUI.h"
#include "game/screens/VictoryUI.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"

namespace hw::app {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kStep = 1.0f / 60.0f;

// "WxH" with both sides 1..16384.
bool ParseScreenSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 ||
        text.size() - x - 1 > 5)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && (text[i] < '0' || text[i] > '9')) return false;
    w = std::stoi(text.substr(0, x));
    h = std::stoi(text.substr(x + 1));
    return w >= 1 && w <= 16384 && h >= 1 && h <= 16384;
}

// What the runner saw, frame by frame from the level's first frame (frame 0).
struct Observation {
    struct StrokeRecord {
        int press = -1, release = -1;
        std::string outcome;  // last outcome the drawing reported for it
    };
    struct Death {
        std::string color;
        int frame;
        Vec2 place;
        std::string cause;
    };
    int levelFrame = -1;  // -1 until the level is instantiated
    int walkStart = -1;
    int judgedFrame = -1;
    std::string result = "none";
    bool judged = false;
    bool finished = false;
    std::vector<StrokeRecord> strokes;
    std::map<const TargetStation*, std::vector<int>> arrivals;
    std::map<const TargetStation*, int> arrivedSeen;
    std::map<const Walker*, int> deathSeen;
    std::vector<Death> deaths;
    int coins = 0;
    // The balance when the level started and once the result screen settled.
    int balanceAtStart = 0, balanceSettled = 0;
    int settleFrames = 0;
    json houses = json::array();

    // Changes since the last look, credited to `frame` (the frame that just ran).
    void Poll(GamePlay& gp, int frame) {
        Level* level = gp.playingLevel.Get();
        if (level == nullptr) return;
        // A level is judged only while it plays: one judged on the frame its walk started
        // (a walk that ended on its first step) had started on that frame.
        if (walkStart < 0 && (level->isPlaying || judged)) walkStart = frame;
        for (const auto& h : level->targetStations) {
            const TargetStation* t = h.Get();
            if (t == nullptr) continue;
            int& seen = arrivedSeen[t];
            for (; seen < t->arrivedwalkerCount; ++seen) arrivals[t].push_back(frame);
        }
        for (const auto& h : gp.walkersPool) {
            const Walker* w = h.Get();
            if (w == nullptr || w->lastDeathSfx < 0) continue;
            auto [it, fresh] = deathSeen.try_emplace(w, -1);
            (void)fresh;
            if (w->lastDeathSfx == it->second) continue;
            it->second = w->lastDeathSfx;
            deaths.push_back(
                {std::string(ColorName(w->color())), frame, w->lastDeathPos, Cause(*w)});
        }
        coins = gp.collectedCoin;
        houses = json::array();
        for (const auto& h : level->targetStations) {
            const TargetStation* t = h.Get();
            if (t == nullptr) continue;
            houses.push_back({{"color", ColorName(t->color())},
                              {"required", t->walkerRequire},
                              {"arrived", t->arrivedwalkerCount},
                              {"arrivalFrames", arrivals[t]}});
        }
    }

    // Deaths by the trap sound hit a trap unless the house refused the walker; the silent and
    // collision ones hit a walker.
    static std::string Cause(const Walker& w) {
        if (w.lastDeathSfx != 1) return "collision";
        return w.refusedByLockedHouse ? "locked house" : "trap";
    }

    json Report() const {
        json s = json::array();
        for (const StrokeRecord& r : strokes) {
            json e = {{"pressFrame", r.press}, {"releaseFrame", r.release}};
            if (r.outcome == "accepted") {
                e["outcome"] = "accepted";
            } else if (r.outcome.empty() || r.outcome == "started") {
                e["outcome"] = "unfinished";
            } else {
                e["outcome"] = "rejected";
                e["reason"] = r.outcome;
            }
            s.push_back(e);
        }
        json d = json::array();
        for (const Death& x : deaths)
            d.push_back({{"color", x.color},
                         {"frame", x.frame},
                         {"place", {x.place.x, x.place.y}},
                         {"cause", x.cause}});
        return {{"result", result},
                {"frames", levelFrame + 1},
                {"judgedFrame", judged ? json(judgedFrame) : json(nullptr)},
                {"walkStartFrame", walkStart >= 0 ? json(walkStart) : json(nullptr)},
                {"houses", houses},
                {"strokes", s},
                {"deaths", d},
                {"coins", coins},
                {"coinsPaid", balanceSettled - balanceAtStart}};
    }
};

// Frames the result screen may take to settle after the judged frame.
constexpr int kMaxSettleFrames = 600;

int Balance() {
    GameManager* gm = GameManager::instance();
    return gm != nullptr ? gm->userData().currentCoin : 0;
}

// Nothing more is to come from the result screens: their openings have run, the coins they
// pay have landed (and so were saved).
bool ResultSettled(const GamePlay& gp) {
    if (auto* v = dynamic_cast<const VictoryUI*>(gp.victoryUI.Get()); v != nullptr && !v->settled())
        return false;
    if (auto* l = dynamic_cast<const LoseUI*>(gp.loseUI.Get()); l != nullptr && !l->settled())
        return false;
    const CoinManager* coins = CoinManager::instance();
    return coins == nullptr || !coins->busy();
}

}  // namespace

int RunPlayLevel(const PlayLevelOptions& opt) {
    ApplicationOptions ao;
    if (!opt.assetsDir.empty()) ao.assetsDir = opt.assetsDir;
    const fs::path levelPath = fs::absolute(opt.level);

    std::vector<std::string> problems;
    const bool playable = CheckLevelAsGiven(opt.level, ao.assetsDir, problems);
    for (const std::string& line : problems) std::cerr << line << "\n";
    if (!playable) {
        std::cerr << "homeward: " << opt.level << ": the level cannot be played\n";
        return kExitFailure;
    }

    std::string scriptText, error;
    if (!ReadTextFile(opt.input, scriptText, error, kMaxTextAssetBytes)) {
        std::cerr << "homeward: " << opt.input << ": cannot read the script: " << error << "\n";
        return kExitFailure;
    }
    std::optional<InputScript> script = InputScript::Parse(scriptText, opt.input, error);
    if (!script) {
        std::cerr << error << "\n";
        return kExitFailure;
    }

    // From here on an interrupt ends the run between frames, so the temporary folder goes too.
    InterruptSignals interrupts;
    std::error_code tempEc;
    const fs::path tempBase = fs::temp_directory_path(tempEc);
    if (!tempEc) PlayDataFolder::RemoveStale(tempBase);
    fs::path dataDir = opt.dataDir;
    std::string tempError = "no temporary folder: " + tempEc.message();
    std::optional<PlayDataFolder> ownDataDir =
        dataDir.empty() && !tempEc ? PlayDataFolder::Create(tempBase, tempError) : std::nullopt;
    if (dataDir.empty()) {
        if (!ownDataDir) {
            std::cerr << "homeward: " << tempError << "\n";
            return kExitFailure;
        }
        dataDir = ownDataDir->path();
    }

    ao.headless = true;
    ao.fixedDt = true;
    ao.rasterizeEveryFrame = false;  // the verdict needs no pixels; a screenshot still gets them
    // Two frames go to the loading scene and the game scene's creation before the level's
    // first frame; one more lets a screenshot show the judged frame.
    ao.frames = opt.maxFrames + 4 + kMaxSettleFrames;
    ao.dataDir = dataDir;
    ao.screenshotPath = opt.screenshot;
    ao.debugColliders = opt.debugColliders;
    if (!opt.screen.empty() && !ParseScreenSize(opt.screen, ao.screenWidth, ao.screenHeight)) {
        std::cerr << "homeward: --screen: expected WxH with both sides 1..16384\n";
        return kExitFailure;
    }

    Observation obs;
    ScriptPlayer player(*script);
    const bool pet = opt.mode == "pet";
    bool levelLoaded = true;

    Application app(ao);
    // Nothing may cover the level being proved: no ad network in this run.
    GameInstallOptions install;
    install.ads = false;
    install.loadingScreen = false;
    InstallGame(app, install);
    GamePlay::onCreated = [&](GamePlay& gp) {
        std::vector<hw::Handle<Level>> one = LoadLevelFiles(app.loader(), {levelPath});
        if (one.empty() || one[0].Get() == nullptr) {
            levelLoaded = false;
            app.Quit();
            return;
        }
        gp.levelPrefabs.clear();
        gp.levelBonusPrefabs.clear();
        gp.levelPetModPrefabs.clear();
        (pet ? gp.levelPetModPrefabs : gp.levelPrefabs) = one;
        gp.SetMod(pet ? EMod::pet_mod : EMod::normal_mod);
        if (gp.userData != nullptr) {
            gp.userData->currentLevelId = 0;
            gp.userData->isPlayingBonusLevel = false;
            gp.userData->UseSkinSet(opt.skin);
        }
        if (gp.petmodData != nullptr) gp.petmodData->currentLevelId = 0;
        if (DrawLine* dl = gp.drawLine.Get())
            dl->onStroke = [&obs](StrokeOutcome o) {
                if (obs.strokes.empty() || obs.finished) return;
                obs.strokes.back().outcome = StrokeOutcomeName(o);
            };
        gp.onJudged = [&obs](bool win) {
            if (obs.judged) return;
            obs.judged = true;
            obs.judgedFrame = obs.levelFrame;
            obs.result = win ? "win" : "lose";
        };
        // As a replay of the current level starts it: no offer or prompt opens over it.
        gp.OpenHoneUI(false, false);
        gp.play(0);
        obs.levelFrame = -1;
        obs.balanceAtStart = obs.balanceSettled = Balance();
    };
    bool started = false;
    app.SetBeforeFrame([&](Application& a, int frame) {
        (void)frame;
        if (InterruptSignals::Pending() != 0) {
            a.Quit();
            return;
        }
        GamePlay* gp = GamePlay::instance();
        if (gp == nullptr || (gp->playingLevel.Get() == nullptr && !started)) return;
        if (obs.finished) return;
        // After the judged frame the game runs on, untouched, until its result screen has
        // settled; the report keeps describing the judged frame.
        if (obs.judged && obs.settleFrames > 0) {
            Input::BeginFrame();
            obs.balanceSettled = Balance();
            if (ResultSettled(*gp) || obs.settleFrames >= kMaxSettleFrames) {
                obs.finished = true;
                a.Quit();
                return;
            }
            ++obs.settleFrames;
            return;
        }
        if (started) obs.Poll(*gp, obs.levelFrame);
        if (obs.judged) {
            Input::BeginFrame();
            obs.balanceSettled = Balance();
            obs.settleFrames = 1;
            return;
        }
        if (obs.levelFrame + 1 >= opt.maxFrames) {
            obs.finished = true;
            Input::BeginFrame();
            a.Quit();
            return;
        }
        started = true;
        ++obs.levelFrame;
        PointerSample s = player.Next(kStep);
        Camera* cam = Camera::main();
        const Vec3 screen =
            cam != nullptr ? cam->WorldToScreenPoint({s.world.x, s.world.y, 0}) : Vec3{};
        const Vec2 p{screen.x, screen.y};
        Input::BeginFrame();
        if (s.down) {
            obs.strokes.push_back({obs.levelFrame, -1, ""});
            Input::FeedPress(p);
        } else if (s.held || s.up) {
            Input::FeedMove(p);
        }
        if (s.up) {
            if (!obs.strokes.empty()) obs.strokes.back().release = obs.levelFrame;
            Input::FeedRelease(p);
        }
    });
    const int status = app.Run();
    GamePlay::onCreated = nullptr;
    Services::Reset();
    Input::Reset();
    ownDataDir.reset();
    if (InterruptSignals::Pending() != 0) {
        std::cerr << "homeward: play-level interrupted\n";
        return interrupts.Resend();
    }
    if (!levelLoaded) {
        std::cerr << "homeward: " << opt.level << ": the level cannot be loaded\n";
        return kExitFailure;
    }
    if (status != kExitOk) return status;
    if (!obs.finished) spdlog::warn("play-level: the run ended before the level was judged");

    std::ofstream out(opt.report);
    out << obs.Report().dump(2) << "\n";
    out.close();
    if (!out) {
        std::cerr << "homeward: " << opt.report << ": cannot write the report\n";
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace hw::app
