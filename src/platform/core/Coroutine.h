#pragma once
// The coroutine types routines are made of. The browser build's C++ library (LLVM 14's libc++)
// still keeps them under std::experimental, where its compiler looks for them too.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
