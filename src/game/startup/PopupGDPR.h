#pragma once
// PopupGDPR: asks once per installation for consent to personalised ads. The answer is the
// preference "IronSource_Consent": 1 agreed, 2 declined; its presence alone keeps the popup
// away. Either button stores the answer, hides the popup and lets the loading go on.
//
// The consent text may hold link regions (<link="www.example.com/privacy">...</link>). A click
// on one opens it when its id contains "www"; the id is outside text, so it may only name a web
// page: an id without a scheme gets "https://", and one with another scheme or with control
// characters is refused. Links always go through the engine's link opener.
//
// Authored: text, btnAgree, btnNoAgree.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace hw {
class Button;
class Text;
}  // namespace hw
class FakeLoad;

class PopupGDPR : public hw::ComponentT<PopupGDPR>, public hw::IPointerClickHandler {
  public:
    static constexpr const char* kConsentKey = "IronSource_Consent";
    static constexpr int kAgreed = 1;
    static constexpr int kDeclined = 2;

    hw::Handle<hw::Text> text;
    hw::Handle<hw::Button> btnAgree;
    hw::Handle<hw::Button> btnNoAgree;
    hw::Handle<FakeLoad> fakeLoad;

    /// Called by FakeLoad on its first frame: loads at once when consent was given before,
    /// else shows the popup and waits for an answer.
    void SetUp(FakeLoad& load);
    void OnClickAgree();
    void OnClikNoAgree();

    void OnPointerClick(hw::PointerEventData& e) override;
    /// Opens a link region's id when it names a web page (see above); false when refused.
    static bool OpenLink(std::string_view linkId);
    /// The address a link id opens, or "" when it must not be opened.
    static std::string LinkTarget(std::string_view linkId);

  private:
    void Answer(int value);
    bool listening_ = false;
};
