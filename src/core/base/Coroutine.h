#pragma once

// The one place that knows where the coroutine support library lives. The desktop compilers ship
// <coroutine>; the web toolchain's standard library only has <experimental/coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace sizeway::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace sizeway::coro
#else
#include <experimental/coroutine>
namespace sizeway::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace sizeway::coro
#endif
