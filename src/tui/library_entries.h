// The entries of the screen library QUINTAR.TSL that the program uses, by
// name. The place each screen is shown at follows its name.
#ifndef VARNELLE_TUI_LIBRARY_ENTRIES_H_
#define VARNELLE_TUI_LIBRARY_ENTRIES_H_

#include <array>
#include <cstdint>

namespace varnelle {

// Attribute tables, loaded into the palette at start-up.
inline constexpr uint8_t kMainColoursTable = 1;
inline constexpr uint8_t kListColoursTable = 2;
inline constexpr uint8_t kFormColoursTable = 3;
inline constexpr uint8_t kHelpColoursTable = 4;
inline constexpr uint8_t kChooserColoursTable = 5;

// Screens.
inline constexpr uint8_t kBackgroundScreen = 9;       // row 2, centred
inline constexpr uint8_t kMainMenuScreen = 10;        // row 12, column 3
inline constexpr uint8_t kViewMenuScreen = 11;        // row 1, column 1
inline constexpr uint8_t kRecordCommandBar = 12;      // row 20, column 1
inline constexpr uint8_t kEntryCommandBar = 13;       // row 23, column 1
inline constexpr uint8_t kRecordScreen = 14;          // row 1, column 1
inline constexpr uint8_t kRecordListScreen = 15;      // row 1, column 1
inline constexpr uint8_t kKeywordPickerScreen = 16;   // row 2, column 40
inline constexpr uint8_t kKeywordSearchScreen = 17;   // row 1, column 1
inline constexpr uint8_t kSearchTermScreen = 18;      // row 1, 2 or 4, column 35
inline constexpr uint8_t kSearchProgressScreen = 19;  // same place as the term
inline constexpr uint8_t kProgressScreen = 20;        // where the caller says
inline constexpr uint8_t kHelpTopScreen = 21;         // row 1, column 1
inline constexpr uint8_t kHelpPagesFoot = 22;         // row 24, column 1
inline constexpr uint8_t kHelpPageFoot = 23;          // row 24, column 1
inline constexpr uint8_t kTitleScreen = 24;           // row 10, centred
inline constexpr uint8_t kReportScreen = 25;          // row 5, column 2
inline constexpr uint8_t kInformationScreen = 26;     // row 3, column 3
inline constexpr uint8_t kChooserScreen = 27;         // row 12, column 3
inline constexpr uint8_t kOpenCreateScreen = 28;      // row 11, column 3

// Help pages (row 4, column 7): the pages of each multi-page help, in
// reading order, then the single pages.
inline constexpr std::array<uint8_t, 3> kMainMenuHelp{29, 30, 31};
inline constexpr std::array<uint8_t, 2> kViewMenuHelp{34, 35};
inline constexpr std::array<uint8_t, 2> kRecordListHelp{37, 38};
inline constexpr std::array<uint8_t, 3> kEntryFormHelp{40, 41, 42};
inline constexpr std::array<uint8_t, 2> kReportHelp{43, 44};
inline constexpr std::array<uint8_t, 2> kInformationHelp{45, 46};
inline constexpr uint8_t kChooserHelpPage = 32;
inline constexpr uint8_t kOpenCreateHelpPage = 33;
inline constexpr uint8_t kRecordViewHelpPage = 36;
inline constexpr uint8_t kKeywordHelpPage = 39;  // keyword search and keyword picker

}  // namespace varnelle

#endif  // VARNELLE_TUI_LIBRARY_ENTRIES_H_
