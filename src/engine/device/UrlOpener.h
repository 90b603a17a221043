#pragma once
// Opens a link in the system's browser or store. Every opener goes through one gate: only
// absolute http and https addresses without spaces or control characters pass; anything else
// (file:, javascript:, custom schemes, text that an external launcher could read as options)
// is logged and refused, because the address may come from remote configuration.

#include <string>
#include <string_view>

namespace hw {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;

    /// True when the link was handed to the system.
    bool OpenURL(std::string_view url);

    static bool IsAllowed(std::string_view url);

  protected:
    /// Called only with links that passed IsAllowed.
    virtual bool OpenAllowed(const std::string& url) = 0;
};

}  // namespace hw
