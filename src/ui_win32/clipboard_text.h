#pragma once
// A Unicode text built straight in the global memory block that the clipboard
// takes over (CF_UNICODETEXT), so a large copy is never held twice.

#include <windows.h>

#include <cstddef>
#include <string_view>

#include "query/row_export.h"

class TClipboardText final : public ITextSink {
 public:
  TClipboardText() = default;
  TClipboardText(const TClipboardText&) = delete;
  TClipboardText& operator=(const TClipboardText&) = delete;
  ~TClipboardText() override;

  void Append(std::u16string_view text) override;
  std::size_t Size() const { return units_; }
  // Replaces the whole clipboard contents with the text; the block then
  // belongs to the clipboard. Throws std::runtime_error with the system's
  // reason when the clipboard cannot be opened or set; it is then unchanged.
  void Put(HWND owner);

 private:
  void Reserve(std::size_t units);

  HGLOBAL block_ = nullptr;
  char16_t* text_ = nullptr;  // the locked block
  std::size_t units_ = 0;
  std::size_t capacity_ = 0;  // units, the terminating NUL excluded
};
