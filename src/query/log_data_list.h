#pragma once
// The results of the last query: an ordered list of records that owns them.
//
// Records are stored compactly: their numbers in fixed-size slots, their six
// texts one after the other in large text blocks, so a result of millions of
// rows costs little more than its text and is freed in a few steps. A date
// equal to the one of the record before is not stored again: log lines come
// in time order, and many share their second.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "logdata/log_record.h"

class TLogDataList {
 public:
  std::size_t Count() const { return count_; }
  // Appends a copy of `rec`.
  void Add(const TLogData& rec);
  void Add(const TLogDataView& rec);
  // Record i, valid until the list is disposed of or cleared.
  TLogDataView View(std::size_t i) const;
  // Frees record i's memory; the list must be emptied with Clear afterwards.
  void Dispose(std::size_t i);
  void Clear();
  // Counts the clears: rows read across a pump belong to the result only
  // while it is unchanged.
  std::uint64_t Generation() const { return generation_; }

 private:
  static constexpr int kTextCount = 6;
  // Four-byte aligned, so that a slot takes 44 bytes.
  struct TStoredRecord {
    std::int32_t nAct;
    std::int32_t nX;
    std::int32_t nY;
    std::int32_t nCount;
    // sMapName, sObjectName, sItemName, s11, sActObjectName, sDate, as a
    // pointer stored unaligned.
    unsigned char texts[sizeof(const char16_t*)];
    // The text lengths; with kLongTexts they are in longLengths_ instead.
    std::uint16_t lengths[kTextCount];
    // With kSharedDate, sDate is the earlier copy this many units from texts
    // (in the same block); otherwise it follows the other texts.
    std::int32_t dateOffset;
    std::uint32_t blockAndFlags;  // index of the text block << kFlagBits | the flags below
  };
  static_assert(sizeof(TStoredRecord) == 44);
  static constexpr std::uint32_t kPalyObject = 1;
  static constexpr std::uint32_t kSharedDate = 2;
  static constexpr std::uint32_t kLongTexts = 4;
  static constexpr int kFlagBits = 3;
  static constexpr std::size_t kSlotShift = 12;  // 4096 records per slot array
  static constexpr std::size_t kSlotSize = std::size_t{1} << kSlotShift;
  // The lengths of a record with a text longer than a slot can hold.
  struct TLongLengths {
    std::size_t index;
    std::uint32_t lengths[kTextCount];
  };

  const TStoredRecord& At(std::size_t i) const {
    return slots_[i >> kSlotShift][i & (kSlotSize - 1)];
  }
  char16_t* TextSpace(std::size_t units);
  const std::uint32_t* LongLengths(std::size_t i) const;

  std::vector<std::unique_ptr<TStoredRecord[]>> slots_;
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
  char16_t* free_ = nullptr;  // unused tail of the last text block
  std::size_t freeUnits_ = 0;
  std::size_t count_ = 0;
  std::vector<TLongLengths> longLengths_;  // in index order
  // The date of the last record added, in the last text block.
  const char16_t* lastDate_ = nullptr;
  std::size_t lastDateUnits_ = 0;
  std::uint64_t generation_ = 0;
};

inline TLogDataView TLogDataList::View(std::size_t i) const {
  const TStoredRecord& r = At(i);
  TLogDataView view;
  const char16_t* texts;
  std::memcpy(&texts, r.texts, sizeof texts);
  std::uint32_t lengths[kTextCount];
  if (r.blockAndFlags & kLongTexts) {
    std::memcpy(lengths, LongLengths(i), sizeof lengths);
  } else {
    for (int f = 0; f < kTextCount; ++f) lengths[f] = r.lengths[f];
  }
  const char16_t* text = texts;
  std::u16string_view* const fields[kTextCount] = {&view.sMapName,       &view.sObjectName,
                                                   &view.sItemName,      &view.s11,
                                                   &view.sActObjectName, &view.sDate};
  for (int f = 0; f < kTextCount - 1; ++f) {
    *fields[f] = std::u16string_view(text, lengths[f]);
    text += lengths[f];
  }
  if (r.blockAndFlags & kSharedDate) text = texts + r.dateOffset;
  view.sDate = std::u16string_view(text, lengths[kTextCount - 1]);
  view.nAct = r.nAct;
  view.nX = r.nX;
  view.nY = r.nY;
  view.nCount = r.nCount;
  view.boPalyObject = (r.blockAndFlags & kPalyObject) != 0;
  return view;
}

extern TLogDataList g_LogDataList;
