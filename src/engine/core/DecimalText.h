#pragma once
// Whole-text decimal reads of floating-point numbers, as std::from_chars does them (no leading
// blanks or '+', no hex prefix, out-of-range values refused, the "C" locale). Some standard
// libraries (the web compiler's libc++) have from_chars for integers only; there the read goes
// through strtod with the same rules checked first.

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace hw {

/// The strtod form of ReadWholeDouble (used where from_chars cannot read doubles).
inline bool ReadWholeDoubleByStrtod(const char* begin, const char* end, double& out) {
    if (begin == end || *begin == '+' || *begin == ' ' || (*begin >= '\t' && *begin <= '\r'))
        return false;
    const std::string text(begin, end);
    if (text.find_first_of("xX") != std::string::npos) return false;
    char* stop = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || errno == ERANGE) return false;
    out = v;
    return true;
}

/// True when [begin, end) is exactly one floating-point number, stored in `out`.
inline bool ReadWholeDouble(const char* begin, const char* end, double& out) {
#if defined(_LIBCPP_VERSION)
    return ReadWholeDoubleByStrtod(begin, end, out);
#else
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end;
#endif
}

}  // namespace hw
