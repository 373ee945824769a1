/*
 * Reads Fusion tool libraries, either as plain JSON or packed in a zip archive, and writes the
 * table back as such JSON. ReadFusionTools finds and unpacks the JSON entry within size limits and
 * passes it to ReadFusionJson, which hands the tool entries one by one to EntryTool. There the
 * name and number come first, then geometry, length, shank and holder, and last the list of what
 * was not carried, which depends on which keys have been read by then. A bad entry is marked
 * skipped and the rest go on; a bad archive or document sets error for the whole source.
 * ExportFusion turns the same angle and length rules around.
 */
#include <zip.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "exchange/cam_formats.h"
#include "exchange/cam_values.h"

namespace pelkano::exchange {

namespace {

using cam::Unit;
using nlohmann::json;

// A .tools entry that unpacks to more than this many times its packed size is refused.
constexpr double kMaxZipRatio = 200;
// Up to 1 MB the ratio is not looked at, so a small library full of repetition is not refused for
// packing well.
constexpr uint64_t kRatioCheckedAbove = uint64_t{1024} * 1024;

// Drill and Chamfer end as the same record kind but stay apart here, because their angles come
// from different keys and are measured differently.
enum class Type { Flat, Ball, BullNose, Drill, Chamfer, Other };

Type TypeOf(std::string_view type) {
  const std::string f = cam::Folded(type);
  if (f == "flatendmill") return Type::Flat;
  if (f == "ballendmill") return Type::Ball;
  if (f == "bullnoseendmill") return Type::BullNose;
  if (f == "drill" || f == "spotdrill") return Type::Drill;
  if (f == "chamfermill") return Type::Chamfer;
  return Type::Other;
}

std::string Text(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// Values that say nothing: null, false, 0 and empty strings, arrays or objects. They are kept out
// of the lists of what was not carried, which would otherwise fill up with unset fields.
bool IsDefault(const json& v) {
  return v.is_null() || (v.is_boolean() && !v.get<bool>()) || (v.is_number() && v == 0) ||
         (v.is_string() && v.get<std::string>().empty()) || (v.is_array() && v.empty()) ||
         (v.is_object() && v.empty());
}

// No "unit" means millimetres; nullopt means that there is one but it is neither millimetres nor
// inches. The 0 is there because ParseQuantity wants a number before the unit.
std::optional<Unit> UnitOf(const json& entry) {
  const auto u = entry.find("unit");
  if (u == entry.end()) return Unit::Millimetre;
  if (!u->is_string()) return std::nullopt;
  const auto q = cam::ParseQuantity("0 " + u->get<std::string>());
  if (!q || (q->unit != Unit::Millimetre && q->unit != Unit::Inch)) return std::nullopt;
  return q->unit;
}

// The pointer leads into j and is good as long as j is. Since a value that is no object also gives
// null, callers need no type check of their own first.
const json* Find(const json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

// Segments bottom up in millimetres; nullopt when one is not of numbers.
std::optional<std::vector<cam::Stage>> Segments(const json* owner, Unit unit) {
  std::vector<cam::Stage> out;
  // A missing owner or "segments" gives an empty list, which is not a failure; nullopt is kept for
  // segments that are there but malformed.
  const json* segs = owner ? Find(*owner, "segments") : nullptr;
  if (!segs) return out;
  if (!segs->is_array()) return std::nullopt;
  const double k = unit == Unit::Inch ? 25.4 : 1;
  for (const auto& s : *segs) {
    const json* h = Find(s, "height");
    const json* lo = Find(s, "lower-diameter");
    const json* up = Find(s, "upper-diameter");
    // One bad segment voids the whole list, as the segments stack up and leaving one out would
    // shift those above it.
    if (!h || !lo || !up || !h->is_number() || !lo->is_number() || !up->is_number())
      return std::nullopt;
    out.push_back({h->get<double>() * k, lo->get<double>() * k, up->get<double>() * k});
  }
  return out;
}

// Hands out the geometry values and remembers which keys were asked for. It keeps a pointer, so
// the entry must outlive it; a null pointer acts like an empty geometry.
class Geometry {
 public:
  Geometry(const json* g, Unit unit) : g_(g), unit_(unit) {}

  std::optional<double> Get(const char* key, SourceTool& tool) {
    const json* v = g_ ? Find(*g_, key) : nullptr;
    if (!v) return std::nullopt;
    // Noted before the type check, so ListRest does not list a key that was asked for.
    used_.insert(key);
    if (!v->is_number()) {
      // A value that is no number, null included, skips the tool, while a missing one is left to
      // the caller. The first reason is kept.
      if (!tool.skipped) tool.skipped = std::string("not importable: ") + key + " " + Text(*v);
      return std::nullopt;
    }
    return v->get<double>();
  }
  float Length(double v, const char* field, SourceTool& tool) const {
    return cam::Store(v, unit_, field, tool);
  }
  // For callers that need plain millimetres and not a stored record field: 0.5 in an inch entry
  // gives 12.7.
  double Millimetres(double v) const { return unit_ == Unit::Inch ? v * 25.4 : v; }

  // Call after the last Get, or keys still to be read are listed as not carried.
  void ListRest(SourceTool& tool) const {
    if (!g_ || !g_->is_object()) return;
    for (const auto& [key, value] : g_->items())
      if (!used_.contains(key) && !IsDefault(value))
        tool.notCarried.push_back(key + " " + Text(value));
  }

 private:
  const json* g_;
  Unit unit_;
  std::set<std::string> used_;
};

void ListNotCarried(const json& e, SourceTool& t) {
  static const std::pair<const char*, const char*> kNamed[] = {
      {"BMC", "material"}, {"GRADE", "grade"},           {"vendor", "vendor"},
      {"guid", "GUID"},    {"product-id", "product id"}, {"product-link", "product link"}};
  for (const auto& [key, label] : kNamed)
    if (const json* v = Find(e, key); v && !IsDefault(*v))
      t.notCarried.push_back(std::string(label) + " " + Text(*v));
  if (const json* sv = Find(e, "start-values")) {
    if (const json* presets = Find(*sv, "presets"); presets && presets->is_array()) {
      if (!presets->empty())
        t.notCarried.push_back("feeds and speeds presets " + std::to_string(presets->size()));
      // A set, so a coolant shared by several presets is listed once.
      std::set<std::string> coolants;
      for (const auto& p : *presets)
        if (const json* c = Find(p, "tool-coolant"); c && !IsDefault(*c)) coolants.insert(Text(*c));
      for (const auto& c : coolants) t.notCarried.push_back("coolant " + c);
    }
  }
  // "number" is left out here because EntryTool has already looked at it for the tool's number.
  if (const json* pp = Find(e, "post-process"); pp && pp->is_object())
    for (const auto& [key, value] : pp->items())
      if (key != "number" && !IsDefault(value))
        t.notCarried.push_back("post-process " + key + " " + Text(value));
  if (const json* h = Find(e, "holder"))
    if (const json* d = Find(*h, "description"); d && !IsDefault(*d))
      t.notCarried.push_back("holder " + Text(*d));
  // Keys that EntryTool or the steps above have dealt with; a key newly read there belongs in this
  // list too, or it is reported as not carried.
  static const std::set<std::string> kRead = {
      "type",   "unit",   "description",  "geometry",    "post-process",
      "shaft",  "holder", "start-values", "BMC",         "GRADE",
      "vendor", "guid",   "product-id",   "product-link"};
  // For an object or array just the key is listed, which keeps whole nested blocks out of the
  // report.
  for (const auto& [key, value] : e.items())
    if (!kRead.contains(key) && !IsDefault(value))
      t.notCarried.push_back(key + (value.is_structured() ? std::string() : " " + Text(value)));
}

// Expects an object. After an early return skipped is set and the record is only partly filled.
SourceTool EntryTool(const json& e) {
  SourceTool t;
  ToolRecord& r = t.record;
  const json* description = Find(e, "description");
  const json* product = Find(e, "product-id");
  const json* type = Find(e, "type");
  const std::string typeText = type && type->is_string() ? type->get<std::string>() : "";
  // The first of these to fit is the name: a description that is not empty, the product id, the
  // type.
  if (description && description->is_string() && !description->get<std::string>().empty())
    t.sourceName = description->get<std::string>();
  else if (product && product->is_string())
    t.sourceName = product->get<std::string>();
  else
    t.sourceName = typeText;
  r.name = t.sourceName;
  if (const json* pp = Find(e, "post-process"))
    if (const json* n = Find(*pp, "number"); n && n->is_number()) {
      // Read as a double so that 5.0 counts as 5 while 5.5 is ignored. The range is checked before
      // the cast, which would be undefined for a value that does not fit.
      const double v = n->get<double>();
      if (std::floor(v) == v && v >= std::numeric_limits<int>::min() &&
          v <= std::numeric_limits<int>::max())
        t.number = static_cast<int>(v);
    }
  const Type kind = TypeOf(typeText);
  if (kind == Type::Other) {
    t.skipped = "not importable: shape " + (typeText.empty() ? std::string("none") : typeText);
    return t;
  }
  const auto unit = UnitOf(e);
  if (!unit) {
    // Find cannot give null here, since UnitOf fails only when "unit" is there.
    t.skipped = "not importable: unit " + Text(*Find(e, "unit"));
    return t;
  }
  Geometry g(Find(e, "geometry"), *unit);
  const auto dc = g.Get("DC", t);
  // An unreadable DC already has its reason from Get; this covers the missing one.
  if (!dc && !t.skipped) t.skipped = "not importable: no DC";
  if (t.skipped) return t;
  r.diameter = g.Length(*dc, "D", t);
  if (const auto lcf = g.Get("LCF", t)) r.cutLength = g.Length(*lcf, "L", t);
  // Asked for whatever the kind, so RE never shows up in ListRest. A flat mill lists one that is
  // not 0 below, and an unreadable one skips the tool.
  const auto re = g.Get("RE", t);
  switch (kind) {
    case Type::Flat:
      r.kind = kKindFla;
      if (re && *re != 0) t.notCarried.push_back("RE " + cam::DoubleText(*re));
      break;
    case Type::Ball:
      r.kind = kKindBal;
      // Half the stored diameter, whatever RE says, so that radius and diameter agree.
      r.radius = r.diameter / 2;
      break;
    case Type::BullNose:
      r.kind = kKindBul;
      if (re)
        r.radius = g.Length(*re, "R", t);
      else
        t.approximated.emplace_back("R: no RE, 0 stored");
      break;
    case Type::Drill:
      r.kind = kKindCut;
      // SIG is the included angle and is halved: 118 gives 90 - 59 = 31.
      if (const auto sig = g.Get("SIG", t))
        r.bottomAngle = cam::Store(90 - *sig / 2, Unit::Degree, "alpha (90 - SIG/2)", t);
      else
        t.approximated.emplace_back("alpha: no SIG, 0 stored");
      break;
    case Type::Chamfer:
      r.kind = kKindCut;
      // TA is already measured from the axis to one side, so it is taken off whole: 30 gives 60.
      if (const auto ta = g.Get("TA", t))
        r.bottomAngle = cam::Store(90 - *ta, Unit::Degree, "alpha (90 - TA)", t);
      else
        t.approximated.emplace_back("alpha: no TA, 0 stored");
      break;
    case Type::Other: break;
  }
  const auto lb = g.Get("LB", t);
  const auto oal = g.Get("OAL", t);
  // LB wins over OAL. LB 30 with OAL 50 stores a projection of 30 and lists "OAL 50" as not
  // carried; when the two are equal nothing is listed.
  if (lb) {
    r.lengthKind = CodeOf(LengthForm::Projection);
    r.projLength = g.Length(*lb, "projection (LB)", t);
    if (oal && *oal != *lb) t.notCarried.push_back("OAL " + cam::DoubleText(*oal));
  } else if (oal) {
    r.lengthKind = CodeOf(LengthForm::Projection);
    r.projLength = g.Length(*oal, "projection (OAL, no LB)", t);
  }
  if (const auto sfdm = g.Get("SFDM", t)) r.shankDiameter = g.Length(*sfdm, "shank D", t);
  const auto shoulder = g.Get("shoulder-length", t);
  // Placed after the last Get, so that a bad value in any optional key ends the tool here, before
  // shank and holder are worked out.
  if (t.skipped) return t;
  const auto shaft = Segments(Find(e, "shaft"), *unit);
  // A malformed shaft skips the tool, whereas a malformed holder further down is just left out.
  if (!shaft) {
    t.skipped = "not importable: shaft segments are not numbers";
    return t;
  }
  // The first argument must be in millimetres: the shoulder is converted, and the cut length in
  // the record already is.
  cam::StoreShank(shoulder ? g.Millimetres(*shoulder) : r.cutLength, *shaft, t);
  if (const json* holder = Find(e, "holder")) {
    // The holder has a unit of its own, which may differ from the tool's.
    const auto holderUnit = UnitOf(*holder);
    const auto stages = holderUnit ? Segments(holder, *holderUnit) : std::nullopt;
    if (!stages) {
      t.approximated.emplace_back("holder segments: unreadable, left out");
    } else if (!stages->empty() && r.lengthKind == CodeOf(LengthForm::None)) {
      t.approximated.emplace_back("holder: no projection length (LB), left out");
    } else {
      cam::StoreHolder(*stages, t);
    }
  }
  // Has to follow the last Get above.
  g.ListRest(t);
  ListNotCarried(e, t);
  return t;
}

}  // namespace

SourceTools ReadFusionJson(std::string_view bytes) {
  SourceTools s;
  if (const auto e = cam::CheckJsonSource(bytes)) {
    s.error = *e;
    return s;
  }
  const json j = json::parse(bytes, nullptr, false);
  // Takes a bare array of entries as well as an object with "data". The pointer leads into j,
  // which lives to the end of the function.
  const json* data = j.is_array() ? &j : Find(j, "data");
  if (j.is_discarded() || !data || !data->is_array()) {
    s.error = j.is_discarded() ? "not a Fusion tool library: not JSON"
                               : "not a Fusion tool library: no \"data\" array";
    return s;
  }
  int holders = 0;
  for (const auto& e : *data) {
    // Kept as a skipped tool and not dropped, so that the entry shows up in the result.
    if (!e.is_object()) {
      SourceTool t;
      t.sourceName = e.dump();
      t.skipped = "not importable: an entry that is no object";
      s.tools.push_back(std::move(t));
      continue;
    }
    const json* type = Find(e, "type");
    // A holder standing alone in the library is no tool; such entries are counted and reported in
    // a single warning.
    if (type && type->is_string() && cam::Folded(type->get<std::string>()) == "holder") {
      ++holders;
      continue;
    }
    s.tools.push_back(EntryTool(e));
  }
  if (holders > 0)
    s.warnings.push_back(std::to_string(holders) + " holder entries without a tool left out");
  return s;
}

// The archive is read straight from zipBytes, so these must stay in place until the function
// returns.
SourceTools ReadFusionTools(std::string_view zipBytes) {
  SourceTools s;
  const auto fail = [&s](std::string why) {
    s.error = "not a Fusion tool library (.tools): " + std::move(why);
    return s;
  };
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer, which belongs to the caller.
  zip_source_t* src = zip_source_buffer_create(zipBytes.data(), zipBytes.size(), 0, &error);
  if (!src) {
    zip_error_fini(&error);
    return fail("not a zip archive");
  }
  // Once opened, the archive owns src, and zip_discard releases both without writing anything.
  std::unique_ptr<zip_t, void (*)(zip_t*)> za(zip_open_from_source(src, ZIP_RDONLY, &error),
                                              [](zip_t* z) { zip_discard(z); });
  zip_error_fini(&error);
  if (!za) {
    // A failed open leaves src with the caller, so it has to be freed here and on this path alone.
    zip_source_free(src);
    return fail("not a zip archive");
  }
  const zip_int64_t count = zip_get_num_entries(za.get(), 0);
  if (count <= 0) return fail("not a zip archive, or an empty one");
  zip_int64_t index = -1;
  // Stops at the first entry whose name ends in .json. The five characters with the dot are
  // folded, which leaves four to compare.
  for (zip_int64_t i = 0; i < count && index < 0; ++i) {
    const char* name = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
    const std::string n = name ? name : "";
    if (n.size() >= 5 && cam::Folded(n.substr(n.size() - 5)) == "json") index = i;
  }
  // A sole entry is taken whatever its name; ReadFusionJson finds out whether it is a library.
  if (index < 0 && count == 1) index = 0;
  if (index < 0) return fail("no JSON inside");
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(index), 0, &st) != 0)
    return fail("its entry cannot be read");
  const std::string tooLarge = "unpacks to more than " +
                               std::to_string(cam::kMaxSourceBytes / (size_t{1024} * 1024)) +
                               " MB, not read";
  // libzip sets a bit in valid for each field it could fill in, so a size is used only when its
  // bit is set.
  if ((st.valid & ZIP_STAT_SIZE) != 0) {
    if (st.size > cam::kMaxSourceBytes) return fail(tooLarge);
    // An entry of 2 MB packed into 10 KB is refused: 200 times 10240 is 2048000, less than
    // 2097152.
    if ((st.valid & ZIP_STAT_COMP_SIZE) != 0 && st.size > kRatioCheckedAbove &&
        static_cast<double>(st.size) > kMaxZipRatio * static_cast<double>(st.comp_size))
      return fail("packed more than " + std::to_string(static_cast<int>(kMaxZipRatio)) +
                  " to 1, not read");
  }
  // Declared after za and so closed before it, as the open entry belongs to the archive.
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> f(
      zip_fopen_index(za.get(), static_cast<zip_uint64_t>(index), 0), zip_fclose);
  if (!f) return fail("its entry cannot be unpacked");
  // The sizes in the archive may lie: the cap holds for what is actually unpacked.
  std::string bytes;
  std::string chunk(size_t{64} * 1024, '\0');
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), chunk.data(), chunk.size());
    if (n < 0) return fail("its entry cannot be unpacked");
    if (n == 0) break;
    // Tested before appending, so bytes never grows past the cap.
    if (bytes.size() + static_cast<size_t>(n) > cam::kMaxSourceBytes) return fail(tooLarge);
    bytes.append(chunk.data(), static_cast<size_t>(n));
  }
  return ReadFusionJson(bytes);
}

