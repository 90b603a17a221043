/*
 * Builds a full-screen ad out of UI objects and drives it by elapsed time. Open creates a root
 * object that survives scene changes, hands it the content, then lets Build make the elements and
 * Refresh fill in the first texts. From then on Update adds the frame's unscaled time and Refresh
 * derives the countdowns, the close button and the reward from it. An overlay ends through Finish,
 * Dismiss or OnDestroy, and whichever comes first sets closed_, which turns the others into
 * no-ops.
 */
#include "platform/ads/AdOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace hw::platform {

namespace {

constexpr hw::Color kBackdrop = hw::Color::FromHex(0x101321FF);
constexpr hw::Color kHeader = hw::Color::FromHex(0x00000059);
constexpr hw::Color kMuted = hw::Color::FromHex(0xC9CDD8FF);
constexpr hw::Color kCreative = hw::Color::FromHex(0x2F6FDEFF);
constexpr hw::Color kAccent = hw::Color::FromHex(0xFFC83DFF);
constexpr hw::Color kInk = hw::Color::FromHex(0x1B1E2BFF);
constexpr hw::Color kPill = hw::Color::FromHex(0xFFFFFF33);

// Layout of one element relative to its parent; the defaults centre it. Where both anchors meet on
// an axis, size is the extent itself; where they span the parent, size is added to that span, so
// {0, 170} with x anchors 0 and 1 is a full-width strip 170 high.
struct Place {
    hw::Vec2 anchorMin{0.5f, 0.5f};
    hw::Vec2 anchorMax{0.5f, 0.5f};
    hw::Vec2 pivot{0.5f, 0.5f};
    hw::Vec2 pos;
    hw::Vec2 size;
};

hw::GameObject& Element(hw::GameObject& parent, const char* name, const Place& p) {
    hw::GameObject& go = parent.engine().CreateGameObject(name, &parent.transform());
    auto* rt = go.AddComponent<hw::RectTransform>();
    rt->anchorMin = p.anchorMin;
    rt->anchorMax = p.anchorMax;
    rt->pivot = p.pivot;
    rt->anchoredPosition = p.pos;
    rt->sizeDelta = p.size;
    return go;
}

hw::Image* Fill(hw::GameObject& go, hw::Color c, bool raycast) {
    auto* img = go.AddComponent<hw::Image>();
    img->color = c;
    img->raycastTarget = raycast;
    return img;
}

hw::Text* Label(hw::GameObject& go, std::string text, float size, hw::Color c,
                hw::FontId font = hw::kFontRegular, hw::HAlign align = hw::HAlign::Center) {
    auto* t = go.AddComponent<hw::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = c;
    t->font = font;
    t->hAlign = align;
    t->raycastTarget = false;
    return t;
}

// A label filling its parent.
hw::Text* InnerLabel(hw::GameObject& parent, const char* name, std::string text, float size,
                     hw::Color c, hw::FontId font = hw::kFontBold) {
    hw::GameObject& go = Element(parent, name, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    return Label(go, std::move(text), size, c, font);
}

// Rounds up, so a countdown reads 1 until its time has fully run out: 4.2 gives 5, 0.1 gives 1,
// and 0 or less gives 0.
int CeilSeconds(float s) {
    return s <= 0 ? 0 : static_cast<int>(std::ceil(s));
}

}  // namespace

AdOverlay* AdOverlay::Open(const AdOverlayContent& content) {
    hw::Engine* engine = hw::Engine::CurrentOrNull();
    if (engine == nullptr) return nullptr;
    hw::GameObject& root = engine->CreateGameObject(kObjectName);
    engine->scenes().DontDestroyOnLoad(root);
    auto* overlay = root.AddComponent<AdOverlay>();
    // Must be set before Build, which takes the sorting order, the headline and the rewarded
    // layout from it.
    overlay->content = content;
    overlay->Build();
    overlay->Refresh();
    return overlay;
}

void AdOverlay::Build() {
    hw::GameObject& root = gameObject();
    root.AddComponent<hw::Canvas>()->sortingOrder = content.sortingOrder;
    const bool rewardedVideo = content.rewardAfterSec >= 0;

    // Swallows every touch meant for the game underneath.
    hw::GameObject& backdrop = Element(root, "Backdrop", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    Fill(backdrop, kBackdrop, true);

    hw::GameObject& header = Element(root, "Header", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 170}});
    Fill(header, kHeader, false);
    hw::GameObject& adLabel =
        Element(header, "AdLabel", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {48, 0}, {620, 100}});
    Label(adLabel, "Advertisement", 52, kMuted, hw::kFontRegular, hw::HAlign::Left);

    // Where the close button will be, the seconds until it comes.
    hw::GameObject& countdown =
        Element(header, "Countdown", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {320, 120}});
    Fill(countdown, kPill, false);
    countdownText_ =
        InnerLabel(countdown, "Seconds", "", 50, hw::Color::White(), hw::kFontRegular)->handle();
    countdown_ = countdown.handle();

    hw::GameObject& close =
        Element(header, "CloseButton", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {240, 120}});
    Fill(close, hw::Color::White(), true);
    InnerLabel(close, "Label", "Close", 56, kInk);
    // The button listeners hold a handle instead of `this`, and look the overlay up again on each
    // press before they use it.
    auto self = handle();
    close.AddComponent<hw::Button>()->onClick.AddListener([self] {
        if (AdOverlay* o = self.Get()) o->PressClose();
    });
    // Sits on the same spot as the countdown and starts hidden; Refresh swaps the two when closing
    // is allowed.
    close.SetActive(false);
    close_ = close.handle();

    // The "creative": the part of an ad that takes a player away when tapped.
    hw::GameObject& creative = Element(
        root, "Creative", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {920, 1180}});
    Fill(creative, kCreative, true);
    creative.AddComponent<hw::Button>()->onClick.AddListener([self] {
        if (AdOverlay* o = self.Get()) o->Click();
    });
    hw::GameObject& headline = Element(
        creative, "Headline", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 400}, {860, 160}});
    Label(headline, content.headline, 96, hw::Color::White(), hw::kFontBold);
    hw::GameObject& body =
        Element(creative, "Body", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {860, 360}});
    Label(body,
          rewardedVideo ? "Watch to the end\nto earn your reward." : "A real ad would\nplay here.",
          64, hw::Color::White());
    hw::GameObject& cta =
        Element(creative, "Cta", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {600, 160}});
    // Takes no raycast, so it does not catch the tap meant for the creative's button behind it.
    Fill(cta, kAccent, false);
    InnerLabel(cta, "Label", "Learn more", 66, kInk);

    // Without a reward these handles stay empty, and Refresh returns before it reaches them.
    if (rewardedVideo) {
        hw::GameObject& reward =
            Element(root, "Reward", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -190}, {0, 110}});
        rewardText_ = Label(reward, "", 62, kAccent, hw::kFontBold)->handle();
        // Said while it still holds: the close button comes before the reward does.
        hw::GameObject& warning =
            Element(root, "Forfeit", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -290}, {0, 80}});
        Label(warning, "Closing before then gives no reward", 44, kMuted);
        forfeit_ = warning.handle();
        hw::GameObject& bar =
            Element(root, "Progress", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 28}});
        Fill(bar, kPill, false);
        hw::GameObject& fill = Element(bar, "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
        hw::Image* img = Fill(fill, kAccent, false);
        img->type = hw::Image::Type::Filled;
        img->fillMethod = hw::Image::FillMethod::Horizontal;
        img->fillAmount = 0;
        progress_ = img->handle();
    }
}

