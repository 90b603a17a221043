#pragma once
// Programmer-error checks that keep running: the failed condition is logged with its place and
// message, and the expression yields false so the caller can return a safe value, e.g.
//     if (!HW_ASSERT(parent != this, "a transform cannot be its own parent")) return;
// and log lines that are written once per call site (HW_WARN_ONCE, HW_ERROR_ONCE).

#include <spdlog/spdlog.h>

#include <mutex>

namespace hw::detail {

inline bool CheckOrLog(bool ok, const char* cond, const char* msg, const char* file, int line) {
    if (!ok) spdlog::error("{}:{}: check '{}' failed: {}", file, line, cond, msg);
    return ok;
}

}  // namespace hw::detail

#define HW_ASSERT(cond, msg) \
    (::hw::detail::CheckOrLog(static_cast<bool>(cond), #cond, msg, __FILE__, __LINE__))

// Logs a spdlog-formatted line the first time this call site is reached and never again (the
// arguments are not even evaluated after that), for conditions that would otherwise repeat
// every frame. Each expansion has its own flag, so two sites with the same text log once each;
// the flag is a std::once_flag, so concurrent first calls still log one line.
//     if (camera == nullptr) { HW_WARN_ONCE("no main camera, {} ignored", what); return; }
#define HW_WARN_ONCE(...) HW_DETAIL_LOG_ONCE(::spdlog::warn(__VA_ARGS__))
#define HW_ERROR_ONCE(...) HW_DETAIL_LOG_ONCE(::spdlog::error(__VA_ARGS__))

#define HW_DETAIL_LOG_ONCE(call)                             \
    do {                                                     \
        static ::std::once_flag hw_log_once_flag_;           \
        ::std::call_once(hw_log_once_flag_, [&] { call; }); \
    } while (false)
