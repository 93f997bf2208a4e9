#include "query/log_data_list.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/compiler.h"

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
// copies of up to 64 bytes are done inline with fixed-size moves that overlap.
template <std::size_t chunk>
LQ_ALWAYS_INLINE void CopyOverlapping(char* dst, const char* src, std::size_t bytes) {
  char head[chunk], tail[chunk];
  std::memcpy(head, src, chunk);
  std::memcpy(tail, src + bytes - chunk, chunk);
  std::memcpy(dst, head, chunk);
  std::memcpy(dst + bytes - chunk, tail, chunk);
}

LQ_ALWAYS_INLINE void CopyUnits(char16_t* dstUnits, const char16_t* srcUnits, std::size_t n) {
  char* const dst = reinterpret_cast<char*>(dstUnits);
  const char* const src = reinterpret_cast<const char*>(srcUnits);
  const std::size_t bytes = n * sizeof(char16_t);
  if (bytes > 64) {
    std::memcpy(dst, src, bytes);
  } else if (bytes > 32) {
    CopyOverlapping<32>(dst, src, bytes);
  } else if (bytes > 16) {
    CopyOverlapping<16>(dst, src, bytes);
  } else if (bytes >= 8) {
    CopyOverlapping<8>(dst, src, bytes);
  } else if (bytes >= 4) {
    CopyOverlapping<4>(dst, src, bytes);
  } else if (bytes == 2) {
    *dstUnits = *srcUnits;
  }
}

}  // namespace

void TLogDataList::Add(const TLogData& rec) { Add(ViewOf(rec)); }

void TLogDataList::Add(const TLogDataView& rec) {
  // Pointers to the views rather than copies: the record was just written
  // field by field, and wider loads of it would wait for those stores.
  const std::u16string_view* const texts[kTextCount] = {
      &rec.sMapName, &rec.sObjectName, &rec.sItemName, &rec.s11, &rec.sActObjectName, &rec.sDate};
  std::size_t units = 0;
  bool longTexts = false;
  for (const std::u16string_view* text : texts) {
    longTexts |= text->size() > std::numeric_limits<std::uint16_t>::max();
    units += text->size();
  }
  if (longTexts) {
    for (const std::u16string_view* text : texts) {
      if (text->size() > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("log record text too long");
      }
    }
  }
  if ((count_ & (kSlotSize - 1)) == 0 && (count_ >> kSlotShift) == slots_.size()) {
    slots_.push_back(std::make_unique_for_overwrite<TStoredRecord[]>(kSlotSize));
  }
  // The date is shared with the record before when it is equal and the other
  // texts still fit into the block that holds it.
  const std::u16string_view& date = rec.sDate;
  const std::size_t otherUnits = units - date.size();
  const bool shareDate = lastDate_ != nullptr && !date.empty() && otherUnits <= freeUnits_ &&
                         free_ - lastDate_ <= std::numeric_limits<std::int32_t>::max() &&
                         lastDateUnits_ == date.size() &&
                         std::memcmp(lastDate_, date.data(), date.size() * sizeof(char16_t)) == 0;
  char16_t* space = TextSpace(shareDate ? otherUnits : units);

  if (longTexts) {
    TLongLengths& entry = longLengths_.emplace_back();
    entry.index = count_;
    for (int f = 0; f < kTextCount; ++f) {
      entry.lengths[f] = static_cast<std::uint32_t>(texts[f]->size());
    }
  }

  TStoredRecord& stored = slots_[count_ >> kSlotShift][count_ & (kSlotSize - 1)];
  const char16_t* const start = space;
  stored.nAct = rec.nAct;
  stored.nX = rec.nX;
  stored.nY = rec.nY;
  stored.nCount = rec.nCount;
  std::memcpy(stored.texts, &start, sizeof start);
  stored.blockAndFlags = static_cast<std::uint32_t>(blocks_.size() - 1) << kFlagBits |
                         (rec.boPalyObject ? kPalyObject : 0) | (shareDate ? kSharedDate : 0) |
                         (longTexts ? kLongTexts : 0);
  // One copy per text, each at its own place in the code: the lengths of a
  // text are alike from record to record, so each copy's branches predict well.
  auto copy = [&](int f) {
    const std::size_t n = texts[f]->size();
    CopyUnits(space, texts[f]->data(), n);
    space += n;
    stored.lengths[f] = static_cast<std::uint16_t>(n);
  };
  copy(0);
  copy(1);
  copy(2);
  copy(3);
  copy(4);
  static_assert(kTextCount == 6);
  if (shareDate) {
    stored.dateOffset = static_cast<std::int32_t>(lastDate_ - start);
    stored.lengths[5] = static_cast<std::uint16_t>(date.size());
  } else {
    stored.dateOffset = 0;
    lastDate_ = space;
    lastDateUnits_ = date.size();
    copy(5);
  }
  ++count_;
}

const std::uint32_t* TLogDataList::LongLengths(std::size_t i) const {
  const auto entry =
      std::lower_bound(longLengths_.begin(), longLengths_.end(), i,
                       [](const TLongLengths& e, std::size_t index) { return e.index < index; });
  return entry->lengths;
}

void TLogDataList::Dispose(std::size_t i) {
  // Records fill the blocks in order: a block and a slot array are freed
  // with the last record they hold.
  const std::uint32_t block = At(i).blockAndFlags >> kFlagBits;
  const bool lastInBlock = i + 1 == count_ || At(i + 1).blockAndFlags >> kFlagBits != block;
  const bool lastInSlot = i + 1 == count_ || ((i + 1) & (kSlotSize - 1)) == 0;
  if (lastInBlock) {
    if (block + 1 == blocks_.size()) {
      free_ = nullptr;
      freeUnits_ = 0;
      lastDate_ = nullptr;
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
  longLengths_.clear();
  lastDate_ = nullptr;
  lastDateUnits_ = 0;
  ++generation_;
}
