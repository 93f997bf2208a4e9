/*
 * Pure decisions on the values passed in; an empty result tells the caller to change nothing, as
 * it does for equal dates.
 */
#include "query/window_rules.h"

std::optional<bool> AllActionsCheckState(int selectedItem, bool item0Checked) {
  if (selectedItem != 0) return std::nullopt;
  return item0Checked;
}

std::optional<TDate> EndDateAfterBeginChange(TDate begin, TDate end) {
  if (begin > end) return begin;
  return std::nullopt;
}

std::optional<TDate> EndDateAfterEndChange(TDate begin, TDate end) {
  if (end < begin) return begin;
  return std::nullopt;
}
