#include "game/gameplay/Level.h"

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/gameplay/PlayContext.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"


void Level::CheckScale(int32_t width) {
    totalWidth += width;
    scale = std::clamp((8.0f - float(totalWidth)) / 12.0f + 0.4f, 0.5f, 1.0f);
}

StartStation* Level::GetStartStation(EColor color) const {
    for (const auto& h : startStations)
        if (StartStation* s = h.Get();
            s != nullptr && s->path.Get() == nullptr && s->color() == color)
            return s;
    return nullptr;
}

TargetStation* Level::GetTargetStation(EColor color) const {
    for (const auto& h : targetStations)
        if (TargetStation* t = h.Get(); t != nullptr && t->color() == color) return t;
    return nullptr;
}

hw::GameObject* Level::HintGroup() const {
    if (hints.empty()) return nullptr;
    Hint* first = hints[0].Get();
    if (first == nullptr) return nullptr;
    hw::Transform* parent = first->transform().parent();
    return parent != nullptr ? &parent->gameObject() : nullptr;
}

void Level::OpenHints() {
    if (hw::GameObject* g = HintGroup()) g->SetActive(true);
}

void Level::CloseHint(EColor color) {
    // The first one still shown: two crowds of one colour have two hints, and once hints were
    // opened the second line must hide the second hint, not the already hidden first.
    for (const auto& h : hints)
        if (Hint* hint = h.Get();
            hint != nullptr && hint->color == color && hint->gameObject().activeSelf()) {
            hint->gameObject().SetActive(false);
            return;
        }
}

void Level::CloseTutorial() {
    if (hw::Transform* t = tutorial.Get()) t->gameObject().SetActive(false);
}

void Level::Start() {
    if (!showTutorial) {
        if (hw::GameObject* g = HintGroup()) g->SetActive(false);
        return;
    }
    if (hw::Transform* t = tutorial.Get()) t->gameObject().SetActive(true);
    onTutorialShown.Invoke();
    OpenHints();
}

bool Level::CheckAndGo() {
    for (const auto& h : startStations) {
        StartStation* s = h.Get();
        if (s == nullptr || s->path.Get() == nullptr) return false;
    }
    for (const auto& h : startStations) h->Prepare();

    PlayContext* gp = PlayContext::current();
    const GameData& data = PlayContext::Data(gp);
    const float d = data.walkDuration;
    float a = 0;
    bool first = true;
    for (const auto& h : startStations) {
        float v = h->path->GetVel(d);
        if (first || v > a) a = v;
        first = false;
    }
    const float t = CommonWalkTime(d, a);
    for (const auto& h : startStations) h->path->Transport(t);

    if (SoundManager* sm = SoundManager::instance()) {
        hw::AudioSource* src = sm->PlayRndSfx(data.walks);
        if (src != nullptr) src->SetLoop(true);
        walkAS = hw::Handle<hw::AudioSource>(src);
    }
    isPlaying = true;
    // A walk's first step runs inside Transport, before the level plays, so a line whose only
    // walker died or arrived there ended unjudged and would leave the level waiting for ever.
    // Every walk has started by now: judge those ends, in station order, as if they came now.
    for (const auto& h : startStations)
        if (LinePath* line = h->path.Get(); line != nullptr && line->WalkEndedUnjudged())
            line->transportDone();
    return true;
}

bool Level::CheckWin() const {
    for (const auto& h : targetStations)
        if (TargetStation* t = h.Get(); t != nullptr && !t->qualified()) return false;
    return true;
}

void Level::Done() {
    isPlaying = false;
    if (hw::AudioSource* src = walkAS.Get(); src != nullptr && src->isPlaying()) src->Stop();
}
