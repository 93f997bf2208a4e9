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

void TLogDataList::Add(const TLogData& rec) {
  const std::u16string* const texts[kTextCount] = {&rec.sMapName, &rec.sObjectName,
                                                   &rec.sItemName, &rec.s11,
                                                   &rec.sActObjectName, &rec.sDate};
  std::size_t units = 0;
  for (const std::u16string* text : texts) {
    if (text->size() > std::numeric_limits<std::uint32_t>::max()) {
      throw std::length_error("log record text too long");
    }
    units += text->size();
  }
  if ((count_ >> kSlotShift) == slots_.size()) {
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
    if (n) std::memcpy(space, texts[f]->data(), n * sizeof(char16_t));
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
