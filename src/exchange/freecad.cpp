/*
 * Reads FreeCAD tool bits, tool libraries and folders of bits into SourceTools. ReadFreeCadPath
 * chooses by folder, extension and content; a file's bytes then pass through ReadFile, ParseJson
 * and BitFromJson, and AttachHolder adds the holder last, since it needs the projection length
 * that BitFromJson stores. A fault in one bit of a library or folder goes into that tool's skipped
 * text and the others are still read, while a fault in the source as a whole goes into error. What
 * the record has no place for is listed in notCarried, and guesses in approximated.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "exchange/cam_formats.h"
#include "exchange/cam_values.h"

namespace pelkano::exchange {

namespace {

namespace fs = std::filesystem;
using cam::Quantity;
using cam::Unit;
using nlohmann::json;

enum class Shape { Flat, Ball, BullNose, Drill, Chamfer, Other };

// The names compared have no dots, spaces or hyphens, so this relies on cam::Folded to bring the
// text into that form: "ballend.fcstd" must arrive as "ballendfcstd" and is then cut to "ballend".
Shape ShapeOf(std::string_view shape) {
  std::string f = cam::Folded(shape);
  if (f.size() > 5 && f.ends_with("fcstd")) f.resize(f.size() - 5);
  if (f == "endmill" || f == "flat" || f == "flatendmill") return Shape::Flat;
  if (f == "ballend" || f == "ball" || f == "ballendmill") return Shape::Ball;
  if (f == "bullnose" || f == "torus" || f == "bullnoseendmill") return Shape::BullNose;
  if (f == "drill") return Shape::Drill;
  if (f == "chamfer" || f == "vbit") return Shape::Chamfer;
  return Shape::Other;
}

// Strings come out without their JSON quotes, other values as JSON text.
std::string ValueText(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

// The parameters of one bit, each taken once; what is left over is not carried.
class Params {
 public:
  // Holds a reference, so the JSON must outlive this object.
  explicit Params(const json& p) : p_(p) {}

  // A missing parameter gives nullopt without a remark, and the caller decides whether that
  // matters. One that is there but unreadable or of the wrong unit gives nullopt and also marks
  // the tool skipped; the first such reason is kept.
  std::optional<Quantity> Get(const char* name, bool angle, SourceTool& tool) {
    if (!p_.is_object()) return std::nullopt;
    const auto it = p_.find(name);
    if (it == p_.end()) return std::nullopt;
    // Noted before the value is checked, so ListRest passes over a parameter once it has been
    // asked for.
    used_.insert(name);
    std::optional<Quantity> q;
    if (it->is_number())
      q = Quantity{it->get<double>(), Unit::None};
    else if (it->is_string())
      q = cam::ParseQuantity(it->get<std::string>());
    // A value without a unit passes both tests: 118 can serve as an angle, and 6 as a length,
    // which is then taken as millimetres below.
    const bool isAngle = q && (q->unit == Unit::Degree || q->unit == Unit::None);
    const bool isLength = q && q->unit != Unit::Degree;
    if (!q || (angle && !isAngle) || (!angle && !isLength)) {
      if (!tool.skipped)
        tool.skipped = "not importable: " + std::string(name) + " " + ValueText(*it) + " is no " +
                       (angle ? "angle" : "length");
      return std::nullopt;
    }
    if (!angle && q->unit == Unit::None) q->unit = Unit::Millimetre;
    return q;
  }

  // Call this after the last Get, or parameters still to be read are listed as not carried.
  void ListRest(SourceTool& tool) const {
    if (!p_.is_object()) return;
    for (const auto& [key, value] : p_.items())
      if (!used_.contains(key)) tool.notCarried.push_back(key + " " + ValueText(value));
  }

 private:
  const json& p_;
  std::set<std::string> used_;
};

float StoreQ(const Quantity& q, const char* field, SourceTool& tool) {
  return cam::Store(q.value, q.unit, field, tool);
}

// The bit's flank angle from the axis's normal: half the included angle off a right angle.
float BottomAngle(const Quantity& included, const char* field, SourceTool& tool) {
  // An included angle of 118 gives 90 - 59 = 31, one of 90 gives 45.
  return cam::Store(90 - included.value / 2, Unit::Degree, field, tool);
}

// The holder's name travels beside the tool because finding its file takes the bit's folder, which
// BitFromJson does not know; AttachHolder does that step.
struct Bit {
  SourceTool tool;
  std::string holder;  // the .fcholder it names, if any
};

// Callers check IsBitJson first. An early return leaves the record partly filled with skipped set,
// so skipped must be looked at before the record is used.
Bit BitFromJson(const json& j, std::string_view fallbackName) {
  Bit bit;
  SourceTool& t = bit.tool;
  ToolRecord& r = t.record;
  const auto name = j.find("name");
  t.sourceName =
      name != j.end() && name->is_string() ? name->get<std::string>() : std::string(fallbackName);
  r.name = t.sourceName;
  std::string shapeText;
  // "shape-type" wins over "shape"; the latter is used when the former is missing, empty or no
  // string.
  for (const char* key : {"shape-type", "shape"}) {
    const auto it = j.find(key);
    if (it != j.end() && it->is_string() && shapeText.empty()) {
      shapeText = it->get<std::string>();
      // Cuts a folder off the name, with either kind of slash: "Shapes/endmill.fcstd" becomes
      // "endmill.fcstd".
      const auto slash = shapeText.find_last_of("/\\");
      if (slash != std::string::npos) shapeText.erase(0, slash + 1);
    }
  }
  const Shape shape = ShapeOf(shapeText);
  if (shape == Shape::Other) {
    t.skipped = "not importable: shape " + (shapeText.empty() ? std::string("none") : shapeText);
    return bit;
  }
  // Static because Params keeps a reference to it. A bit without parameters thus ends at the
  // Diameter test.
  static const json kNone = json::object();
  const auto pit = j.find("parameter");
  Params p(pit != j.end() ? *pit : kNone);
  const auto d = p.Get("Diameter", false, t);
  // An unreadable Diameter has already set its own reason in Get, so this covers the absent one.
  if (!d && !t.skipped) t.skipped = "not importable: no Diameter";
  if (t.skipped) return bit;
  r.diameter = StoreQ(*d, "D", t);
  if (const auto l = p.Get("CuttingEdgeHeight", false, t)) r.cutLength = StoreQ(*l, "L", t);
  switch (shape) {
    case Shape::Flat: r.kind = kKindFla; break;
    case Shape::Ball:
      r.kind = kKindBal;
      // Taken from the diameter just stored, so the two agree; a radius parameter in the bit is
      // listed as not carried.
      r.radius = r.diameter / 2;
      break;
    case Shape::BullNose:
      r.kind = kKindBul;
      if (const auto cr = p.Get("CornerRadius", false, t)) {
        r.radius = StoreQ(*cr, "R", t);
      } else if (const auto fr = p.Get("FlatRadius", false, t)) {
        // Worked in millimetres, as the two parameters may have different units. Diameter 10 and
        // FlatRadius 3 give R = 5 - 3 = 2.
        r.radius = cam::StoreMillimetres(cam::ToMillimetres(*d) / 2 - cam::ToMillimetres(*fr),
                                         "R (D/2 - FlatRadius)", t);
      } else {
        t.approximated.emplace_back("R: no CornerRadius or FlatRadius, 0 stored");
      }
      break;
    case Shape::Drill:
      r.kind = kKindCut;
      if (const auto a = p.Get("TipAngle", true, t))
        r.bottomAngle = BottomAngle(*a, "alpha (90 - TipAngle/2)", t);
      else
        t.approximated.emplace_back("alpha: no TipAngle, 0 stored");
      break;
    // Stored as the same kind as a drill. Both angles are included angles, so BottomAngle serves
    // for either and just the parameter's name differs.
    case Shape::Chamfer:
      r.kind = kKindCut;
      if (const auto a = p.Get("CuttingEdgeAngle", true, t))
        r.bottomAngle = BottomAngle(*a, "alpha (90 - CuttingEdgeAngle/2)", t);
      else
        t.approximated.emplace_back("alpha: no CuttingEdgeAngle, 0 stored");
      break;
    case Shape::Other: break;
  }
  // A stick-out, where a holder gives one, is the projection; else the overall length is.
  auto projection = p.Get("Stickout", false, t);
  // Length is asked for even when Stickout was found. That marks it as used, so it is listed here
  // once and not again by ListRest.
  if (const auto length = p.Get("Length", false, t)) {
    if (projection)
      t.notCarried.push_back("Length " + cam::QuantityText(*length));
    else
      projection = length;
  }
  if (projection) {
    // AttachHolder takes a lengthKind of None as "no projection" and then leaves the holder out,
    // so this must be set along with the length.
    r.lengthKind = CodeOf(LengthForm::Projection);
    r.projLength = StoreQ(*projection, "projection", t);
  }
  if (const auto sd = p.Get("ShankDiameter", false, t)) r.shankDiameter = StoreQ(*sd, "shank D", t);
  // StoreShank is handed the tool itself, so the cut length, projection and shank diameter go in
  // before it. The empty list says that the bit gives no shank stages.
  cam::StoreShank(r.cutLength, {}, t);
  // Catches a bad value from any of the optional parameters above; such a tool gets no list of
  // leftovers.
  if (t.skipped) return bit;
  p.ListRest(t);
  if (const auto a = j.find("attribute"); a != j.end() && a->is_object())
    for (const auto& [key, value] : a->items())
      t.notCarried.push_back(key + " " + ValueText(value));
  // Keys dealt with elsewhere. "holder" is among them because AttachHolder reports on it;
  // "version" is dropped without a remark.
  static const std::set<std::string> kRead = {"version",   "name",      "shape", "shape-type",
                                              "parameter", "attribute", "holder"};
  for (const auto& [key, value] : j.items())
    if (!kRead.contains(key)) t.notCarried.push_back(key + " " + ValueText(value));
  if (const auto h = j.find("holder"); h != j.end() && h->is_string())
    bit.holder = h->get<std::string>();
  return bit;
}

// The JSON of a source, or the reason it cannot be one.
std::optional<json> ParseJson(std::string_view bytes, std::string& error) {
  // Must come before the parse, so that a refused source never reaches the parser.
  if (const auto e = cam::CheckJsonSource(bytes)) {
    error = *e;
    return std::nullopt;
  }
  // With exceptions turned off here, bad JSON comes back as a discarded value, which is tested
  // next.
  json j = json::parse(bytes, nullptr, false);
  if (j.is_discarded()) {
    error = "not JSON";
    return std::nullopt;
  }
  return j;
}

bool IsBitJson(const json& j) {
  return j.is_object() && (j.contains("shape") || j.contains("shape-type")) &&
         j.contains("parameter");
}

std::optional<std::string> ReadFile(const fs::path& path, std::string& error) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    error = "cannot be read: " + path.filename().string();
    return std::nullopt;
  }
  // Tested before the buffer of that size is allocated.
  if (size > cam::kMaxSourceBytes) {
    error = path.filename().string() + " is larger than " +
            std::to_string(cam::kMaxSourceBytes / (size_t{1024} * 1024)) + " MB";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(size, '\0');
  // Also covers a file that failed to open and one that has become shorter since its size was
  // taken.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    error = "cannot be read: " + path.filename().string();
    return std::nullopt;
  }
  return bytes;
}

bool IsFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// Changes ASCII letters alone, which is enough for comparing extensions.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A holder outline: (radius, height) points from the axis at the exit face, out and up, back
// to the axis at the top. Each rise is a stage as wide as its wider end.
std::optional<std::vector<cam::Stage>> HolderOutline(const json& j, std::string& error) {
  const auto profile = j.find("profile");
  if (!j.is_object() || profile == j.end() || !profile->is_array()) {
    error = "no profile";
    return std::nullopt;
  }
  if (const auto u = j.find("units"); u != j.end()) {
    // ParseQuantity wants a number before the unit, so a 0 is put there and just the unit of the
    // result is used. A missing "units" is taken as millimetres.
    const auto unit = u->is_string() ? cam::ParseQuantity("0 " + u->get<std::string>())
                                     : std::optional<Quantity>();
    if (!unit || unit->unit != Unit::Millimetre) {
      error = "units " + ValueText(*u) + " (only mm)";
      return std::nullopt;
    }
  }
  std::vector<std::pair<double, double>> points;
  for (const auto& pt : *profile) {
    if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
      error = "a profile point is not [radius, height]";
      return std::nullopt;
    }
    points.emplace_back(pt[0].get<double>(), pt[1].get<double>());
  }
  std::vector<cam::Stage> stages;
  // Heights become differences and radii become diameters. Points (10, 0), (10, 20), (15, 30) give
  // a stage 20 high from 20 to 20 wide, then one 10 high from 20 to 30. Fewer than two points give
  // an empty list, not an error.
  for (size_t i = 1; i < points.size(); ++i) {
    const auto [r0, z0] = points[i - 1];
    const auto [r1, z1] = points[i];
    // i is the index of the later point, so i + 1 is its number counted from 1.
    if (z1 < z0) {
      error = "the profile turns down at point " + std::to_string(i + 1);
      return std::nullopt;
    }
    // A step at the same height is a flat face and makes no stage, nor does a rise along the axis,
    // where both radii are 0.
    if (z1 > z0 && (r0 > 0 || r1 > 0)) stages.push_back({z1 - z0, 2 * r0, 2 * r1});
  }
  return stages;
}

// Trouble with the holder never skips the tool: it is imported without the holder, and the reason
// goes into approximated or notCarried.
void AttachHolder(Bit& bit, const fs::path& bitFolder) {
  SourceTool& t = bit.tool;
  if (bit.holder.empty() || t.skipped) return;
  fs::path name(bit.holder);
  if (name.extension().empty()) name += ".fcholder";
  // The bit's own folder comes first, then two folders beside it. An absolute name replaces the
  // folder in each, as the path's / operator does.
  const fs::path candidates[] = {bitFolder / name, bitFolder.parent_path() / "ToolHolder" / name,
                                 bitFolder.parent_path() / "Holder" / name};
  // The first candidate that is a file decides. If it cannot be used, the others are not tried.
  for (const auto& c : candidates) {
    if (!IsFile(c)) continue;
    std::string error;
    const auto bytes = ReadFile(c, error);
    std::optional<json> j;
    if (bytes) j = ParseJson(*bytes, error);
    std::optional<std::vector<cam::Stage>> stages;
    if (j) stages = HolderOutline(*j, error);
    if (!stages) {
      t.approximated.push_back("holder " + bit.holder + ": " + error + ", left out");
      return;
    }
    if (t.record.lengthKind == CodeOf(LengthForm::None)) {
      t.approximated.push_back("holder " + bit.holder + ": no projection length, left out");
      return;
    }
    cam::StoreHolder(*stages, t);
    if (const auto n = j->find("name"); n != j->end() && n->is_string())
      t.notCarried.push_back("holder name " + n->get<std::string>());
    return;
  }
  t.notCarried.push_back("holder " + bit.holder + " (not found)");
}

// Hands back a tool even on failure, under the file's name and with skipped set, so that
// ReadLibrary and ReadFolder can go on with the next bit.
SourceTool BitFromFile(const fs::path& path) {
  std::string error;
  SourceTool t;
  t.sourceName = path.filename().string();
  const auto bytes = ReadFile(path, error);
  std::optional<json> j;
  if (bytes) j = ParseJson(*bytes, error);
  if (j && !IsBitJson(*j)) error = "not a FreeCAD tool bit";
  if (!j || !IsBitJson(*j)) {
    t.skipped = path.filename().string() + ": " + error;
    return t;
  }
  Bit bit = BitFromJson(*j, path.stem().string());
  AttachHolder(bit, path.parent_path());
  return bit.tool;
}

// Gives one tool for each entry, in the library's order; entries that cannot be read are kept as
// skipped tools.
SourceTools ReadLibrary(const fs::path& path) {
  SourceTools s;
  std::string error;
  const auto bytes = ReadFile(path, error);
  std::optional<json> j;
  if (bytes) j = ParseJson(*bytes, error);
  // Points into j, which must therefore stay unchanged until the loop is done.
  const json* tools = nullptr;
  if (j && j->is_object())
    if (const auto it = j->find("tools"); it != j->end() && it->is_array()) tools = &*it;
  if (!tools) {
    s.error = "not a FreeCAD tool library" + (error.empty() ? std::string() : ": " + error);
    return s;
  }
  const fs::path folder = path.parent_path();
  for (const auto& entry : *tools) {
    SourceTool t;
    const auto p = entry.is_object() ? entry.find("path") : entry.end();
    if (!entry.is_object() || p == entry.end() || !p->is_string()) {
      t.sourceName = entry.dump();
      t.skipped = "a library entry without a path";
      s.tools.push_back(std::move(t));
      continue;
    }
    // For Library/My.fctl and the path "a/b.fctb" this tries Library/a/b.fctb, then Bit/a/b.fctb,
    // then Bit/b.fctb. The first that is a file is taken.
    const fs::path rel(p->get<std::string>());
    // FreeCAD keeps libraries beside a Bit folder and names bits relative to either.
    const fs::path candidates[] = {rel.is_absolute() ? rel : folder / rel,
                                   folder.parent_path() / "Bit" / rel,
                                   folder.parent_path() / "Bit" / rel.filename()};
    const auto found = std::find_if(std::begin(candidates), std::end(candidates), IsFile);
    if (found == std::end(candidates)) {
      t.sourceName = rel.string();
      t.skipped = "bit not found: " + rel.string();
    } else {
      t = BitFromFile(*found);
    }
    // The number comes from the library entry, not from the bit, and is set on skipped tools too.
    // One outside the range of int is ignored rather than cut down to fit.
    if (const auto nr = entry.find("nr"); nr != entry.end() && nr->is_number_integer()) {
      const auto n = nr->get<long long>();
      if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        t.number = static_cast<int>(n);
    }
    s.tools.push_back(std::move(t));
  }
  return s;
}

SourceTools ReadFolder(const fs::path& folder) {
  SourceTools s;
  std::vector<fs::path> bits;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && Lower(e.path().extension().string()) == ".fctb")
      bits.push_back(e.path());
  // Lets the user name the folder above Bit. Bits lying directly in the given folder come first,
  // and then Bit is not looked into.
  if (bits.empty() && fs::is_directory(folder / "Bit", ec)) return ReadFolder(folder / "Bit");
  if (ec || bits.empty()) {
    s.error = "no FreeCAD tool bits (.fctb) in the folder";
    return s;
  }
  // A directory is listed in no particular order; sorting makes the import come out the same each
  // time.
  std::sort(bits.begin(), bits.end());
  for (const auto& b : bits) s.tools.push_back(BitFromFile(b));
  return s;
}

}  // namespace

// With bytes alone there is no folder to search, so a holder named by the bit is not followed up,
// and "bit" stands in for a missing name.
SourceTools ReadFreeCadBit(std::string_view bytes) {
  SourceTools s;
  std::string error;
  const auto j = ParseJson(bytes, error);
  if (!j || !IsBitJson(*j)) {
    s.error = "not a FreeCAD tool bit" + (error.empty() ? std::string() : ": " + error);
    return s;
  }
  s.tools.push_back(BitFromJson(*j, "bit").tool);
  return s;
}

// Here a bit that cannot be read is an error of the whole source, unlike in BitFromFile, as there
// are no other tools to go on with.
SourceTools ReadFreeCadPath(const std::string& path) {
  const fs::path p(path);
  std::error_code ec;
  if (fs::is_directory(p, ec)) return ReadFolder(p);
  const std::string ext = Lower(p.extension().string());
  if (ext == ".fctl") return ReadLibrary(p);
  SourceTools s;
  if (ext == ".fcholder") {
    s.error = "a tool holder holds no tool: import the bits that name it";
    return s;
  }
  std::string error;
  const auto bytes = ReadFile(p, error);
  if (!bytes) {
    s.error = error;
    return s;
  }
  std::optional<json> j = ParseJson(*bytes, error);
  // A library under some other extension is known by its "tools" key; ReadLibrary then reads the
  // file again from the path.
  if (j && j->is_object() && j->contains("tools") && !IsBitJson(*j)) return ReadLibrary(p);
  if (!j || !IsBitJson(*j)) {
    s.error = "not a FreeCAD tool bit" + (error.empty() ? std::string() : ": " + error);
    return s;
  }
  Bit bit = BitFromJson(*j, p.stem().string());
  AttachHolder(bit, p.parent_path());
  s.tools.push_back(std::move(bit.tool));
  return s;
}

// Searches for the quoted keys as plain text, because the head may be cut off and would not parse.
bool LooksLikeFreeCadBit(std::string_view head) {
  const bool bit = head.find("\"parameter\"") != std::string_view::npos &&
                   (head.find("\"shape\"") != std::string_view::npos ||
                    head.find("\"shape-type\"") != std::string_view::npos);
  const bool library = head.find("\"tools\"") != std::string_view::npos &&
                       head.find("\"path\"") != std::string_view::npos &&
                       head.find("\"nr\"") != std::string_view::npos;
  return bit || library;
}

}  // namespace pelkano::exchange
