#pragma once

// The application's title: the main window's caption and every message box's,
// the application's display name and the browser page's title.
inline constexpr char kApplicationTitle[] = "ESP32 Quillon iGate Config";
