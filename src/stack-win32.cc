#include "stack.h"

#include <windows.h>

#include <cstdint>

size_t stack_room() {
  // The stack is one reservation; its lowest pages are the guard the
  // system keeps, which are left out.
  const size_t kGuard = 64 * 1024;
  void* frame = __builtin_frame_address(0);
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(frame, &region, sizeof region) == 0)
    return 0;
  const auto here = reinterpret_cast<std::uintptr_t>(frame);
  const auto low = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  return here - low > kGuard ? here - low - kGuard : 0;
}
