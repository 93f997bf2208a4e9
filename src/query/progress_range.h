#pragma once
// A progress bar's maximum and position as the run sets them: the position
// stays within 0 to the maximum, and a maximum below the position pulls the
// position down to it. A bar shows an empty range of 0 to 0 as 0 of 1.

#include <algorithm>

class TProgressRange {
 public:
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMax(int max) {
    max_ = std::max(max, 0);
    position_ = std::min(position_, max_);
  }
  void SetPosition(int position) { position_ = std::clamp(position, 0, max_); }

  // What the bar shows.
  int ShownMax() const { return max_ > 0 ? max_ : 1; }
  int ShownPosition() const { return max_ > 0 ? position_ : 0; }

 private:
  int max_ = 0;
  int position_ = 0;
};
