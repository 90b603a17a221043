#include "engine/device/UrlOpener.h"

#include <cctype>

#include <spdlog/spdlog.h>

namespace hw {

namespace {

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The refused text may hold line breaks or escape codes; the log shows them as \xNN so one
// refusal stays one log line.
std::string Printable(std::string_view s) {
    std::string out;
    for (char ch : s.substr(0, 200)) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

bool UrlOpener::OpenURL(std::string_view url) {
    if (!IsAllowed(url)) {
        spdlog::warn("refused to open link '{}': only http and https links are opened",
                     Printable(url));
        return false;
    }
    return OpenAllowed(std::string(url));
}

}  // namespace hw
