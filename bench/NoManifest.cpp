// Preloaded into a split by the benchmark (LD_PRELOAD) to time the same
// split without its manifest: creating a file named Manifest_*.jsonl fails
// as on a folder that refuses it, and the split goes on without one, as it
// does anywhere a manifest cannot be made. Nothing else is touched.

#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

bool IsManifest(const char* path, int flags) {
  if ((flags & O_CREAT) == 0 || path == nullptr) return false;
  const char* slash = std::strrchr(path, '/');
  const char* name = slash ? slash + 1 : path;
  const std::size_t length = std::strlen(name);
  return std::strncmp(name, "Manifest_", 9) == 0 && length > 6 &&
         std::strcmp(name + length - 6, ".jsonl") == 0;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? va_arg(args, mode_t) : 0;
}

template <typename Function>
Function Next(const char* symbol) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (IsManifest(path, flags)) return errno = EACCES, -1;
  static const auto next = Next<int (*)(const char*, int, ...)>("open");
  return next(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (IsManifest(path, flags)) return errno = EACCES, -1;
  static const auto next = Next<int (*)(const char*, int, ...)>("open64");
  return next(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (IsManifest(path, flags)) return errno = EACCES, -1;
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
  return next(dir, path, flags, mode);
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = ModeOf(flags, args);
  va_end(args);
  if (IsManifest(path, flags)) return errno = EACCES, -1;
  static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
  return next(dir, path, flags, mode);
}

}  // extern "C"
