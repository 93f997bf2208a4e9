#pragma once
// Read-only view of one whole file's bytes, for the straightforward reading
// (see log_file_reader.h) that the differential test holds the run to.

#include <cstdint>

#include "platform/file_contents.h"
#include "platform/native_path.h"

class TMapStream {
 public:
  TMapStream();   // holds nothing
  ~TMapStream();  // releases what it holds
  TMapStream(const TMapStream&) = delete;
  TMapStream& operator=(const TMapStream&) = delete;

  // Releases the file held, then loads FileName whole. False when the file
  // cannot be opened or read, is no regular file, or is empty; the object then
  // holds nothing but keeps the name.
  bool LoadFromFile(const platform::NativePath& FileName);

  const void* Memory() const;
  std::int64_t Size() const { return FSize; }
  void SetSize(std::int64_t) {}  // assigning the size has no effect
  std::int64_t PositionX() const { return FPosition; }
  // Stored only when not greater than Size.
  void SetPositionX(std::int64_t value);
  const platform::NativePath& FileName() const { return FFileName; }

 private:
  void Release();

  platform::NativePath FFileName;
  platform::FileContents FContents;
  std::int64_t FSize = 0;
  std::int64_t FPosition = 0;
  bool FInitialized = false;
};
