/*
 * Edits one catalogue record, already drawn on the screen, field by field in a loop that runs
 * until a key ends it. Each turn lights the current field, lets the editor for its kind change the
 * record in place, puts the field's colours back and then acts on the key that ended the edit. The
 * steps share the current field number, the caller's record and the caller's changed flag.
 * Finishing has to come before acting, because it rewrites some keys. Esc restores a copy of the
 * record taken at the start.
 */
#include "entry/record_form.h"

#include <array>
#include <cstdint>
#include <string>

#include "catalog/record_fields.h"
#include "entry/category_menu.h"
#include "entry/form_keys.h"
#include "entry/form_prompts.h"
#include "entry/record_display.h"
#include "entry/record_layout.h"
#include "entry/select_value.h"
#include "entry/validate_record.h"
#include "text/strings.h"
#include "tui/help.h"
#include "tui/library_entries.h"
#include "tui/line_editor.h"
#include "tui/menu.h"
#include "tui/message_box.h"
#include "tui/palette.h"
#include "tui/video.h"

namespace varnelle {
namespace {

constexpr int kTitleField = 1;
constexpr int kFirstDescriptionField = 14;
constexpr int kLastDescriptionField = 17;
// A full description line hands its unfinished word over from its last 45.
constexpr int kCarrySpan = 45;
// The card boxes light the ten cells from two columns left of the box.
constexpr int kToggleLeadIn = 2;
constexpr int kToggleLitWidth = 10;

constexpr int kPromptRow = 25;
constexpr int kFormPromptColumn = 2;
constexpr int kFieldPromptColumn = 22;
constexpr int kCommandBarRow = 23;

// The command bar's items stand for F1, F4 and Esc; the three lead its keys.
constexpr std::array<KeyCode, 6> kBarKeys{keys::F1, keys::F4, keys::Esc, keys::Enter, keys::Tab, keys::ShiftTab};

// Ctrl-Enter fills the requirement fields with their usual values, the
// ones the file stores as its default marker.
std::string_view FieldDefault(const LayoutField& f) {
  // The layout and the requirement table name a field in different ways, so both are turned into
  // an address inside one scratch record and compared. A field without an entry, such as the
  // title, gives an empty view, which Finish takes as no default.
  CatalogRecord probe;
  const std::string* element = &RecordText(probe, f.element);
  for (const RequirementField& r : RequirementFields()) {
    if (&(probe.*r.field) == element) return r.defaultText;
  }
  return {};
}

// Lives for one run of the form. It draws the command bar and the prompts but not the record,
// which the caller must have put on the screen first. The changed flag is not reset on entry: when
// it comes in true, F4 checks the record and Esc asks even if nothing more is typed.
class RecordForm {
 public:
  RecordForm(Context& ctx, CatalogRecord& record, bool* modified)
      : ctx_(ctx),
        tui_(ctx.tui),
        colours_(ctx.tui.palette.MainColours),
        record_(record),
        modified_(*modified),
        formBackup_(record),
        markerAttr_(static_cast<uint8_t>((colours_[ColourFieldEdit] & 0xF0) |
                                         (colours_[ColourFieldMarker] & 0x0F))) {}

  void Run() {
    tui_.library.ShowScreen(tui_.screen, kCommandBarRow, 1, kEntryCommandBar);
    WriteStatusLine(tui_, kPromptRow, kFormPromptColumn, kFormPrompt);
    for (;;) {
      const LayoutField& f = LayoutOf(currentField_);
      Prepare(f);
      bool changed = false;
      KeyCode key = Edit(f, &changed);
      // The flag is only raised here, since changed starts false for each field; copying it over
      // would forget an edit made in an earlier field.
      if (changed) modified_ = true;
      Finish(f, &key);
      if (Act(key)) return;
    }
  }

 private:
  static bool Marked(const LayoutField& f) {
    return f.kind == FieldKind::FieldText || f.kind == FieldKind::FieldCategory;
  }

  void Prepare(const LayoutField& f) {
    WriteStatusLine(tui_, kPromptRow, kFieldPromptColumn, FieldPrompt(currentField_));
    if (f.kind == FieldKind::FieldToggle) {
      // A box in column 56 lights columns 54 to 63.
      FillAttr(tui_.screen, f.row, f.column - kToggleLeadIn, 1, kToggleLitWidth, colours_[ColourFieldEdit]);
    }
    if (Marked(f)) SetMarkers(f, markerAttr_);
  }

  // Colours the cells just outside the field: column 17 with width 60 gives columns 16 and 77.
  void SetMarkers(const LayoutField& f, uint8_t attr) {
    FillAttr(tui_.screen, f.row, f.column - 1, 1, 1, attr);
    FillAttr(tui_.screen, f.row, f.column + f.width, 1, 1, attr);
  }

