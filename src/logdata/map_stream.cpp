/*
 * Holds one file's bytes with their size and a stored position, all reset before each load and on
 * destruction.
 */
#include "logdata/map_stream.h"

TMapStream::TMapStream() = default;

TMapStream::~TMapStream() { Release(); }

void TMapStream::Release() {
  FContents.Release();
  FSize = 0;
  FPosition = 0;
  FInitialized = false;
}

bool TMapStream::LoadFromFile(const platform::NativePath& FileName) {
  Release();
  FFileName = FileName;
  // Release has already run, so after a failure Memory gives null and Size 0.
  if (!FContents.Load(FFileName)) return false;
  FSize = FContents.Size();
  FInitialized = true;
  return true;
}

const void* TMapStream::Memory() const { return FInitialized ? FContents.Data() : nullptr; }

void TMapStream::SetPositionX(std::int64_t value) {
  if (value <= FSize) FPosition = value;
}
