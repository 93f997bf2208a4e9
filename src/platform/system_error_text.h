#pragma once
// The system's own words for an error number, as UTF-8.

#include <string>

namespace platform {

// `error` is an errno value on Linux, a GetLastError() value on Windows.
std::string SystemErrorText(int error);

}  // namespace platform
