// Reading the two texts.
#include "cli/input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/encoding.h"
#include "cli/error.h"
#include "core/storage.h"
#include "core/unique_any.h"

namespace dorvane::cli {
namespace {

// The most bytes the one trailing line end that a file's text leaves out can take: CR LF.
constexpr std::int64_t kLineEndBytes = 2;
// The first room for a stream, and the chunk in which a stream that holds a NUL byte (and so can
// be no text) is read on only to learn whether it is too long as well.
constexpr std::size_t kStreamRoom = std::size_t{1} << 16;
constexpr std::size_t kDiscardChunk = std::size_t{1} << 20;

std::string TooLong(const char* name) {
  return std::string(name) + ": too long: the two texts may hold at most " +
         std::to_string(kMaximumPairBytes) + " bytes together";
}

[[noreturn]] void ThrowUnreadable(const char* name, int error) {
  ThrowError(ErrorKind::kInput, std::string("cannot read ") + name + ": " + std::strerror(error));
}

constexpr const char* kStandardInputName = "standard input";

void CloseFile(std::FILE* file) noexcept {
  std::fclose(file);
}

// An open file, closed once; standard input is read but never closed.
class InputFile {
 public:
  InputFile(char** argv, int index)
      : name_(IsStandardInputName(argv[index]) ? kStandardInputName : argv[index]) {
    if (IsStandardInputName(argv[index])) {
      stream_ = OpenStandardInput();
    } else {
      opened_.reset(OpenArgumentFile(argv, index));
      stream_ = opened_.get();
    }
    if (stream_ == nullptr) ThrowUnreadable(name_, errno);
    size_ = RegularFileSize(stream_);
  }

  const char* name() const { return name_; }
  std::FILE* get() const { return stream_; }
  // The fewest bytes its text can hold as far as its size tells: 0 when the size is unknown.
  std::int64_t LeastTextBytes() const {
    if (!size_) return 0;
    // Sizes past the limit all count alike; the cap keeps the sum of two within range.
    const std::uint64_t capped =
        std::min<std::uint64_t>(*size_, kMaximumPairBytes + kLineEndBytes + 1);
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(capped) - kLineEndBytes);
  }
  std::optional<std::uint64_t> size() const { return size_; }

 private:
  const char* name_;
  UniqueAny<std::FILE*, &CloseFile> opened_;  // the file opened here; none for standard input
  std::FILE* stream_ = nullptr;               // what is read: that file or standard input
  std::optional<std::uint64_t> size_;
};

// A text block that grows by doubling, up to a fixed room.
class GrowingText {
 public:
  explicit GrowingText(std::size_t room)
      : bytes_(static_cast<char*>(AllocateBlock(room + 1))), room_(room) {}

  // Room for at least one more byte, no more than `most` in all.
  void MakeRoom(std::size_t most) {
    if (length_ < room_) return;
    const std::size_t room = std::min(room_ * 2, most);
    char* bytes = static_cast<char*>(AllocateBlock(room + 1));
    std::memcpy(bytes, bytes_.get(), length_);
    bytes_.reset(bytes);
    room_ = room;
  }
  char* end() { return bytes_.get() + length_; }
  std::size_t spare() const { return room_ - length_; }
  std::size_t length() const { return length_; }
  void Grow(std::size_t n) { length_ += n; }
  // Cuts one trailing LF or CR LF.
  void CutLineEnd() {
    const char* bytes = bytes_.get();
    if (length_ > 0 && bytes[length_ - 1] == '\n') {
      --length_;
      if (length_ > 0 && bytes[length_ - 1] == '\r') --length_;
    }
  }
  Text Finish() {
    bytes_.get()[length_] = '\0';
    return Text::Adopt(bytes_.release());
  }

