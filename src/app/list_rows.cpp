/*
 * Turns tool records into the texts the list shows, cell by cell in CellText and as a block of
 * labels and values in MakeParamString, and fills the record of a new tool. ColumnSamples and
 * WidestNameCell supply texts for measuring column widths, so they must follow any change to what
 * CellText shows. A negative kind marks an empty slot and is tested before the other fields of a
 * record are used.
 */
#include "app/list_rows.h"

#include <limits>

#include "common/numbers.h"
#include "common/strings.h"

namespace pelkano {

namespace {

constexpr const char* kCrLf = "\r\n";

std::string Item(const std::string& label, double value) {
  return label + ParamField(FormatParam(value));
}

}  // namespace

std::string RowNumberText(int slot) { return FormatRowNumber(slot + 1); }

std::string CellText(const ToolRecord& r, int slot, int column, const KindTexts& kindTexts,
                     std::string_view feedOnText) {
  // Comes before the test for an empty slot, so that an empty row still shows its number.
  if (column == 0) return RowNumberText(slot);
  if (r.kind < 0) return {};
  switch (column) {
    case 1:
      // The keyword list is shifted by one: kind 0 takes entry 1. A kind past the known ones gives
      // an empty cell instead of reading beyond the list.
      return r.kind < kKindCount ? kindTexts.kindKeyword[static_cast<size_t>(r.kind) + 1]
                                 : std::string();
    case 2: return r.kind == kKindTap ? std::string() : FormatCell(r.diameter);
    case 3:
      switch (r.kind) {
        // A ball's radius is worked out from its diameter, not read from the radius field: 10
        // shows as 5.
        case kKindBal: return FormatCell(static_cast<double>(r.diameter) / 2);
        case kKindCut:
        case kKindTap:
        case kKindBul:
        case kKindOva:
        case kKindRad: return FormatCell(r.radius);
        default: return {};
      }
    case 4: return Utf8Prefix(r.name, kListNameLength);
    case 5:
      // Only kinds 1 to 3 have a text; anything else in a hand-made table shows nothing.
      return r.arborKind > 0 && r.arborKind < static_cast<int>(kindTexts.arborKindText.size())
                 ? kindTexts.arborKindText[static_cast<size_t>(r.arborKind)]
                 : std::string();
    case 6: return r.shiftOn != 0 ? FormatCell(r.shift) : std::string();
    case 7: return r.pen != 0 ? std::to_string(r.pen) : std::string();
    case 8:
      // One feed value other than zero is enough; the cell tells only that there are some.
      for (int16_t on : r.optFeedOn)
        if (on != 0) return std::string(feedOnText);
      return {};
    default: return {};
  }
}

std::vector<std::string> ColumnSamples(int column, const KindTexts& kindTexts,
                                       std::string_view feedOnText) {
  switch (column) {
    // Slot 32766 gives row number 32767, the largest an int16_t holds.
    case 0: return {RowNumberText(std::numeric_limits<int16_t>::max() - 1)};
    case 1: return {kindTexts.kindKeyword.begin(), kindTexts.kindKeyword.end()};
    case 2:
    case 3:
    case 6: return {FormatCell(-9999.999), FormatCell(99999.999)};
    // Entry 0 is left out because CellText shows nothing for holder 0.
    case 5: return {kindTexts.arborKindText.begin() + 1, kindTexts.arborKindText.end()};
    case 7: return {"999"};
    case 8: return {std::string(feedOnText)};
    default: return {};
  }
}

std::string WidestNameCell(const ToolTable& table) {
  const ToolRecord* widest = nullptr;
  size_t columns = 0;
  for (int s = 0; s < table.magazineMax(); ++s) {
    const ToolRecord& r = table.records[static_cast<size_t>(s)];
    if (r.kind < 0 || r.name.empty()) continue;
    // Most names are short: the byte count bounds the columns from above.
    if (r.name.size() <= columns) continue;
    // Measured on the same cut name that CellText shows, so the hidden rest of a long name does
    // not count. On a tie the earlier slot stays.
    const size_t w = DisplayWidth(Utf8Prefix(r.name, kListNameLength));
    if (w > columns) {
      columns = w;
      widest = &r;
    }
  }
  return widest ? Utf8Prefix(widest->name, kListNameLength) : std::string();
}

std::array<std::string, kListColumns> FillRow(const ToolRecord& record, int slot,
                                              const KindTexts& kindTexts,
                                              std::string_view feedOnText) {
  std::array<std::string, kListColumns> cells;
  for (int c = 0; c < kListColumns; ++c)
    cells[static_cast<size_t>(c)] = CellText(record, slot, c, kindTexts, feedOnText);
  return cells;
}

std::string BatchArborKindText(const ToolTable& table, const KindTexts& kindTexts,
                               const MessageTables& texts) {
  // The number is used as an index only after HolderKindOf has recognised it; no holder and
  // unknown numbers both give Str14.
  if (const std::optional<HolderKind> holder = HolderKindOf(table.batchArborKind);
      holder && *holder != HolderKind::None)
    return kindTexts.arborKindText[static_cast<size_t>(table.batchArborKind)];
  return texts.GetMsg("String", "Str14");
}

std::string ParamField(std::string_view value) {
  // By columns: the text is shown in a fixed-pitch font, where a wide character takes two.
  const size_t width = DisplayWidth(value);
  // A value of 4 columns gets 6 blanks, one of 12 gets 1. The subtraction is unsigned, so without
  // the test a long value would wrap to a huge count.
  const size_t pad = width > kParamFieldWidth ? 1 : kParamFieldWidth - width;
  std::string field(pad, ' ');
  field += value;
  return field;
}

std::string MakeParamString(const ToolRecord& r, const MessageTables& texts) {
  if (r.kind < 0) return {};
  std::string s;
  // The same field goes under different labels by kind: radius is Str81 for kKindOva and Str93 for
  // kKindTt.
  switch (r.kind) {
    case kKindOva:
      s += Item(texts.GetMsg("String", "Str81"), r.radius);
      s += Item(texts.GetMsg("String", "Str83"), r.tipWidth);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str42"), r.cutLength);
      break;
    case kKindRad:
      s += Item(texts.GetMsg("String", "Str82"), r.tipWidth);
      // Together with the line end after the switch this leaves the second line empty, so the
      // length part starts on the third line for this kind too.
      s += kCrLf;
      break;
    case kKindTt:
      s += Item(texts.GetMsg("String", "Str91"), r.cutLength);
      s += Item(texts.GetMsg("String", "Str93"), r.radius);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str92"), r.tipWidth);
      s += Item(texts.GetMsg("String", "Str94"), r.bottomAngle);
      break;
    default:
      s += Item(texts.GetMsg("String", "Str40"), r.bottomAngle);
      s += Item(texts.GetMsg("String", "Str41"), r.sideAngle);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str42"), r.cutLength);
      break;
  }
  // This kind has gone through the default case, so its tip width joins the cut length on the
  // second line.
  if (r.kind == kKindVer) s += Item(texts.GetMsg("String", "Str43"), r.tipWidth);
  s += kCrLf;

  // An optional without a value also differs from None, so a lengthKind that is not recognised
  // still shows projLength, but no shank values.
  if (const std::optional<LengthForm> form = LengthFormOf(r.lengthKind); form != LengthForm::None) {
    s += Item(texts.GetMsg("String", "Str44"), r.projLength);
    if (form == LengthForm::OneTaper) {
      s += Item(texts.GetMsg("String", "Str45"), r.shankN);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str46"), r.shankDiameter);
      s += Item(texts.GetMsg("String", "Str47"), r.shankT);
    } else if (form == LengthForm::TwoTapers) {
      s += Item(texts.GetMsg("String", "Str87"), r.shankT);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str46"), r.shankDiameter);
      s += Item(texts.GetMsg("String", "Str88"), r.shankTb);
      s += kCrLf;
      s += Item(texts.GetMsg("String", "Str89"), r.shankN);
      s += Item(texts.GetMsg("String", "Str90"), r.shankNb);
    }
  }
  s += kCrLf;

  if (r.limitFlags != 0) {
    const bool four = (r.limitFlags & kLimitFourValues) != 0;
    // Without the four-values flag only the first limit is shown as a number and the other three
    // as dashes.
    auto value = [&](size_t i) { return four ? FormatLimit(r.limitValue[i]) : "----"; };
    s += texts.GetMsg("String", "Str84");
    s += "A: " + FormatLimit(r.limitValue[0]) + "  ";
    s += "V: " + value(1) + "  ";
    s += "U: " + value(2) + "  ";
    s += "D: " + value(3);
    s += kCrLf;
    s += std::string(20, ' ');
    s += (r.limitFlags & kLimitFileOutput) != 0 ? texts.GetMsg("String", "Str85")
                                                : texts.GetMsg("String", "Str86");
  }
  return s;
}

void NewDataSet(ToolTable& table, int slot) {
  if (!table.IsSlot(slot)) return;
  // Cleared first, so nothing of the slot's former tool remains in the fields not set below.
  table.ClearToolSlot(slot);
  ToolRecord& r = table.records[static_cast<size_t>(slot)];
  r.kind = kKindBal;
  r.diameter = 10;
  // Half the diameter, in step with the radius CellText works out for a ball.
  r.radius = 5;
  r.cutLength = 20;
  r.projLength = 50;
  r.shankDiameter = 10;
  r.shankN = 50;
}

const ToolRecord& NewToolRecord() {
  // Built once, on the first call, by NewDataSet itself, so the two cannot drift apart. The lambda
  // returns a copy, so the record outlives its table and the returned reference stays valid.
  static const ToolRecord kRecord = [] {
    ToolTable table;
    table.AllocToolTable(1);
    NewDataSet(table, 0);
    return table.records[0];
  }();
  return kRecord;
}

}  // namespace pelkano
