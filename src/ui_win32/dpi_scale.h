#pragma once
// Sizes given at 96 DPI, scaled to a monitor's DPI.

#include <windows.h>

struct TDpiScale {
  UINT dpi = USER_DEFAULT_SCREEN_DPI;

  int operator()(int pixels) const {
    return MulDiv(pixels, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
  }
  RECT Rect(int left, int top, int width, int height) const {
    return RECT{(*this)(left), (*this)(top), (*this)(left) + (*this)(width),
                (*this)(top) + (*this)(height)};
  }
};
