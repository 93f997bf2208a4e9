#pragma once
// The TAB-separated fields of a line's code page 936 bytes, found on demand
// with 64-byte TAB masks. They are the fields of the decoded line (see
// raw_fields.h).

#include <bit>
#include <cstdint>
#include <string_view>

#include "logdata/scan/byte_masks.h"

// The TAB bytes of a text, in order.
class TTabCursor {
 public:
  explicit TTabCursor(std::string_view text) : text_(text) { mask_ = BlockMask(); }
  // `firstTabs`: the TABs among the text's first 64 bytes still to be given
  // (none at or beyond the text's end); later blocks are searched.
  TTabCursor(std::string_view text, std::uint64_t firstTabs) : text_(text), mask_(firstTabs) {}

  // The next TAB, or the end of the text when none is left.
  const char* Next() {
    while (mask_ == 0) {
      block_ += bytemask::kWide;
      if (block_ >= text_.size()) return text_.data() + text_.size();
      mask_ = BlockMask();
    }
    const std::size_t tab = block_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return text_.data() + tab;
  }

 private:
  // TABs among the 64 bytes from block_ on that lie within the text.
  std::uint64_t BlockMask() const {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    if (size - block_ >= bytemask::kWide) return bytemask::WideEqualTo(data + block_, '\t');
    if (size >= bytemask::kWide) {
      const std::size_t last = size - bytemask::kWide;
      return bytemask::WideEqualTo(data + last, '\t') >> (block_ - last);
    }
    std::uint64_t mask = 0;
    for (std::size_t i = block_; i < size; ++i) {
      if (data[i] == '\t') mask |= std::uint64_t{1} << (i - block_);
    }
    return mask;
  }

  std::string_view text_;
  std::size_t block_ = 0;  // offset of the block that mask_ covers
  std::uint64_t mask_ = 0;
};

// Fields 0 to kMaxField of one line, each found when first asked for.
class TLineFields {
 public:
  static constexpr int kMaxField = 12;

  explicit TLineFields(std::string_view line)
      : tabs_(line), end_(line.data() + line.size()), next_(line.data()) {}
  // With the TABs among the line's first 64 bytes known (see TTabCursor):
  // the fields they end are taken at once.
  TLineFields(std::string_view line, std::uint64_t firstTabs)
      : tabs_(line, 0), end_(line.data() + line.size()), next_(line.data()) {
    for (; firstTabs != 0 && found_ <= kMaxField; firstTabs &= firstTabs - 1) {
      const char* const tab = line.data() + std::countr_zero(firstTabs);
      starts_[found_] = next_;
      ends_[found_] = tab;
      next_ = tab + 1;
      ++found_;
    }
  }

  // The bytes of field `k` (at most kMaxField); empty when the line has fewer
  // fields.
  std::string_view Field(int k) {
    while (found_ <= k) FindNext();
    return std::string_view(starts_[k], static_cast<std::size_t>(ends_[k] - starts_[k]));
  }

 private:
  void FindNext() {
    const char* const tab = next_ == end_ ? end_ : tabs_.Next();
    starts_[found_] = next_;
    ends_[found_] = tab;
    next_ = tab == end_ ? end_ : tab + 1;
    ++found_;
  }

  TTabCursor tabs_;
  const char* end_;
  const char* next_;  // where the next field starts; end_ after the last
  int found_ = 0;
  const char* starts_[kMaxField + 1];
  const char* ends_[kMaxField + 1];
};
