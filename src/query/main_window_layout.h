#pragma once
// The main window's design sizes in pixels at 96 DPI, the same for every
// toolkit; the input controls' places are in each window's layout.

inline constexpr int kClientWidth = 1027;
inline constexpr int kClientHeight = 668;
inline constexpr int kInputPanelHeight = 73;   // Panel, on top
inline constexpr int kActionPanelWidth = 145;  // Panel1, on the left
inline constexpr int kProgressPanelHeight = 33;
inline constexpr int kProgressBarHeight = 17;
inline constexpr int kStatusBarHeight = 19;
inline constexpr int kStatusPaneWidth = 600;