 private:
  UniqueAny<char*, &ReleaseBlock> bytes_;
  std::size_t room_;
  std::size_t length_ = 0;
};

// The text of an open file when it holds at most `budget` bytes after its trailing line end is
// cut; reads at most budget + kLineEndBytes + 1 bytes.
Text ReadText(const InputFile& input, std::int64_t budget) {
  const auto most = static_cast<std::size_t>(budget + kLineEndBytes + 1);
  const std::size_t first_room =
      input.size() ? static_cast<std::size_t>(std::min<std::uint64_t>(*input.size() + 1, most))
                   : std::min(kStreamRoom, most);
  GrowingText text(std::max<std::size_t>(first_room, 1));
  std::size_t total = 0;  // bytes read, kept or not
  bool holds_nul = false;
  std::vector<char> discard;
  while (total < most) {
    std::size_t wanted = most - total;
    std::size_t got = 0;
    if (!holds_nul) {
      text.MakeRoom(most);
      wanted = std::min(wanted, text.spare());
      got = std::fread(text.end(), 1, wanted, input.get());
      holds_nul = std::memchr(text.end(), '\0', got) != nullptr;
      text.Grow(got);
    } else {
      discard.resize(kDiscardChunk);
      wanted = std::min(wanted, discard.size());
      got = std::fread(discard.data(), 1, wanted, input.get());
    }
    total += got;
    if (got < wanted) {
      if (std::ferror(input.get()) != 0) ThrowUnreadable(input.name(), errno);
      break;
    }
  }
  if (total >= most) ThrowError(ErrorKind::kInput, TooLong(input.name()));
  if (holds_nul) {
    ThrowError(ErrorKind::kInput,
               std::string(input.name()) + ": holds a NUL byte, which no text can hold");
  }
  text.CutLineEnd();
  if (static_cast<std::int64_t>(text.length()) > budget) {
    ThrowError(ErrorKind::kInput, TooLong(input.name()));
  }
  return text.Finish();
}

// The operand's bytes; throws naming it (never with a stand-in character) when the encoding
// cannot hold it.
std::string OperandBytes(char** argv, int index, const char* which, const UnitScheme& scheme) {
  std::optional<std::string> bytes = ArgumentBytes(argv, index, scheme);
  if (!bytes) {
    ThrowError(ErrorKind::kInput, std::string("the ") + which + " text (argument " +
                                      std::to_string(index) + ") holds characters that " +
                                      EncodingName(scheme) +
                                      " cannot represent; --encoding utf-8 takes every one");
  }
  return std::move(*bytes);
}

}  // namespace

bool IsStandardInputName(const char* name) {
  return std::strcmp(name, "-") == 0;
}

TextPair OperandPair(char** argv, int first_index, int second_index, const UnitScheme& scheme) {
  const std::string first = OperandBytes(argv, first_index, "first", scheme);
  const std::string second = OperandBytes(argv, second_index, "second", scheme);
  if (static_cast<std::int64_t>(first.size()) + static_cast<std::int64_t>(second.size()) >
      kMaximumPairBytes) {
    ThrowError(ErrorKind::kInput, TooLong("the operands"));
  }
  return TextPair{TextFromBytes(first.data(), static_cast<std::int32_t>(first.size())),
                  TextFromBytes(second.data(), static_cast<std::int32_t>(second.size()))};
}

TextPair FilePair(char** argv, int first_index, int second_index) {
  // Both are opened and measured before either is read.
  const InputFile first(argv, first_index);
  const InputFile second(argv, second_index);
  if (first.LeastTextBytes() > kMaximumPairBytes) {
    ThrowError(ErrorKind::kInput, TooLong(first.name()));
  }
  if (first.LeastTextBytes() + second.LeastTextBytes() > kMaximumPairBytes) {
    ThrowError(ErrorKind::kInput, TooLong(second.name()));
  }
  TextPair pair;
  pair.first = ReadText(first, kMaximumPairBytes - second.LeastTextBytes());
  pair.second = ReadText(second, kMaximumPairBytes - ByteLength(pair.first));
  return pair;
}

}  // namespace dorvane::cli
