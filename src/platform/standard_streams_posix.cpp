/*
 * Writes through stdio and flushes every time, so an error that buffering would delay shows in the
 * same call's result.
 */
#include <cstdio>

#include "platform/standard_streams.h"

namespace platform {
namespace {

bool WriteTo(std::FILE* stream, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
         std::fflush(stream) == 0;
}

}  // namespace

void PrepareStandardStreams() {}

bool WriteStandardOutput(std::string_view utf8) { return WriteTo(stdout, utf8); }

bool WriteStandardError(std::string_view utf8) { return WriteTo(stderr, utf8); }

}  // namespace platform
