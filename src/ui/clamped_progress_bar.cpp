#include "ui/clamped_progress_bar.h"

TClampedProgressBar::TClampedProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  Show();
}

void TClampedProgressBar::SetMax(int max) {
  range_.SetMax(max);
  Show();
}

void TClampedProgressBar::SetPosition(int position) {
  range_.SetPosition(position);
  Show();
}

void TClampedProgressBar::Show() {
  // Qt shows a busy indicator for the range 0 to 0.
  setRange(0, range_.ShownMax());
  setValue(range_.ShownPosition());
}
