/*
 * Edits the category field of the entry form. ChooseCategory waits for a key on the field; F2 or
 * Space runs a CategoryMenu, and other keys end the edit. The menu moves between a box of groups
 * and a box of the marked group's sub-categories, with the key that left one box deciding what
 * comes next, and packs the two choices into one 16-bit code. The screen is saved before the first
 * box and put back at the end.
 */
#include "entry/category_menu.h"

#include <algorithm>
#include <array>
#include <string>

#include "catalog/record.h"
#include "entry/choose_item.h"
#include "entry/form_keys.h"
#include "entry/record_display.h"
#include "text/strings.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kRow = 9;
constexpr int kColumn = 17;
constexpr int kWidth = 60;
constexpr int kGroupCount = 4;
// The group box and its chooser.
constexpr int kGroupBoxHeight = 6;
constexpr int kGroupBoxWidth = 27;
constexpr int kGroupTop = 10;
constexpr int kGroupBar = 18;
constexpr int kGroupBarWidth = 25;
constexpr int kGroupNames = 20;
// The sub-category box: beside the group, as low as fits above row 23.
constexpr int kSubBoxColumn = 44;
constexpr int kSubBoxWidth = 30;
constexpr int kSubBar = 45;
constexpr int kSubBarWidth = 28;
constexpr int kSubNames = 47;
constexpr int kSubLowestTop = 22;
constexpr int kCursorOffset = 2;

constexpr std::array<KeyCode, 3> kGroupExits{keys::Esc, keys::Enter, keys::Right};
constexpr std::array<KeyCode, 5> kSubExits{keys::Esc, keys::Enter, keys::Left, keys::PgUp, keys::PgDn};

// Groups count from 1, the table from 0.
const CategoryGroup& Group(int group) { return CategoryTable()[static_cast<size_t>(group - 1)]; }

class CategoryMenu {
 public:
  explicit CategoryMenu(Context& ctx) : tui_(ctx.tui), form_(ctx.tui.palette.FormColours) {}

  // Runs the menu from the category; the category chosen with Enter, or
  // the one given.
  uint16_t Run(uint16_t category) {
    // The high byte is the group and the low byte the sub-category, both from 1: 0x0203 is the
    // third item of group 2.
    int group = category >> 8;
    bool askGroup = false;
    if (group < 1 || group > kGroupCount) {  // none, or a code no group has
      group = 1;
      askGroup = true;
    } else {
      // A zero low byte becomes 1, since the lists count from 1.
      remembered_[group - 1] = std::max(1, category & 0xFF);
    }
    SaveRegion(tui_.screen, 1, 1, kScreenRows, kScreenColumns, &saved_);
    DrawBox(tui_.screen, kRow, kColumn, kGroupBoxHeight, kGroupBoxWidth, form_[FormInside], form_[FormFrame],
            FrameSingle);
    std::string hot;
    for (int g = 1; g <= kGroupCount; ++g) {
      WriteText(tui_.screen, kGroupTop + g - 1, kGroupNames, Group(g).name);
      hot.push_back(static_cast<char>(UpCase(static_cast<uint8_t>(Group(g).name[0]))));
    }
    const ChoiceList groups{.top = kGroupTop, .column = kGroupBar, .cursorOffset = kCursorOffset,
                            .width = kGroupBarWidth, .hotKeys = hot, .exitKeys = kGroupExits,
                            .highlightAttr = form_[FormHighlight]};
    KeyCode key = 0;
    // With a valid group the first pass skips the group chooser, key still being 0, and goes
    // straight to the sub-categories. Left or Esc there leads back to the group chooser; the loop
    // ends on Enter among the sub-categories or Esc among the groups.
    for (;;) {
      if (askGroup) {
        const int marked = group;
        ChooseItem(tui_, groups, &group, &key);
        // Back from a group's list, another group takes the mark from it.
        if (group != marked) MarkGroup(marked, form_[FormInside]);
      }
      MarkGroup(group, form_[FormChosen]);
      if (key == keys::Esc) break;
      askGroup = true;
      key = SubCategories(&group);
      if (key == keys::Enter) break;
    }
    PutImage(tui_.screen, 1, 1, saved_);
    if (key != keys::Enter) return category;
    return static_cast<uint16_t>(group << 8 | remembered_[group - 1]);
  }

