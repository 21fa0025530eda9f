#pragma once

// The application's title: the main window's caption and every message box's.
inline constexpr char kApplicationTitle[] = "ESP32 Quillon iGate Config";
