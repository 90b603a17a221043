#pragma once
// ShopUI: the shop reached from the home screen. It lists its authored entries (one SkinSetUI
// per skin set), each shown only once its skin set is unlocked; a skin set is bought with a
// number of rewarded videos counted across visits and restarts, and a bought one can be worn.
// The shop button's new-item dot tells the player that something new became available; it
// survives restarts as the preference key "shop_notifi" (1 when set, absent when clear).
//
// The ShopUI object stays active (the dot and the entries are kept up to date from here); the
// `panel` child is what opens and closes. `scroll`, when authored, lays the shown entries out
// and lets the player drag the list when they do not fit.
//
// Authored: panel, notifiObj, skinSetUIs, scroll (optional).

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class GameObject;
}
class ScrollList;
class SkinSetUI;
class UserData;

class ShopUI : public hw::ComponentT<ShopUI, ShopScreen> {
  public:
    static constexpr const char* kNotifiKey = "shop_notifi";

    hw::Handle<hw::GameObject> panel;
    hw::Handle<hw::GameObject> notifiObj;
    std::vector<hw::Handle<SkinSetUI>> skinSetUIs;
    hw::Handle<ScrollList> scroll;

    /// The entry of the skin set worn now, or none.
    hw::Handle<SkinSetUI> currentUseSkinSetUI;

    void Awake() override;
    /// A skin set became newly available (a trial unlocked it, the slot machine or the starter
    /// gift gave it): the new-item dot shows, also after a restart.
    void JustUpdateASkinSet() override;
    void _open();
    /// Closes the panel, then asks for the "CloseShop" interstitial (pacing decides).
    void _close();
    /// Makes `entry` the worn one; the entry worn before shows its wear button again.
    void UseSkinSet(SkinSetUI& entry);
    /// Refreshes every entry in list order; the last one worn becomes current.
    void RefreshAll();

    static bool hasNotifi();
    /// The default shop skin sets 1 to 5 in that order, without `except` and without those the
    /// player bought (the victory bar's candidates).
    static std::vector<int32_t> GetDefaultShopSkinSetIds(const UserData& userData, int32_t except);
};
