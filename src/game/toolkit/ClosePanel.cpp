/*
 * Opens and closes a screen together with its listed elements. Both close entry points feed the
 * same coroutine, which delays, starts every element's close, waits for the slowest, then hides
 * the screen and reports. The ignore flag silences both close events but not the callback.
 */
#include "game/toolkit/ClosePanel.h"

#include <algorithm>

#include "engine/core/Engine.h"

void ClosePanel::OnEnable() {
    onOpenEvt.Invoke();
}


void ClosePanel::Close(std::function<void()> finishCallback, bool ignoreMainEvt, float closeDelay) {
    // A hidden screen skips the sequence, its delay and both close events, yet the caller still
    // gets its callback.
    if (!gameObject().activeInHierarchy()) {
        if (finishCallback) finishCallback();
        return;
    }
    StartSequence(closing(std::move(finishCallback), ignoreMainEvt, closeDelay));
}

void ClosePanel::_close(bool ignoreMainEvt) {
    if (gameObject().activeInHierarchy()) StartSequence(closing({}, ignoreMainEvt, 0));
}

void ClosePanel::ActiveAll() {
    gameObject().SetActive(true);
    for (const auto& h : uIAppears)
        if (UIAppear* ui = h.Get()) ui->gameObject().SetActive(true);
}

void ClosePanel::UpdateUIAppear(UIAppear* ui, bool add) {
    if (ui == nullptr) return;
    hw::Handle<UIAppear> h(ui);
    auto it = std::find(uIAppears.begin(), uIAppears.end(), h);
    // The search above keeps entries unique, so adding a listed element or removing an unlisted
    // one changes nothing.
    if (add && it == uIAppears.end()) uIAppears.push_back(h);
    if (!add && it != uIAppears.end()) uIAppears.erase(it);
}

hw::Sequence ClosePanel::closing(std::function<void()> callback, bool ignoreEvt, float closeDelay) {
    co_await hw::WaitSeconds(closeDelay);
    if (!ignoreEvt) onStartCloseEvt.Invoke();
    float longest = 0;
    for (const auto& h : uIAppears) {
        UIAppear* ui = h.Get();
        if (ui == nullptr) continue;
        ui->Close({}, false, 0);  // skips elements that are not shown
        // Elements close in parallel, so durations 0.2 and 0.5 wait 0.5, not 0.7.
        longest = std::max(longest, ui->closeDuration);
    }
    co_await hw::WaitSeconds(longest);
    // Hiding our own object ends this sequence at its next wait; the rest of this step runs.
    gameObject().SetActive(false);
    if (!ignoreEvt) onCloseEvt.Invoke();
    if (callback) callback();
}
