#pragma once
// The standard coroutine support under its C++20 names. Older standard libraries (the web
// compiler's libc++) ship it only as <experimental/coroutine>; its names are brought into std
// so code is written once.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
