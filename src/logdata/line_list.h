#pragma once
// An ordered list of text lines kept in one buffer: appending and clearing
// allocate nothing once the buffers have grown to the largest file's size.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TLineList {
 public:
  std::size_t Count() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  std::u16string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::u16string_view(text_).substr(begin, ends_[i] - begin);
  }
  void Append(std::u16string_view line) {
    text_.append(line);
    ends_.push_back(text_.size());
  }
  // Appends the decoded code page 936 bytes of one line.
  void AppendAnsi(std::string_view bytes);
  // Empties the list, keeping the buffers.
  void Clear() {
    text_.clear();
    ends_.clear();
  }

 private:
  std::u16string text_;
  std::vector<std::size_t> ends_;
};