  KeyCode Edit(const LayoutField& f, bool* changed) {
    KeyCode key = 0;
    switch (f.kind) {
      case FieldKind::FieldText:
        if (currentField_ >= kFirstDescriptionField) return EditDescriptionLine(f, changed);
        EditText(f, &key, changed);
        return key;
      case FieldKind::FieldCategory:
        ChooseCategory(ctx_, &record_.category, changed, &key);
        return key;
      case FieldKind::FieldToggle: {
        bool& flag = CardFlag(record_, f.element);
        // SelectValue works on a byte, so the flag goes through a copy and is written back
        // whichever key ended the choice.
        uint8_t value = flag ? 1 : 0;
        const SelectField box{.row = f.row, .column = f.column, .width = 1, .minValue = 0, .maxValue = 1,
                              .optionTexts = ToggleMarks, .edges = f.neighbours, .exitKeys = FormKeys,
                              .normalAttr = colours_[ColourToggleOff], .editAttr = colours_[ColourFieldEdit]};
        SelectValue(tui_, box, &value, &key, changed);
        flag = value != 0;
        return key;
      }
      case FieldKind::FieldCommandBar:
        return RunCommandBar(f);
    }
    return key;
  }

  // A text longer than its field (a requirement holds 60 characters in 32
  // columns) is edited cut to the field. Passed through untouched it stays
  // whole; cut by an edit, its rest goes from the screen.
  void EditText(const LayoutField& f, KeyCode* key, bool* changed) {
    std::string& text = RecordText(record_, f.element);
    const std::string before = text;
    EditLine(tui_.keyboard, ctx_.editor, f.row, f.column, &text, f.width, false, TextCharSet(), f.neighbours,
             FormKeys, key, changed, colours_[ColourField], colours_[ColourFieldEdit]);
    if (before.size() <= f.width) return;
    std::string cut = before.substr(0, f.width);
    TrimRight(&cut, ' ');
    // An edit that ends with the same visible text also counts as none: of 47 characters in a
    // 32-column field, the last 15 come back.
    if (text == cut) {
      text = before;
      *changed = false;
      return;
    }
    ClearBeyondField(f, before.size());
  }

  // The record screen's own cells where a longer text ran past the field,
  // then the record over them again (the card boxes stand there).
  void ClearBeyondField(const LayoutField& f, size_t shownLength) {
    // Drawn on a scratch screen, so the plain cells can be copied without disturbing the live one.
    Screen plain;
    tui_.library.ShowScreen(plain, 1, 1, kRecordScreen);
    ScreenImage image;
    SaveRegion(plain, 1, 1, kScreenRows, kScreenColumns, &image);
    const int from = f.column + f.width;
    // Needs shownLength above the field's width, which both callers check: 47 characters in a
    // field of 32 at column 17 clear 47 - 32 = 15 cells from column 49. The record must already
    // hold its new text, since ShowRecord draws from it.
    RestoreRect(tui_.screen, f.row, from, 1, f.column + static_cast<int>(shownLength) - from, image);
    ShowRecord(tui_, record_);
  }

  // A description line that fills up hands its unfinished word to the line
  // below when that one is empty, and the form goes on there.
  KeyCode EditDescriptionLine(const LayoutField& f, bool* changed) {
    const bool hasNext = currentField_ < kLastDescriptionField;
    std::string* next = hasNext ? &RecordText(record_, f.element + 1) : nullptr;
    // The switch belongs to the shared editor, so it is set for this one edit and cleared right
    // after; left on, it would affect the fields edited next. hasNext is tested first because next
    // is null on the last line.
    ctx_.editor.exitWhenFull = hasNext && next->empty();
    KeyCode key = 0;
    EditText(f, &key, changed);
    ctx_.editor.exitWhenFull = false;
    if (key != KeyFieldFull || next == nullptr) return key;
    std::string& line = RecordText(record_, f.element);
    CarryOverWord(&line, next, kCarrySpan);
    // Both lines are drawn again, padded to their width, so the moved letters vanish above and
    // show below.
    WriteText(tui_.screen, f.row, f.column, PadRight(line, f.width));
    const LayoutField& below = LayoutOf(currentField_ + 1);
    WriteText(tui_.screen, below.row, below.column, PadRight(*next, below.width));
    // Enter makes Act step to the next field, the line that took the word.
    return keys::Enter;
  }

