#include "ui/clamped_progress_bar.h"

#include <algorithm>

TClampedProgressBar::TClampedProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  Show();
}

void TClampedProgressBar::SetMax(int max) {
  max_ = std::max(max, 0);
  position_ = std::min(position_, max_);
  Show();
}

void TClampedProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, 0, max_);
  Show();
}

void TClampedProgressBar::Show() {
  // Qt shows a busy indicator for the range 0 to 0.
  setRange(0, max_ > 0 ? max_ : 1);
  setValue(max_ > 0 ? position_ : 0);
}
