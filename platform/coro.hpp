#pragma once
// One place that knows where the coroutine support lives: the standard header natively,
// the experimental one under the older libc++ that ships with the wasm toolchain.
#if defined(__EMSCRIPTEN__) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000)
#include <experimental/coroutine>
namespace th::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace th::coro
#else
#include <coroutine>
namespace th::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace th::coro
#endif
