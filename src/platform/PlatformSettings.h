#pragma once
// PlatformSettings: the product settings of the SDK stand-ins (ad keys, unit ids, service
// addresses, accounts, simulated network behaviour), read from one JSON file in the assets.
// Keys are dotted paths into nested objects ("ads.appKey"). A missing file, a file that is not
// JSON, or a key that is missing or has the wrong type gives the caller's default; a malformed
// file or a present-but-wrong key is warned about once, naming the file and the key. Values are
// never logged: several are secrets.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw::platform {

class PlatformSettings {
  public:
    PlatformSettings() = default;
    static PlatformSettings FromFile(const std::filesystem::path& file);
    /// `where` names the source in warnings.
    static PlatformSettings FromJson(std::string_view text, std::string where);

    std::string String(std::string_view key, std::string_view fallback) const;
    int64_t Int(std::string_view key, int64_t fallback) const;
    double Number(std::string_view key, double fallback) const;
    bool Bool(std::string_view key, bool fallback) const;
    bool Has(std::string_view key) const { return Find(key) != nullptr; }

    const std::string& source() const { return where_; }

  private:
    const nlohmann::json* Find(std::string_view key) const;
    void WarnOnce(std::string_view key, std::string_view expected) const;

    nlohmann::json root_ = nlohmann::json::object();
    std::string where_ = "platform settings";
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace hw::platform
