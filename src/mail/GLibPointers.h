#pragma once
// Owning pointers for GLib and GMime objects, so that every reference a
// message takes is dropped when its part has been read.

#include <glib-object.h>

#include <memory>

namespace mail_detail {

struct GObjectUnref {
  void operator()(void* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFree {
  void operator()(void* memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFree>;

}  // namespace mail_detail
