/*
 * Decodes one line straight into the shared buffer, then records its end.
 */
#include "logdata/line_list.h"

#include "platform/code_page.h"

void TLineList::AppendAnsi(std::string_view bytes) {
  platform::AppendFromAnsi(bytes, text_);
  ends_.push_back(text_.size());
}