// A plain text search, as the head may be cut off in the middle. FormatOf asks this before the
// FreeCAD test.
bool LooksLikeFusion(std::string_view head) {
  return head.find("\"data\"") != std::string_view::npos &&
         (head.find("\"geometry\"") != std::string_view::npos ||
          head.find("\"post-process\"") != std::string_view::npos ||
          head.find("\"type\"") != std::string_view::npos);
}

}  // namespace pelkano::exchange

namespace pelkano::exchange {

namespace {

// Stages come in millimetres and k brings them into the file's unit: 50.8 becomes 2 when k is
// 1/25.4.
json SegmentsJson(const std::vector<cam::Stage>& stages, double k) {
  json a = json::array();
  for (const auto& s : stages)
    a.push_back({{"height", s.height * k},
                 {"lower-diameter", s.lowerDiameter * k},
                 {"upper-diameter", s.upperDiameter * k}});
  return a;
}

}  // namespace

// Gives a single file with an empty name. Slots outside the table and empty ones are passed over
// in silence, while a kind without a counterpart is listed in lost.
Exported ExportFusion(const ToolTable& table, std::span<const int> slots,
                      const ExportOptions& options) {
  Exported out;
  const bool inch = options.units == Units::Inch;
  const char* unit = inch ? "inches" : "millimeters";
  // A float's own text, read as double, then into the unit: 6.35 rather than 6.349999904632568.
  const auto value = [inch](float f) {
    const double mm = cam::Decimal(f);
    return inch ? mm / 25.4 : mm;
  };
  const double k = inch ? 1 / 25.4 : 1;
  json data = json::array();
  for (const int slot : slots) {
    if (!table.IsSlot(slot)) continue;
    const ToolRecord& r = table.records[slot];
    if (r.kind < 0) continue;
    const int m = slot + 1;
    const auto kind = cam::CamKindOf(r);
    if (!kind) {
      out.lost.push_back(std::to_string(m) + ": kind " + cam::KindName(r).substr(0, 3) +
                         ", not exported");
      continue;
    }
    cam::CommonLost(r, m, out.lost);
    json g = json::object();
    g["DC"] = value(r.diameter);
    g["LCF"] = value(r.cutLength);
    // Equal to the cut length, which is also the start handed to ShankStages below, so the shaft
    // segments begin at the shoulder given here.
    g["shoulder-length"] = value(r.cutLength);
    const char* type = "flat end mill";
    switch (*kind) {
      case cam::CamKind::Flat: g["RE"] = 0; break;
      case cam::CamKind::Ball:
        type = "ball end mill";
        g["RE"] = value(r.diameter / 2);
        break;
      case cam::CamKind::BullNose:
        type = "bull nose end mill";
        g["RE"] = value(r.radius);
        break;
      case cam::CamKind::Drill:
        type = "drill";
        // The reverse of the reader's formula: a flank angle of 31 gives 180 - 62 = 118.
        g["SIG"] = 180 - 2 * cam::Decimal(r.bottomAngle);
        break;
    }
    json e = {{"type", type},
              {"unit", unit},
              {"description", r.name.empty() ? cam::KindName(r) : r.name},
              {"post-process", {{"number", m}}}};
    if (r.lengthKind != CodeOf(LengthForm::None)) {
      g["LB"] = value(r.projLength);
      // The record has one length, so it is written as both; being equal, they raise no OAL remark
      // when read back.
      g["OAL"] = value(r.projLength);
      // Relies on the order of the LengthForm codes: from OneTaper up the record's own shank
      // diameter is used, else the cutting diameter.
      const bool shank = r.lengthKind >= CodeOf(LengthForm::OneTaper);
      g["SFDM"] = value(shank ? r.shankDiameter : r.diameter);
      // ShankStages clears this when the stages it returns do not tell the whole shank; what they
      // do tell is still written.
      bool complete = true;
      const auto shaft = cam::ShankStages(r, cam::Decimal(r.cutLength), complete);
      if (!complete) out.lost.push_back(std::to_string(m) + ": second taper");
      if (!shaft.empty()) e["shaft"] = {{"type", "shaft"}, {"segments", SegmentsJson(shaft, k)}};
      // The holder repeats the unit because EntryTool looks for it on the holder itself and would
      // take a missing one as millimetres, making an inch holder 25.4 times too small.
      const auto holder = cam::HolderStages(r);
      if (!holder.empty())
        e["holder"] = {{"type", "holder"}, {"unit", unit}, {"segments", SegmentsJson(holder, k)}};
    } else if (r.arborKind != 0) {
      out.lost.push_back(std::to_string(m) + ": holder (no projection length)");
    }
    // Added last, once the length block has put its keys into g; after the move g is not used
    // again.
    e["geometry"] = std::move(g);
    data.push_back(std::move(e));
  }
  // Belongs to the table and not to a slot, so it is reported once and without a number.
  if (table.batchArborKind != 0) out.lost.emplace_back("batch arbor");
  json root = {{"data", std::move(data)}, {"version", 2}};
  // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
  out.files.push_back({"", root.dump(2, ' ', false, json::error_handler_t::replace) + "\n"});
  return out;
}

}  // namespace pelkano::exchange