  KeyCode RunCommandBar(const LayoutField& f) {
    // Items stand 23 + 4 columns apart: the second starts at 2 + 27 = 29, with its cursor at 29 +
    // 5 = 34.
    const MenuLayout bar{.top = kCommandBarRow, .left = 2, .perColumn = 1, .itemHeight = 1, .itemWidth = 23,
                         .rowGap = 1, .colGap = 4, .cursorRow = 0, .cursorCol = 5, .hotKeys = "ACS",
                         .edgeExits = f.neighbours, .exitKeys = kBarKeys,
                         .highlightAttr = colours_[ColourMenuHighlight]};
    // A reference, so the chosen item outlives this form and the next one opens its bar there.
    int& item = ctx_.remembered.entryBarItem;
    KeyCode key = 0;
    RunMenu(tui_, bar, &item, &key);
    // Enter on item 2 becomes F4, so Act needs no case for the bar. The range check keeps the
    // index inside kBarKeys.
    if (key == keys::Enter && item >= 1 && item <= 3) key = kBarKeys[static_cast<size_t>(item - 1)];
    return key;
  }

  void Finish(const LayoutField& f, KeyCode* key) {
    if (Marked(f)) SetMarkers(f, colours_[ColourFieldMarker]);
    if (*key == keys::CtrlEnter && f.kind == FieldKind::FieldText) {
      std::string& text = RecordText(record_, f.element);
      const size_t shownLength = text.size();
      std::string_view usual = FieldDefault(f);
      // A text that already equals the default does not raise the flag, yet the key still moves
      // on.
      if (!usual.empty() && text != usual) {
        text = usual;
        modified_ = true;
      }
      WriteText(tui_.screen, f.row, f.column, PadRight(text, f.width));
      if (shownLength > f.width && text.size() < shownLength) ClearBeyondField(f, shownLength);
      *key = keys::Enter;
    }
    // Stands after the Ctrl-Enter step so that the Enter made there counts too. With nothing
    // changed, Esc then leaves without a question.
    if (currentField_ == kTitleField && record_.title.empty() && !modified_ && *key == keys::Enter) {
      *key = keys::Esc;
    }
    if (f.kind == FieldKind::FieldToggle) {
      // The whole strip is dimmed first, then a ticked box gets its own colour; the other order
      // would wipe it.
      FillAttr(tui_.screen, f.row, f.column - kToggleLeadIn, 1, kToggleLitWidth, colours_[ColourToggleOff]);
      if (CardFlag(record_, f.element)) FillAttr(tui_.screen, f.row, f.column, 1, 1, colours_[ColourToggleOn]);
    }
  }

  // True when the form ends.
  bool Act(KeyCode key) {
    const EdgeExits& next = LayoutOf(currentField_).neighbours;
    switch (key) {
      case keys::Up: MoveTo(next.up); break;
      case keys::Right: MoveTo(next.right); break;
      case keys::Down: MoveTo(next.down); break;
      case keys::Left: MoveTo(next.left); break;
      case keys::Enter:
      // Field 18 gives 18 % 18 + 1 = 1, so the last field leads back to the title.
      case keys::Tab: currentField_ = currentField_ % kLayoutFieldCount + 1; break;
      case keys::ShiftTab: currentField_ = currentField_ == 1 ? kLayoutFieldCount : currentField_ - 1; break;
      case keys::F1: ShowHelp(tui_, kEntryFormHelp); break;
      // An unchanged record ends the form without a check. Otherwise the check decides, and it can
      // move the current field to the one to correct.
      case keys::F4: return !modified_ || ValidateRecord(ctx_, record_, &currentField_);
      case keys::Esc: return Abandon();
      default: break;
    }
    return false;
  }

  // The editors hand an arrow back only towards a neighbour; none (0) keeps
  // the field.
  void MoveTo(int field) {
    if (field >= 1 && field <= kLayoutFieldCount) currentField_ = field;
  }

  bool Abandon() {
    if (modified_ &&
        !AskYesNo(tui_, "Voulez-vous vraiment abandonner cette fiche", "sans l'enregistrer ?",
                  colours_[ColourMessageBox])) {
      return false;
    }
    modified_ = false;
    // This is the caller's own object, so the edits of this run are undone there too, and the
    // screen has to follow.
    record_ = formBackup_;
    ShowRecord(tui_, record_);
    return true;
  }

  Context& ctx_;
  Tui& tui_;
  const std::array<uint8_t, 14>& colours_;
  CatalogRecord& record_;
  bool& modified_;
  const CatalogRecord formBackup_;
  // Takes its high four bits from the edit colour and its low four from the marker colour: 0x1F
  // and 0x47 give 0x17. colours_ must stay declared above it, because members are initialised in
  // that order.
  const uint8_t markerAttr_;
  int currentField_ = kTitleField;
};

}  // namespace

// Each call starts again at the title, with a new copy of the record as it stands then.
void RunRecordForm(Context& ctx, CatalogRecord& record, bool* recordModified) {
  RecordForm(ctx, record, recordModified).Run();
}

}  // namespace varnelle
