#include "stack.h"

#include <pthread.h>

#include <cstdint>

size_t stack_room() {
  const auto here =
      reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#ifdef __GLIBC__
  // The main thread's stack as glibc finds it: its lowest address is the
  // limit of "ulimit -s" below its top.
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    return 0;
  void* lowest = nullptr;
  size_t size = 0;
  int error = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  const auto low = reinterpret_cast<std::uintptr_t>(lowest);
  if (error != 0 || here < low)
    return 0;
  return here - low;
#else
  (void)here;
  return 0;
#endif
}
