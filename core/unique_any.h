// One owner for every kind of handle: UniqueAny<Handle, Close> holds a handle and gives it to
// Close exactly once, when it is dropped or replaced. Move-only, so that no two owners hold the
// same handle. Each owner of the tool is one line on top of it, as a text's block (core/text.h)
// and a file the command line opens (cli/input.cpp):
//
//   UniqueAny<char*, &ReleaseBlock> bytes_;
//   UniqueAny<std::FILE*, &CloseFile> opened_;
//
// The empty value is Handle{} (a null pointer); Close is never called for it.
#pragma once

#include <utility>

namespace dorvane {

template <typename Handle, auto Close>
class UniqueAny {
 public:
  using HandleType = Handle;

  constexpr UniqueAny() noexcept = default;
  constexpr explicit UniqueAny(Handle handle) noexcept : handle_(handle) {}
  UniqueAny(const UniqueAny&) = delete;
  UniqueAny& operator=(const UniqueAny&) = delete;
  UniqueAny(UniqueAny&& other) noexcept : handle_(other.release()) {}
  UniqueAny& operator=(UniqueAny&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~UniqueAny() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Handle{}; }

  // Gives up the handle without closing it.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, Handle{}); }
  // Closes the handle held (if any) and holds the new one.
  void reset(Handle handle = Handle{}) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Handle{}) Close(old);
  }

 private:
  Handle handle_{};
};

}  // namespace dorvane
