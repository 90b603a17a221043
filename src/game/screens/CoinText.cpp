/*
 * Writes the balance into a text when enabled, and again on each onCoinChanged until disabled.
 */
#include "game/screens/CoinText.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/data/GameManager.h"

void CoinText::OnEnable() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    // Zero means not subscribed, so a repeated enable adds no second listener.
    if (subscription_ == 0) subscription_ = gm->onCoinChanged.Add([this] { refreshCoin(); });
    refreshCoin();
}

void CoinText::OnDisable() {
    if (subscription_ == 0) return;
    if (GameManager* gm = GameManager::instance()) gm->onCoinChanged.Remove(subscription_);
    subscription_ = 0;
}

void CoinText::refreshCoin() {
    GameManager* gm = GameManager::instance();
    hw::Text* t = text.Get();
    if (gm != nullptr && t != nullptr) t->SetText(std::to_string(gm->userData().currentCoin));
}