 private:
  void MarkGroup(int group, uint8_t attr) {
    FillAttr(tui_.screen, kGroupTop + group - 1, kGroupBar, 1, kGroupBarWidth, attr);
  }

  // The sub-category lists, PgUp and PgDn turning from group to group;
  // the key that left them: Enter, Esc or Left.
  KeyCode SubCategories(int* group) {
    for (;;) {
      const CategoryGroup& g = Group(*group);
      const int n = g.count;
      // The box starts on the group's own row unless its n + 2 rows would pass row 23: group 2
      // with 5 names would start at min(11, 17) = 11, group 4 with 12 names at min(13, 10) = 10.
      const int top = std::min(kGroupTop - 1 + *group, kSubLowestTop - n);
      DrawBox(tui_.screen, top, kSubBoxColumn, n + 2, kSubBoxWidth, form_[FormInside], form_[FormFrame],
              FrameSingle);
      std::string hot;
      for (int i = 0; i < n; ++i) {
        WriteText(tui_.screen, top + 1 + i, kSubNames, g.names[static_cast<size_t>(i)]);
        hot.push_back(static_cast<char>(UpCase(static_cast<uint8_t>(g.names[static_cast<size_t>(i)][0]))));
      }
      const ChoiceList list{.top = top + 1, .column = kSubBar, .cursorOffset = kCursorOffset,
                            .width = kSubBarWidth, .hotKeys = hot, .exitKeys = kSubExits,
                            .highlightAttr = form_[FormHighlight]};
      KeyCode key = 0;
      ChooseItem(tui_, list, &remembered_[static_cast<size_t>(*group - 1)], &key);
      // saved_ dates from before either box was drawn, so only this rectangle is put back. The
      // group box ends at column 43, just left of it, and keeps its mark.
      RestoreRect(tui_.screen, top, kSubBoxColumn, n + 2, kSubBoxWidth, saved_);
      if (key != keys::PgUp && key != keys::PgDn) return key;
      MarkGroup(*group, form_[FormInside]);
      if (key == keys::PgUp) *group = *group == 1 ? kGroupCount : *group - 1;
      else *group = *group == kGroupCount ? 1 : *group + 1;
      MarkGroup(*group, form_[FormChosen]);
    }
  }

  Tui& tui_;
  const std::array<uint8_t, 4>& form_;
  // The current item of each group, from 1. ChooseItem updates it in place, so turning to another
  // group and back finds the same item.
  std::array<int, kGroupCount> remembered_{1, 1, 1, 1};
  ScreenImage saved_;
};

}  // namespace

// *changed is written only when the menu has run, so the caller's value stands otherwise.
void ChooseCategory(Context& ctx, uint16_t* category, bool* changed, KeyCode* key) {
  Tui& tui = ctx.tui;
  const auto& main = tui.palette.MainColours;
  FillAttr(tui.screen, kRow, kColumn, 1, kWidth, main[ColourFieldEdit]);
  tui.keyboard.SetCursor(kRow, kColumn);
  if (*category == 0) WriteText(tui.screen, kRow, kColumn, "Tapez F2 ou Espace pour le menu.");
  KeyCode k = tui.keyboard.ReadKey();
  // The hint has to be blanked as well as recoloured; a category's own text stays.
  if (*category == 0) {
    FillRect(tui.screen, kRow, kColumn, 1, kWidth, main[ColourField], ' ');
  } else {
    FillAttr(tui.screen, kRow, kColumn, 1, kWidth, main[ColourField]);
  }
  FillAttr(tui.screen, kRow, kColumn - 1, 1, 1, main[ColourFieldMarker]);
  FillAttr(tui.screen, kRow, kColumn + kWidth, 1, 1, main[ColourFieldMarker]);
  // Keys listed in FormKeys, and Up and Down, are handed on to the caller; others become 0.
  if (k != keys::F2 && KeyChar(k) != ' ') {
    *key = (FindKey(FormKeys, k) != 0 || k == keys::Up || k == keys::Down) ? k : 0;
    return;
  }
  const uint16_t before = *category;
  *category = CategoryMenu(ctx).Run(*category);
  *changed = *category != before;
  *key = 0;
  // The menu put the screen back as it was, with the old category in the field.
  ShowCategory(tui, *category);
}

}  // namespace varnelle
