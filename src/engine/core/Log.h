#pragma once
// Programmer-error checks that keep running: the failed condition is logged with its place and
// message, and the expression yields false so the caller can return a safe value, e.g.
//     if (!HW_ASSERT(parent != this, "a transform cannot be its own parent")) return;

#include <spdlog/spdlog.h>

namespace hw::detail {

inline bool CheckOrLog(bool ok, const char* cond, const char* msg, const char* file, int line) {
    if (!ok) spdlog::error("{}:{}: check '{}' failed: {}", file, line, cond, msg);
    return ok;
}

}  // namespace hw::detail

#define HW_ASSERT(cond, msg) \
    (::hw::detail::CheckOrLog(static_cast<bool>(cond), #cond, msg, __FILE__, __LINE__))
