// The option parser of pelkano-tool on its own: which word is a file, an option, a value, and the
// first usage error of a command line.
#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pelkano::cli {
namespace {

using Given = std::vector<std::pair<std::string, std::string>>;

// The shapes the commands use: dump's files counted at the end, render's one file said at once,
// draw's single-dash options without "=".
CommandSyntax Counted() {
  // No surplus text is set here, so one text serves both wrong counts, and the count is judged
  // after the last word. With a, b and c, all three words stay in positional, and the error reads
  // the same as for a alone.
  return {.options = {Valued("--texts"), MagazineMaxOption()},
          .positional = {.count = 2, .missing = "an input and an output file expected"}};
}

CommandSyntax WithOneFile() {
  // A checker returns nullopt to accept a value, or the full error text to refuse it. The empty
  // test must be there because find_first_not_of on an empty string also returns npos, so "" would
  // pass as a number.
  const auto whole = [](const std::string& v) -> std::optional<std::string> {
    if (!v.empty() && v.find_first_not_of("0123456789") == std::string::npos) return std::nullopt;
    return "--n needs a whole number, not \"" + v + "\"";
  };
  // OneFile() drops an empty word that comes before the file, yet counts one after it as a second
  // file. So "" then f is accepted, while f then "" gives "one file expected".
  return {.options = {Flag("--flag"), Valued("--out"), Valued("--n", whole)},
          .positional = OneFile()};
}

// The prefix "-" makes a lone "-" an option, where Counted takes it as a file. With
// valueAfterEquals off, a word is not split, so "--svg=o.svg" is reported whole as unknown. The
// third argument of Valued replaces the words "a value" in the message: "--svg needs a file name".
CommandSyntax Dashed() {
  return {.options = {Flag("--record"), Valued("--svg", nullptr, "a file name")},
          .positional = {.count = 1,
                         .missing = "no snapshot given",
                         .surplus = "more than one snapshot given",
                         .emptyIsUnset = true},
          .optionPrefix = "-",
          .valueAfterEquals = false};
}

// The fields positional and given hold what was read before the first error, so they are compared
// for refused command lines too. An error of nullopt means the line is accepted.
struct Case {
  const char* what;
  // A function rather than a finished syntax, so that each case parses with one built afresh.
  CommandSyntax (*syntax)();
  std::vector<std::string> args;
  std::vector<std::string> positional;
  Given given;
  std::optional<std::string> error;
};

TEST(ParseArgs, Cases) {
  using std::nullopt;
  // Parsing ends at the first error: "--magazine-max x --colour" complains about x and does not
  // reach the unknown option. A refused value is not added to given. An unknown name is reported
  // ahead of its missing value, and an option error ahead of a wrong file count, because Counted
  // checks the count last. The bounds of --magazine-max are tried on both sides: 32767 is taken, 0
  // and 32768 are refused.
  const Case cases[] = {
      {"files only", Counted, {"a", "b"}, {"a", "b"}, {}, nullopt},
      {"value after =",
       Counted,
       {"a", "--texts=t.msg", "b"},
       {"a", "b"},
       {{"--texts", "t.msg"}},
       nullopt},
      {"value as the next word",
       Counted,
       {"--texts", "t.msg", "a", "b"},
       {"a", "b"},
       {{"--texts", "t.msg"}},
       nullopt},
      {"empty value after =",
       Counted,
       {"a", "b", "--texts="},
       {"a", "b"},
       {{"--texts", ""}},
       nullopt},
      {"= split at the first",
       Counted,
       {"a", "b", "--texts=x=y"},
       {"a", "b"},
       {{"--texts", "x=y"}},
       nullopt},
      {"next word taken even when it looks like an option",
       Counted,
       {"a", "b", "--texts", "--magazine-max"},
       {"a", "b"},
       {{"--texts", "--magazine-max"}},
       nullopt},
      {"repeated option kept in order",
       Counted,
       {"a", "--texts", "1", "b", "--texts", "2"},
       {"a", "b"},
       {{"--texts", "1"}, {"--texts", "2"}},
       nullopt},
      {"single dash is a file", Counted, {"-x", "-"}, {"-x", "-"}, {}, nullopt},
      {"empty word is a file", Counted, {"", "b"}, {"", "b"}, {}, nullopt},
      {"missing value", Counted, {"a", "b", "--texts"}, {"a", "b"}, {}, "--texts needs a value"},
      {"unknown option",
       Counted,
       {"a", "b", "--colour", "red"},
       {"a", "b"},
       {},
       "unknown option --colour"},
      {"unknown option named without its value",
       Counted,
       {"--colour=red"},
       {},
       {},
       "unknown option --colour"},
      {"unknown before missing value",
       Counted,
       {"a", "b", "--colour"},
       {"a", "b"},
       {},
       "unknown option --colour"},
      {"bare double dash", Counted, {"--", "a", "b"}, {}, {}, "unknown option --"},
      {"too few files", Counted, {"a"}, {"a"}, {}, "an input and an output file expected"},
      {"too many files counted at the end",
       Counted,
       {"a", "b", "c"},
       {"a", "b", "c"},
       {},
       "an input and an output file expected"},
      {"option error before the count",
       Counted,
       {"a", "b", "c", "--bad"},
       {"a", "b", "c"},
       {},
       "unknown option --bad"},
      {"nothing", Counted, {}, {}, {}, "an input and an output file expected"},
      {"magazine max taken",
       Counted,
       {"a", "b", "--magazine-max", "32767"},
       {"a", "b"},
       {{"--magazine-max", "32767"}},
       nullopt},
      {"magazine max zero",
       Counted,
       {"a", "b", "--magazine-max=0"},
       {"a", "b"},
       {},
       "--magazine-max needs a number from 1 to 32767, not \"0\""},
      {"magazine max too large",
       Counted,
       {"--magazine-max", "32768", "a", "b"},
       {},
       {},
       "--magazine-max needs a number from 1 to 32767, not \"32768\""},
      {"magazine max empty",
       Counted,
       {"--magazine-max=", "a", "b"},
       {},
       {},
       "--magazine-max needs a number from 1 to 32767, not \"\""},
      {"first error wins",
       Counted,
       {"--magazine-max", "x", "--colour"},
       {},
       {},
       "--magazine-max needs a number from 1 to 32767, not \"x\""},

      {"flag after the file", WithOneFile, {"f", "--flag"}, {"f"}, {{"--flag", ""}}, nullopt},
      {"flag takes no next word", WithOneFile, {"--flag", "f"}, {"f"}, {{"--flag", ""}}, nullopt},
      {"flag given a value", WithOneFile, {"f", "--flag=1"}, {"f"}, {}, "unknown option --flag"},
      {"second file said at once",
       WithOneFile,
       {"f", "g", "--bad"},
       {"f"},
       {},
       "one file expected"},
      {"no file", WithOneFile, {"--flag"}, {}, {{"--flag", ""}}, "one file expected"},
      {"checked value", WithOneFile, {"f", "--n", "12"}, {"f"}, {{"--n", "12"}}, nullopt},
      {"refused value",
       WithOneFile,
       {"f", "--n=1x"},
       {"f"},
       {},
       "--n needs a whole number, not \"1x\""},
      {"empty word then a file", WithOneFile, {"", "f"}, {"f"}, {}, nullopt},
      {"file then an empty word", WithOneFile, {"f", ""}, {"f"}, {}, "one file expected"},
      {"only empty words", WithOneFile, {"", ""}, {}, {}, "one file expected"},

      {"dashed options",
       Dashed,
       {"s.json", "--svg", "o.svg", "--record"},
       {"s.json"},
       {{"--svg", "o.svg"}, {"--record", ""}},
       nullopt},
      {"no = form",
       Dashed,
       {"s.json", "--svg=o.svg"},
       {"s.json"},
       {},
       "unknown option --svg=o.svg"},
      {"flag with = unknown whole", Dashed, {"--record=1"}, {}, {}, "unknown option --record=1"},
      {"single dash is an option", Dashed, {"-"}, {}, {}, "unknown option -"},
      {"own missing value text",
       Dashed,
       {"s.json", "--svg"},
       {"s.json"},
       {},
       "--svg needs a file name"},
      {"surplus before a later error",
       Dashed,
       {"a", "b", "-x"},
       {"a"},
       {},
       "more than one snapshot given"},
      {"no snapshot", Dashed, {"--record"}, {}, {{"--record", ""}}, "no snapshot given"},
  };
  // EXPECT rather than ASSERT lets one run show every field that differs and still go on to the
  // later cases. The text in what tells them apart.
  for (const Case& c : cases) {
    const ParsedArgs p = ParseArgs(c.syntax(), c.args);
    EXPECT_EQ(p.error, c.error) << c.what;
    EXPECT_EQ(p.positional, c.positional) << c.what;
    EXPECT_EQ(p.given, c.given) << c.what;
  }
}

// The parser keeps both uses of a repeated option, and the choice between them falls when the
// value is read: Value gives the last, Values gives them in the order typed. The two spellings,
// next word and "=", are mixed on purpose, since both must land in the same list.
TEST(ParseArgs, LastValueOverrides) {
  const ParsedArgs p =
      ParseArgs(Counted(), {"a", "--magazine-max", "5", "b", "--magazine-max=7", "--texts=t"});
  // The checks below make sense only for an accepted line, so this one stops the test. The text
  // after << is evaluated on failure alone, when error does hold a string to dereference.
  ASSERT_FALSE(p.error) << *p.error;
  EXPECT_EQ(p.Value("--magazine-max"), "7");
  EXPECT_EQ(p.Values("--magazine-max"), (std::vector<std::string>{"5", "7"}));
  // The number follows the same rule as Value: 5 is given first, 7 last, so 7 counts.
  EXPECT_EQ(MagazineMaxOf(p), 7);
  EXPECT_TRUE(p.Has("--texts"));
  // A name that was not given, even one the syntax does not know, is answered with false or
  // nullopt, not with an error.
  EXPECT_FALSE(p.Has("--colour"));
  EXPECT_EQ(p.Value("--colour"), std::nullopt);
  // Without the option the result is nullopt rather than some default number, so a caller can tell
  // "not given" from a given limit.
  EXPECT_EQ(MagazineMaxOf(ParseArgs(Counted(), {"a", "b"})), std::nullopt);
}

}  // namespace
}  // namespace pelkano::cli
