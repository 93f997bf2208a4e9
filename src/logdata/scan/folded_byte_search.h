#pragma once
// Search for a byte string in which some ASCII letters match either case.

#include <string>
#include <utility>

#include "logdata/scan/needle_bytes.h"

class TFoldedByteSearcher {
 public:
  explicit TFoldedByteSearcher(TFoldedNeedle needle) : needle_(std::move(needle)) {}

  // Start of the first occurrence that lies wholly in [from, end); `end` when
  // there is none. An empty needle is found at `from`.
  const char* Find(const char* from, const char* end) const;

 private:
  TFoldedNeedle needle_;
};
