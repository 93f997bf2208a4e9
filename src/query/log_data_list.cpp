#include "query/log_data_list.h"

TLogDataList g_LogDataList;

void TLogDataList::Add(const TLogData& rec) { records_.push_back(std::make_unique<TLogData>(rec)); }

void TLogDataList::Dispose(std::size_t i) { records_[i].reset(); }

void TLogDataList::Clear() { records_.clear(); }
