#pragma once
// Paths in the platform's native form and their text form.
//
// A path holds UTF-8 bytes on every system; on Linux they are the bytes the
// system takes, so any byte sequence is a valid path. The system layer alone
// reaches the bytes to open what a path names.

#include <compare>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace platform {

// The path separator: the trailing-separator rule and the day folders use it.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr char16_t kPathSeparatorText = u'\\';
#else
inline constexpr char kPathSeparator = '/';
inline constexpr char16_t kPathSeparatorText = u'/';
#endif

class NativePath {
 public:
  NativePath() = default;
  // From the native bytes.
  NativePath(std::string bytes) : bytes_(std::move(bytes)) {}
  NativePath(const char* bytes) : bytes_(bytes) {}
  explicit NativePath(std::string_view bytes) : bytes_(bytes) {}

  bool Empty() const { return bytes_.empty(); }
  bool EndsWithSeparator() const { return !bytes_.empty() && bytes_.back() == kPathSeparator; }

  // Appends `name`, with a separator in between unless the path is empty or
  // already ends with one.
  NativePath& Append(const NativePath& name);
  friend NativePath operator/(NativePath path, const NativePath& name) {
    path.Append(name);
    return path;
  }
  // The path ending with one separator more unless it already ends with one.
  NativePath WithTrailingSeparator() const;
  // The path without its one trailing separator, if it has one.
  NativePath WithoutTrailingSeparator() const;

  // The part after the last separator once one trailing separator is dropped;
  // the whole path when it holds no separator.
  NativePath LastName() const;
  // The part up to and including the last separator; empty when there is none.
  NativePath Folder() const;
  bool IsAbsolute() const;
  bool HasSeparator() const { return bytes_.find(kPathSeparator) != std::string::npos; }
  bool Contains(std::string_view bytes) const { return bytes_.find(bytes) != std::string::npos; }
  // The last name's part from its last "." on; empty when it has no ".".
  NativePath Extension() const;
  // Same length, and the same bytes once a-z are taken for A-Z.
  bool EqualsIgnoringAsciiCase(const NativePath& other) const;

  friend bool operator==(const NativePath&, const NativePath&) = default;
  // Byte order (bytes compared as unsigned).
  friend std::strong_ordering operator<=>(const NativePath& a, const NativePath& b) {
    return a.bytes_.compare(b.bytes_) <=> 0;
  }

  // The system layer's access to the bytes.
  const std::string& Bytes() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }

 private:
  std::string bytes_;
};

std::ostream& operator<<(std::ostream& out, const NativePath& path);

// UTF-16 text of a path. Bytes that are no part of valid UTF-8 become lone
// surrogates U+DC80..U+DCFF, so TextToPath(PathToText(p)) == p for any bytes.
std::u16string PathToText(const NativePath& path);
// Path of a text: UTF-8, the surrogates U+DC80..U+DCFF back to their bytes;
// any other unpaired surrogate becomes U+FFFD (on Windows, where names are
// UTF-16, it is kept, so that text -> path -> text is exact there too).
NativePath TextToPath(std::u16string_view text);

}  // namespace platform
