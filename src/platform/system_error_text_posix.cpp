/*
 * Looks up the error text through the standard library's system category.
 */
#include <system_error>

#include "platform/system_error_text.h"

namespace platform {

std::string SystemErrorText(int error) { return std::system_category().message(error); }

}  // namespace platform
