#pragma once
// Clang's thread-safety annotations. Built with clang (where -Wthread-safety is on), the
// compiler checks that state marked VB_GUARDED_BY is touched only with its lock held and
// that a function marked VB_REQUIRES is called only with it held; other compilers see
// nothing. Only a lock type marked VB_CAPABILITY can guard (the standard mutexes are not
// marked), and only a guard marked VB_SCOPED_CAPABILITY counts as holding it.
#if defined(__clang__)
#define VB_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define VB_THREAD_ANNOTATION(x)
#endif

#define VB_CAPABILITY(name) VB_THREAD_ANNOTATION(capability(name))
#define VB_SCOPED_CAPABILITY VB_THREAD_ANNOTATION(scoped_lockable)
#define VB_GUARDED_BY(lock) VB_THREAD_ANNOTATION(guarded_by(lock))
#define VB_REQUIRES(...) VB_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define VB_EXCLUDES(...) VB_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define VB_ACQUIRE(...) VB_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define VB_RELEASE(...) VB_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define VB_TRY_ACQUIRE(...) VB_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define VB_ASSERT_CAPABILITY(lock) VB_THREAD_ANNOTATION(assert_capability(lock))
#define VB_NO_THREAD_SAFETY_ANALYSIS VB_THREAD_ANNOTATION(no_thread_safety_analysis)
