/*
 * Writes the chosen slots as FreeCAD JSON: one bit file for each exported tool and one library
 * that lists them. Each slot passes through the checks, the shape and its parameters, the length
 * and the file name, and then adds both its file and its library entry, so the two stay in step.
 * The library is written after the loop, and so is there even when no tool was. What the layout
 * cannot hold is gathered in lost under the tool's number.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "exchange/cam_formats.h"
#include "exchange/cam_values.h"

namespace pelkano::exchange {

// FreeCAD's own layout: the bits in Bit/, the library in Library/ naming them by file name.
Exported ExportFreeCad(const ToolTable& table, std::span<const int> slots,
                       const ExportOptions& options) {
  using nlohmann::ordered_json;
  Exported out;
  const bool inch = options.units == Units::Inch;
  // The table is in millimetres; in inches 12.7 is written as 0.5 in.
  const auto length = [inch](double mm) {
    return inch ? cam::DoubleText(mm / 25.4) + " in" : cam::DoubleText(mm) + " mm";
  };
  const auto len = [&length](float f) { return length(cam::Decimal(f)); };
  // ordered_json keeps keys in the order they were added, where plain json would sort them.
  ordered_json tools = ordered_json::array();
  std::set<std::string> names;
  for (const int slot : slots) {
    if (!table.IsSlot(slot)) continue;
    const ToolRecord& r = table.records[slot];
    if (r.kind < 0) continue;
    // Slots count from 0, tool numbers from 1.
    const int m = slot + 1;
    const std::string ms = std::to_string(m);
    const auto kind = cam::CamKindOf(r);
    if (!kind) {
      out.lost.push_back(ms + ": kind " + cam::KindName(r).substr(0, 3) + ", not exported");
      continue;
    }
    cam::CommonLost(r, m, out.lost);
    ordered_json p = ordered_json::object();
    const char* shape = "endmill.fcstd";
    p["Diameter"] = len(r.diameter);
    p["CuttingEdgeHeight"] = len(r.cutLength);
    switch (*kind) {
      case cam::CamKind::Flat: break;
      case cam::CamKind::Ball: shape = "ballend.fcstd"; break;
      case cam::CamKind::BullNose:
        shape = "bullnose.fcstd";
        // The reverse of what the reader does: D 10 and R 2 give 5 - 2 = 3.
        p["FlatRadius"] = length(cam::Decimal(r.diameter) / 2 - cam::Decimal(r.radius));
        break;
      case cam::CamKind::Drill:
        shape = "drill.fcstd";
        // Turns the flank angle back into the included one: 31 gives 180 - 62 = 118. The two bytes
        // are the degree sign in UTF-8.
        p["TipAngle"] = cam::DoubleText(180 - 2 * cam::Decimal(r.bottomAngle)) + " \xc2\xb0";
        break;
    }
    if (r.lengthKind != CodeOf(LengthForm::None)) {
      p["Length"] = len(r.projLength);
      // Relies on the order of the LengthForm codes: from OneTaper up the record's own shank
      // diameter counts, below that the shank is as wide as the cutter.
      const bool shank = r.lengthKind >= CodeOf(LengthForm::OneTaper);
      p["ShankDiameter"] = len(shank ? r.shankDiameter : r.diameter);
      bool complete = true;
      if (shank && (!cam::ShankStages(r, cam::Decimal(r.cutLength), complete).empty() || !complete))
        out.lost.push_back(ms + ": shank tapers");
    }
    if (r.arborKind != 0) out.lost.push_back(ms + ": holder stages");
    const std::string name = r.name.empty() ? cam::KindName(r) : r.name;
    // Pads the number to three digits so that the files sort by tool: 7 gives "007_", 42 gives
    // "042_".
    std::string file = (m < 100 ? (m < 10 ? "00" : "0") : "") + ms + "_" + cam::FileStem(name);
    while (names.contains(file)) file += "_";
    // The number keeps the names of different slots apart; the added underscore matters when a
    // slot is given twice, where the second file would otherwise have the first one's name.
    names.insert(file);
    file += ".fctb";
    const ordered_json bit = {{"version", 2},
                              {"name", name},
                              {"shape", shape},
                              {"parameter", std::move(p)},
                              {"attribute", ordered_json::object()}};
    // A name that is not valid UTF-8 gets replacement characters; the default handler would throw.
    out.files.push_back(
        {"Bit/" + file, bit.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n"});
    // The bare file name, without "Bit/"; ReadLibrary finds it by looking in the Bit folder beside
    // the library's own.
    tools.push_back({{"nr", m}, {"path", file}});
  }
  if (table.batchArborKind != 0) out.lost.emplace_back("batch arbor");
  const ordered_json library = {{"version", 1}, {"tools", std::move(tools)}};
  out.files.push_back({"Library/Pelkano.fctl",
                       library.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n"});
  return out;
}

}  // namespace pelkano::exchange
