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
  TTabCursor() = default;
  explicit TTabCursor(std::string_view text) : text_(text) { mask_ = BlockMask(); }
  // `firstTabs`: the TABs among the text's first 64 bytes still to be given
  // (none at or beyond the text's end); later blocks are searched.
  TTabCursor(std::string_view text, std::uint64_t firstTabs) : text_(text), mask_(firstTabs) {}
  // `secondTabs`: the same for the next 64 bytes.
  TTabCursor(std::string_view text, std::uint64_t firstTabs, std::uint64_t secondTabs)
      : text_(text), mask_(firstTabs), second_(secondTabs), secondKnown_(true) {}

  // The next TAB, or the end of the text when none is left.
  const char* Next() {
    while (mask_ == 0) {
      block_ += bytemask::kWide;
      if (block_ >= text_.size()) return text_.data() + text_.size();
      mask_ = secondKnown_ ? second_ : BlockMask();
      secondKnown_ = false;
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
  std::uint64_t second_ = 0;
  bool secondKnown_ = false;  // second_ holds the block at 64
};

// Fields 0 to kMaxField of one line, each found when first asked for.
class TLineFields {
 public:
  static constexpr int kMaxField = 12;

  // Whether fields `from` to `to` - 1 are all non-empty.
  bool NoneEmpty(int from, int to) {
    for (int k = from; k < to; ++k) {
      if (Field(k).empty()) return false;
    }
    return true;
  }

  explicit TLineFields(std::string_view line)
      : tabs_(line), end_(line.data() + line.size()), next_(line.data()) {}
  // With the TABs among the line's first 64 bytes known (see TTabCursor):
  // the fields they end are taken at once.
  TLineFields(std::string_view line, std::uint64_t firstTabs)
      : tabs_(line, 0), end_(line.data() + line.size()), next_(line.data()) {
    TakeTabs(line.data(), firstTabs);
  }

  // With the TABs among the line's first 128 bytes known, bit i of word k for
  // byte 64 k + i (none at or beyond the line's end): fields up to
  // `eagerField` are taken at once, later ones when asked for.
  TLineFields(std::string_view line, std::uint64_t tabs0, std::uint64_t tabs1, int eagerField)
      : end_(line.data() + line.size()), next_(line.data()) {
    TakeTabs(line.data(), tabs0, eagerField);
    if (tabs0 == 0) TakeTabs(line.data() + bytemask::kWide, tabs1, eagerField);
    tabs_ = TTabCursor(line, tabs0, tabs1);
  }

  // The bytes of field `k` (at most kMaxField); empty when the line has fewer
  // fields.
  std::string_view Field(int k) {
    while (found_ <= k) FindNext();
    return std::string_view(starts_[k], static_cast<std::size_t>(ends_[k] - starts_[k]));
  }

 private:
  // Ends fields at the TABs of `tabs`, bit i for block[i], up to field
  // `last`; the TABs not taken are left in `tabs`.
  void TakeTabs(const char* block, std::uint64_t& tabs, int last = kMaxField) {
    for (; tabs != 0 && found_ <= last; tabs &= tabs - 1) {
      const char* const tab = block + std::countr_zero(tabs);
      starts_[found_] = next_;
      ends_[found_] = tab;
      next_ = tab + 1;
      ++found_;
    }
  }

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

// Fields 0 to a chosen last one of a line within 128 bytes whose TABs are
// known, all found at once: the same fields as TLineFields gives.
class TMaskedFields {
 public:
  // `tabs0` and `tabs1`: the line's TABs, bit i of word k for byte 64 k + i
  // (none at or beyond its end). Only fields 0 to `last` may be read.
  TMaskedFields(std::string_view line, std::uint64_t tabs0, std::uint64_t tabs1, int last)
      : line_(line.data()), size_(static_cast<std::uint32_t>(line.size())) {
    // The same steps whatever the TABs, so that no branch depends on them:
    // the next TAB is in the first word while it has one left.
    for (int k = 0; k <= last; ++k) {
      const bool first = tabs0 != 0;
      const auto tab = static_cast<std::uint32_t>(first ? std::countr_zero(tabs0)
                                                        : 64 + std::countr_zero(tabs1));
      ends_[k] = tab < size_ ? tab : size_;
      tabs0 = first ? tabs0 & (tabs0 - 1) : tabs0;
      tabs1 = first ? tabs1 : tabs1 & (tabs1 - 1);
    }
  }

  std::string_view Field(int k) const {
    const std::uint32_t start = k == 0 ? 0 : ends_[k - 1] < size_ ? ends_[k - 1] + 1 : size_;
    return std::string_view(line_ + start, ends_[k] - start);
  }
  // Where the line starts.
  const char* Line() const { return line_; }
  // Whether fields `from` (1 or more) to `to` - 1 are all non-empty: each
  // ends two bytes or more after the one before it, whose end is a TAB.
  bool NoneEmpty(int from, int to) const {
    bool none = true;
    for (int k = from; k < to; ++k) none &= ends_[k] - ends_[k - 1] >= 2;
    return none;
  }

 private:
  const char* line_;
  std::uint32_t size_;
  std::uint32_t ends_[TLineFields::kMaxField + 1];  // the TAB after each field, or the line's end
};

// The bytes of a line within 128 bytes that lie in odd-numbered fields: bit i
// of word k for byte 64 k + i, given the line's TABs in the same form (a TAB
// counts with the field after it). A byte lies in field n when n TABs come
// before it, so the bits are the running parity of the TABs.
inline void OddFieldBytes(const std::uint64_t* tabs, std::uint64_t* odd) {
  auto runningParity = [](std::uint64_t x) {
    for (int shift = 1; shift < 64; shift *= 2) x ^= x << shift;
    return x;
  };
  odd[0] = runningParity(tabs[0]);
  odd[1] = runningParity(tabs[1]) ^ (std::uint64_t{0} - (odd[0] >> 63));
}