hw::GameObject* AdOverlay::closeButton() const {
    return close_.Get();
}

void AdOverlay::Update() {
    if (closed_) return;
    elapsed_ += engine().clock().unscaledDeltaTime();
    Refresh();
    // closed_ is tested a second time because Refresh may have run onReward, and that callback can
    // close the overlay.
    if (closed_ || content.autoCloseSec < 0) return;
    // The later of the two countdowns counts. Closing at 5 s, a reward at 15 s and autoCloseSec 1
    // end the ad at 16 s; with no reward (-1) the same ad ends at 6 s.
    const float ranOut = std::max(content.closeAfterSec, content.rewardAfterSec);
    if (closeShown_ && elapsed_ >= ranOut + content.autoCloseSec) PressClose();
}

// Texts change only when the shown whole second does, so a frame builds no string.
void AdOverlay::Refresh() {
    // Done before the countdown text, so no "Close in 0" is written once the button is out.
    if (!closeShown_ && elapsed_ >= content.closeAfterSec) {
        closeShown_ = true;
        if (hw::GameObject* c = countdown_.Get()) c->SetActive(false);
        if (hw::GameObject* c = close_.Get()) c->SetActive(true);
    }
    if (!closeShown_) {
        const int left = CeilSeconds(content.closeAfterSec - elapsed_);
        // shownCountdown_ starts at -1, which CeilSeconds cannot return, so the first Refresh
        // always writes the text.
        if (left != shownCountdown_)
            if (hw::Text* t = countdownText_.Get()) t->SetText("Close in " + std::to_string(left));
        shownCountdown_ = left;
    }
    if (content.rewardAfterSec < 0) return;
    // A reward time of 0 shows a full bar and avoids dividing by zero.
    if (hw::Image* p = progress_.Get())
        p->fillAmount =
            content.rewardAfterSec > 0 ? std::min(1.0f, elapsed_ / content.rewardAfterSec) : 1.0f;
    const int left = CeilSeconds(content.rewardAfterSec - elapsed_);
    if (left != shownReward_) {
        if (hw::Text* t = rewardText_.Get())
            t->SetText(left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned");
        shownReward_ = left;
    }
    if (!rewarded_ && elapsed_ >= content.rewardAfterSec) {
        // Set before the callback runs, so that a close from inside it already reports the ad as
        // rewarded and the reward cannot fire twice.
        rewarded_ = true;
        if (hw::GameObject* w = forfeit_.Get()) w->SetActive(false);
        if (onReward) {
            // The local copy keeps the function alive while it runs, even if the overlay's own
            // member goes away.
            auto fn = onReward;  // may close this very overlay
            fn();
        }
    }
}

// Shared by the button, the automatic close and scripted presses, so all of them are bound by the
// same countdown.
bool AdOverlay::PressClose() {
    if (closed_ || !closeShown_) return false;
    Finish();
    return true;
}

void AdOverlay::Click() {
    if (closed_) return;
    if (onClicked) {
        auto fn = onClicked;
        fn();
    }
}

// Everything needed after Destroy is taken into locals first: the callback is moved out and the
// reward flag copied, so no member is read once the object is given up. closed_ is set before
// that, which makes OnDestroy return without a second onClosed.
void AdOverlay::Finish() {
    closed_ = true;
    auto fn = std::move(onClosed);
    onClosed = nullptr;
    const bool rewarded = rewarded_;
    engine().Destroy(gameObject());
    if (fn) fn(rewarded);
}

// Marks the overlay closed before destroying it, so OnDestroy stays silent as well.
void AdOverlay::Dismiss() {
    if (closed_) return;
    closed_ = true;
    onClosed = nullptr;
    engine().Destroy(gameObject());
}

// Reached with closed_ still false only if something else destroyed the object. The owner is then
// told through onClosed, with the reward state reached so far, and can leave its showing state.
void AdOverlay::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    auto fn = std::move(onClosed);
    onClosed = nullptr;
    if (fn) fn(rewarded_);
}

}  // namespace hw::platform
