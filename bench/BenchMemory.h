// Memory figures for benchmarks: bytes the allocator holds, and the process's peak resident size
// since the last reset (Linux: /proc/self/clear_refs and VmHWM).
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstring>

inline double HeapBytesInUse() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd);
}

inline void ResetPeakResident() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Kilobytes: VmHWM (peak) or VmRSS (now).
inline double ResidentKB(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb;
}
