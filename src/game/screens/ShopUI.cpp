/*
 * Keeps the shop's entries, the new-item dot and the worn entry in step with the player's data.
 * Awake and _open both go through RefreshAll, where each entry's Refresh tells whether it is worn;
 * the list is laid out last, once the entries are up to date. The dot mirrors one preference key,
 * set by JustUpdateASkinSet and deleted by _open.
 */
#include "game/screens/ShopUI.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/records/UserData.h"
#include "game/screens/ScrollList.h"
#include "game/screens/SkinSetIds.h"
#include "game/screens/SkinSetUI.h"
#include "game/toolkit/Services.h"

bool ShopUI::hasNotifi() {
    return Services::prefs != nullptr && Services::prefs->HasKey(kNotifiKey);
}

std::vector<int32_t> ShopUI::GetDefaultShopSkinSetIds(const UserData& u, int32_t except) {
    std::vector<int32_t> out;
    for (int32_t id = 1; id <= 5; ++id) {
        // With set 2 bought and `except` 4, the result is {1, 3, 5}, less any id the catalogue
        // lacks.
        if (id == except || u.boughtSkinSetIds.Contains(id)) continue;
        if (!skin_ids::Known(id, "the default shop skin sets")) continue;
        out.push_back(id);
    }
    return out;
}

void ShopUI::Awake() {
    if (GameManager::instance() == nullptr) return;
    skin_ids::SetShown(notifiObj, hasNotifi());
    for (const auto& h : skinSetUIs)
        if (SkinSetUI* e = h.Get()) e->shopUI = handle();
    RefreshAll();
}

void ShopUI::RefreshAll() {
    // Cleared first, so that no stale entry stays current when none reports itself worn.
    currentUseSkinSetUI = {};
    for (const auto& h : skinSetUIs) {
        SkinSetUI* e = h.Get();
        if (e == nullptr) continue;
        e->shopUI = handle();
        if (e->Refresh()) currentUseSkinSetUI = e->handle();
    }
    if (ScrollList* s = scroll.Get()) s->Layout();
}

void ShopUI::JustUpdateASkinSet() {
    if (Services::prefs != nullptr) Services::prefs->SetInt(kNotifiKey, 1);
    skin_ids::SetShown(notifiObj, true);
}

void ShopUI::_open() {
    RefreshAll();
    if (ScrollList* s = scroll.Get()) s->ScrollToTop();
    if (Services::prefs != nullptr) Services::prefs->DeleteKey(kNotifiKey);
    skin_ids::SetShown(notifiObj, false);
    skin_ids::SetShown(panel, true);
}

void ShopUI::_close() {
    skin_ids::SetShown(panel, false);
    if (VOLQ::BridgeController* b = VOLQ::BridgeController::instance())
        b->ShowInterAds(nullptr, "CloseShop", false);
}

void ShopUI::UseSkinSet(SkinSetUI& entry) {
    // The old entry is switched off before the new one goes on, so choosing the current entry
    // again still leaves it worn.
    if (SkinSetUI* cur = currentUseSkinSetUI.Get()) cur->Use(false);
    currentUseSkinSetUI = entry.handle();
    entry.Use(true);
}
