#include "query/log_data_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

TLogDataList g_LogDataList;

namespace {
constexpr std::size_t kBlockUnits = std::size_t{1} << 20;  // 2 MB of text per block
}

char16_t* TLogDataList::TextSpace(std::size_t units) {
  if (units > freeUnits_ || blocks_.empty()) {
    const std::size_t size = std::max(units, kBlockUnits);
    blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
    free_ = blocks_.back().get();
    freeUnits_ = size;
  }
  char16_t* space = free_;
  free_ += units;
  freeUnits_ -= units;
  return space;
}

namespace {

// Copies `n` code units; the record's texts are mostly a few units long, so
// small copies are done inline with fixed-size moves.
inline void CopyUnits(char16_t* dst, const char16_t* src, std::size_t n) {
  const std::size_t bytes = n * sizeof(char16_t);
  if (bytes > 16) {
    std::memcpy(dst, src, bytes);
  } else if (bytes >= 8) {
    std::uint64_t head, tail;
    std::memcpy(&head, src, 8);
    std::memcpy(&tail, reinterpret_cast<const char*>(src) + bytes - 8, 8);
    std::memcpy(dst, &head, 8);
    std::memcpy(reinterpret_cast<char*>(dst) + bytes - 8, &tail, 8);
  } else if (bytes >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, src, 4);
    std::memcpy(&tail, reinterpret_cast<const char*>(src) + bytes - 4, 4);
    std::memcpy(dst, &head, 4);
    std::memcpy(reinterpret_cast<char*>(dst) + bytes - 4, &tail, 4);
  } else if (bytes == 2) {
    *dst = *src;
  }
}

}  // namespace

void TLogDataList::Add(const TLogData& rec) {
  const std::u16string* const texts[kTextCount] = {&rec.sMapName, &rec.sObjectName,
                                                   &rec.sItemName, &rec.s11,
                                                   &rec.sActObjectName, &rec.sDate};
  std::size_t units = 0;
  bool tooLong = false;
  for (const std::u16string* text : texts) {
    tooLong |= text->size() > std::numeric_limits<std::uint32_t>::max();
    units += text->size();
  }
  if (tooLong) throw std::length_error("log record text too long");
  if ((count_ & (kSlotSize - 1)) == 0 && (count_ >> kSlotShift) == slots_.size()) {
    slots_.push_back(std::make_unique_for_overwrite<TStoredRecord[]>(kSlotSize));
  }
  char16_t* space = TextSpace(units);

  TStoredRecord& stored = slots_[count_ >> kSlotShift][count_ & (kSlotSize - 1)];
  stored.nAct = rec.nAct;
  stored.nX = rec.nX;
  stored.nY = rec.nY;
  stored.nCount = rec.nCount;
  stored.boPalyObject = rec.boPalyObject;
  stored.texts = space;
  stored.block = static_cast<std::uint32_t>(blocks_.size() - 1);
  for (int f = 0; f < kTextCount; ++f) {
    const std::size_t n = texts[f]->size();
    CopyUnits(space, texts[f]->data(), n);
    space += n;
    stored.lengths[f] = static_cast<std::uint32_t>(n);
  }
  ++count_;
}

void TLogDataList::Dispose(std::size_t i) {
  // Records fill the blocks in order: a block and a slot array are freed
  // with the last record they hold.
  const std::uint32_t block = At(i).block;
  const bool lastInBlock = i + 1 == count_ || At(i + 1).block != block;
  const bool lastInSlot = i + 1 == count_ || ((i + 1) & (kSlotSize - 1)) == 0;
  if (lastInBlock) {
    if (block + 1 == blocks_.size()) {
      free_ = nullptr;
      freeUnits_ = 0;
    }
    blocks_[block].reset();
  }
  if (lastInSlot) slots_[i >> kSlotShift].reset();
}

void TLogDataList::Clear() {
  slots_.clear();
  blocks_.clear();
  free_ = nullptr;
  freeUnits_ = 0;
  count_ = 0;
}
