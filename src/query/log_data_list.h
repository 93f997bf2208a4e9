#pragma once
// The results of the last query: an ordered list of records that owns them.

#include <cstddef>
#include <memory>
#include <vector>

#include "logdata/log_record.h"

class TLogDataList {
 public:
  std::size_t Count() const { return records_.size(); }
  // Appends a copy of `rec`.
  void Add(const TLogData& rec);
  // Record i, valid until the list changes.
  TLogDataView View(std::size_t i) const { return ViewOf(*records_[i]); }
  // Frees record i's memory; the list must be emptied with Clear afterwards.
  void Dispose(std::size_t i);
  void Clear();

 private:
  std::vector<std::unique_ptr<TLogData>> records_;
};

extern TLogDataList g_LogDataList;
