// The program's locks. Code that may take a lock again on the same thread (the old critical
// sections) uses ReentrantLock; everything else uses the cheaper PlainLock.
#pragma once

#include <mutex>

using ReentrantLock = std::recursive_mutex;
using PlainLock = std::mutex;

template <class Lockable>
using LockGuard = std::lock_guard<Lockable>;
