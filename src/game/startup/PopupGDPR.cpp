/*
 * Gates loading behind a stored consent answer and opens web links from the consent text. SetUp
 * either finds an earlier answer and calls LoadData at once, or shows the popup and wires the
 * buttons, whose handlers both go through Answer to store the choice, hide the popup and resume
 * loading. Clicks on the text take a separate path: the link id under the pointer is turned into
 * an address by LinkTarget, and only a non-empty result reaches the link opener.
 */
#include "game/startup/PopupGDPR.h"

#include <spdlog/spdlog.h>

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/device/UrlOpener.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/startup/FakeLoad.h"
#include "game/toolkit/Services.h"

namespace {

// "mailto:", "javascript:", "intent:" ... : letters, digits, + - . before the first ':', none of
// it a host (a host has a dot: "www.example.com:8080" is an address with a port, not a scheme).
bool HasOtherScheme(std::string_view id) {
    if (id.find("://") != std::string_view::npos) return true;
    const size_t colon = id.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(id[0]))) return false;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(id[i]);
        if (c == '.') return false;
        if (!std::isalnum(c) && c != '+' && c != '-') return false;
    }
    return true;
}

}  // namespace

std::string PopupGDPR::LinkTarget(std::string_view id) {
    for (char ch : id) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) return {};
    }
    if (id.find("www") == std::string_view::npos) return {};
    // A complete web address is opened as written; any other scheme never.
    if (hw::UrlOpener::IsAllowed(id)) return std::string(id);
    if (HasOtherScheme(id)) return {};
    std::string url = "https://" + std::string(id);
    // The completed address has to pass the same check as one written out in full.
    return hw::UrlOpener::IsAllowed(url) ? url : std::string{};
}

bool PopupGDPR::OpenLink(std::string_view linkId) {
    const std::string url = LinkTarget(linkId);
    if (url.empty()) {
        // Ids without "www" are plain marks in the text; anything else is worth a line.
        if (linkId.find("www") != std::string_view::npos)
            spdlog::warn("consent: link '{}' is not a web address; not opened",
                         std::string(linkId.substr(0, 200)));
        return false;
    }
    if (Services::links == nullptr) {
        spdlog::warn("consent: no link opener; {} is not opened", url);
        return false;
    }
    spdlog::info("consent: opening {}", url);
    return Services::links->OpenURL(url);
}

void PopupGDPR::SetUp(FakeLoad& load) {
    // Kept before the early return, since Answer later needs it to resume loading.
    fakeLoad = load.handle();
    if (Services::prefs != nullptr && Services::prefs->HasKey(kConsentKey)) {
        gameObject().SetActive(false);
        load.LoadData();
        return;
    }
    gameObject().SetActive(true);
    // Keeps a repeated SetUp from adding the listeners again, which would make one click answer
    // twice.
    if (listening_) return;
    listening_ = true;
    // The listeners hold a handle instead of `this`, so a click after the popup is destroyed does
    // nothing.
    hw::Handle<PopupGDPR> self = handle();
    if (hw::Button* b = btnAgree.Get())
        b->onClick.AddListener([self] {
            if (PopupGDPR* p = self.Get()) p->OnClickAgree();
        });
    if (hw::Button* b = btnNoAgree.Get())
        b->onClick.AddListener([self] {
            if (PopupGDPR* p = self.Get()) p->OnClikNoAgree();
        });
}

void PopupGDPR::OnClickAgree() { Answer(kAgreed); }

void PopupGDPR::OnClikNoAgree() { Answer(kDeclined); }

// Loading goes on even when the answer can't be stored; without the key, a later SetUp shows the
// popup again.
void PopupGDPR::Answer(int value) {
    if (Services::prefs != nullptr)
        Services::prefs->SetInt(kConsentKey, value);
    else
        spdlog::warn("consent: no preference store; the answer is not kept");
    gameObject().SetActive(false);
    if (FakeLoad* load = fakeLoad.Get()) load->LoadData();
}

void PopupGDPR::OnPointerClick(hw::PointerEventData& e) {
    hw::Text* label = text.Get();
    if (label == nullptr) return;
    const std::string id = label->FindLinkAt(e.position);
    if (!id.empty()) OpenLink(id);
}
