#pragma once
// Search for one byte string over a large buffer.

#include <string>
#include <string_view>

class TByteSearcher {
 public:
  TByteSearcher() = default;
  explicit TByteSearcher(std::string_view needle) : needle_(needle) {}

  // Start of the first occurrence that lies wholly in [from, end); `end` when
  // there is none. An empty needle is found at `from`.
  const char* Find(const char* from, const char* end) const;
  std::size_t Size() const { return needle_.size(); }
  std::string_view Bytes() const { return needle_; }

 private:
  std::string needle_;
};
