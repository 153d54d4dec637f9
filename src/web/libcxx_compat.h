// Included ahead of every core source in the browser build. The libc++ of
// Debian's emscripten (3.1.6) predates std::make_unique_for_overwrite, which
// the core uses for bitmaps it paints in full; this supplies it, as later
// libc++ versions define it, so that the core compiles unchanged.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {

template <class T>
  requires(!is_array_v<T>)
unique_ptr<T> make_unique_for_overwrite() {
  return unique_ptr<T>(new T);
}

template <class T>
  requires is_unbounded_array_v<T>
unique_ptr<T> make_unique_for_overwrite(size_t count) {
  return unique_ptr<T>(new remove_extent_t<T>[count]);
}

}  // namespace std
#endif
