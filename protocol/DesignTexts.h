#pragma once

// The window's fixed texts besides the fields' captions (those are in the
// field table), as the design has them: shown alike in every language, by the
// window and by the page.

namespace igate {

inline constexpr char kFiltersHeading[] = "iGate Internet > RF Filters";
inline constexpr char kSerialCaption[] = "Serial:";
inline constexpr char kWriteConfigButton[] = "Write Config";
inline constexpr char kReadConfigButton[] = "Read Config";

} // namespace igate
