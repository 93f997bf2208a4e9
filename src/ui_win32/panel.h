#pragma once
// A panel: a child window with a raised one-pixel bevel that holds controls.
// It hands its children's commands and notifications to its own parent, so
// the main window handles the controls of every panel.

#include <windows.h>

#include "ui_win32/base_window.h"

class TPanel : public TBaseWindow<TPanel> {
 public:
  static constexpr const wchar_t* kClassName = L"LogQueryPanel";

  // A hidden panel unless `visible`; `id` is its control identifier.
  void Create(HWND parent, int id, bool visible);
  // The inner area within the bevel, in the panel's coordinates.
  RECT InnerRect() const;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};
