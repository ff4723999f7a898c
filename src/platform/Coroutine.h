#pragma once

// The coroutine library under one name for both toolchains: g++ 12's C++ library has
// <coroutine>, while the libc++ of Debian's emscripten (3.1.6) still has only the draft's
// <experimental/coroutine>, whose types the compiler then looks up in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace turf::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace turf::coro
#else
#include <experimental/coroutine>
namespace turf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace turf::coro
#endif
