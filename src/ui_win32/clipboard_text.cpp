/*
 * Collects text in a growing global memory block and hands that block to the clipboard. Append
 * reserves room and copies; Put ends the text with a NUL and passes the block on. Until the
 * clipboard accepts it, the object owns the block and the destructor frees it.
 */
#include "ui_win32/clipboard_text.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/system_error_text.h"

namespace {

std::string ReasonOfLastError() {
  return platform::SystemErrorText(static_cast<int>(GetLastError()));
}

}  // namespace

TClipboardText::~TClipboardText() {
  if (!block_) return;
  GlobalUnlock(block_);
  GlobalFree(block_);
}

void TClipboardText::Reserve(std::size_t units) {
  if (units <= capacity_ && block_) return;
  // At least doubling keeps many small appends cheap: from 4096 units, a need for 5000 gives 8192.
  // The extra unit in the byte count is for the NUL.
  const std::size_t capacity = std::max({units, capacity_ * 2, std::size_t{4096}});
  const std::size_t bytes = (capacity + 1) * sizeof(char16_t);
  HGLOBAL grown;
  if (!block_) {
    grown = GlobalAlloc(GMEM_MOVEABLE, bytes);
  } else {
    // Reallocation may move the block, so the pointer from the old lock is dropped and fetched
    // again below.
    GlobalUnlock(block_);
    text_ = nullptr;
    grown = GlobalReAlloc(block_, bytes, GMEM_MOVEABLE);
    if (!grown) text_ = static_cast<char16_t*>(GlobalLock(block_));  // the old block stays
  }
  if (!grown) throw std::bad_alloc();
  block_ = grown;
  text_ = static_cast<char16_t*>(GlobalLock(block_));
  if (!text_) throw std::bad_alloc();
  capacity_ = capacity;
}

void TClipboardText::Append(std::u16string_view text) {
  Reserve(units_ + text.size());
  std::char_traits<char16_t>::copy(text_ + units_, text.data(), text.size());
  units_ += text.size();
}

void TClipboardText::Put(HWND owner) {
  // Gives an empty text a block too, so that there is room for its NUL.
  Reserve(units_);
  text_[units_] = u'\0';
  if (!OpenClipboard(owner)) throw std::runtime_error(ReasonOfLastError());
  if (!EmptyClipboard()) {
    // Read before CloseClipboard, which may replace the last error.
    const std::string reason = ReasonOfLastError();
    CloseClipboard();
    throw std::runtime_error(reason);
  }
  // The clipboard takes the block unlocked.
  GlobalUnlock(block_);
  text_ = nullptr;
  if (!SetClipboardData(CF_UNICODETEXT, block_)) {
    const std::string reason = ReasonOfLastError();
    CloseClipboard();
    text_ = static_cast<char16_t*>(GlobalLock(block_));
    throw std::runtime_error(reason);
  }
  CloseClipboard();
  // The system owns the block now; forgetting it keeps the destructor from freeing it and lets a
  // later Append start afresh.
  block_ = nullptr;
  units_ = capacity_ = 0;
}
