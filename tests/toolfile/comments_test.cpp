// The file's comment lines: which tool or which end of the file each belongs to when read, where
// each is written, and that saving a file again neither loses nor doubles any of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "toolfile_fixture.h"

namespace pelkano {
namespace {

using test::ReadText;
using test::Written;
using Lines = std::vector<std::string>;

// The two lines a save puts at the top. Between the stars the text has three blanks before it and
// is filled up to 27 characters: 3 + 15 for "Tool definition" + 9. An empty text therefore gives
// the 27 blanks used in TheWritersHeaderLinesAreNotKept.
const std::string kHeader =
    "#********************   Tool definition         ********************\r\n"
    "#********************     edited with Pelkano   *******V1.70********\r\n";

// The measures stay at their defaults, which is why these tools are written as BAL/0,0 or FLA/0,0.
ToolRecord Tool(int16_t kind) {
  ToolRecord r;
  r.kind = kind;
  return r;
}

// Moves on by one character after a find, so overlapping finds count too: "***" holds "**" twice.
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A comment waits until a MAGAZINE line takes it, an INI or ARBOR line ahead of the blocks moves
// it to the leading ones, or the file ends and it becomes a trailing one. LENGTH and PEN lines
// take nothing, so "# two" inside the block of magazine 1 goes to magazine 2. A second block for
// the same magazine appends its comments: "# a", then "# c".
TEST(Comments, EachLineGoesToTheToolWhoseMagazineComesNext) {
  struct Case {
    const char* what;
    std::string text;
    Lines leading, first, second, trailing;  // first: magazine 1, second: magazine 2
  } cases[] = {
      {"before each block",
       "# one\r\nMAGAZINE01 = BAL/6,20\r\n# two\r\n#  more\r\nMAGAZINE02 = FLA/1,2\r\n",
       {},
       {"# one"},
       {"# two", "#  more"},
       {}},
      {"between a block's lines: the next block's",
       "MAGAZINE01 = BAL/6,20\r\n# two\r\n             LENGTH/30\r\nMAGAZINE02 = FLA/1,2\r\n",
       {},
       {},
       {"# two"},
       {}},
      {"before the start magazine and the batch arbor: the file's",
       "# file\r\nINI = MAGAZINE01\r\n# arbor\r\nARBOR/40,60\r\n# one\r\n"
       "MAGAZINE01 = BAL/6,20\r\n",
       {"# file", "# arbor"},
       {"# one"},
       {},
       {}},
      {"before the first block, nothing else ahead",
       "# one\r\nMAGAZINE01 = BAL/6,20\r\n",
       {},
       {"# one"},
       {},
       {}},
      {"after the last block",
       "MAGAZINE01 = BAL/6,20\r\n PEN/3\r\n# end\r\n\r\n# really\r\n",
       {},
       {},
       {},
       {"# end", "# really"}},
      {"no tokens at all", "# only\r\n", {}, {}, {}, {"# only"}},
      {"a second MAGAZINE of the same slot adds its own",
       "# a\r\nMAGAZINE01 = BAL/6,20\r\n# b\r\nMAGAZINE02 = FLA/1,2\r\n# c\r\nMAGAZINE01 = "
       "PEN/2\r\n",
       {},
       {"# a", "# c"},
       {"# b"},
       {}},
      // Each line as read, blanks and all, without its line end; LF alone ends a line too.
      {"kept as read",
       "   #  indented \t\nMAGAZINE01 = BAL/6,20\n#\n",
       {},
       {"   #  indented \t"},
       {},
       {"#"}},
      // Skipped slots take their comments with them: the file is kept as a backup anyway.
      {"a skipped slot's",
       "# gone\r\nMAGAZINE150 = FLA/1,2\r\n# gone too\r\nMAGAZINE0 = FLA/1,2\r\n# two\r\n"
       "MAGAZINE02 = FLA/1,2\r\n",
       {},
       {},
       {"# two"},
       {}},
      // Not a comment: "#" is not its first non-blank character (a tab is no blank).
      {"no comment", "\t# tab\r\nMAGAZINE01 = BAL/6,20 # after\r\n", {}, {}, {}, {}},
  };
  for (const auto& c : cases) {
    auto o = ReadText(c.text);
    // Comments alone, or magazines that are skipped, do not make the read fail.
    EXPECT_EQ(o.result, ReadResult::Read) << c.what;
    EXPECT_EQ(o.table.leadingComments, c.leading) << c.what;
    EXPECT_EQ(o.table.records[0].comments, c.first) << c.what;
    EXPECT_EQ(o.table.records[1].comments, c.second) << c.what;
    EXPECT_EQ(o.table.trailingComments, c.trailing) << c.what;
    // The other slots are checked as well, so a comment of a skipped magazine cannot have ended up
    // in one of them.
    for (size_t s = 2; s < o.table.records.size(); ++s)
      EXPECT_TRUE(o.table.records[s].comments.empty()) << c.what << " slot " << s;
  }
}

// The header text line and the mark are written anew at every save; kept, they would pile up.
TEST(Comments, TheWritersHeaderLinesAreNotKept) {
  // A star line is dropped if it has at least twenty stars and the mark follows directly; the mark
  // itself is dropped in any letter case, with or without a blank after "#". With "# mine" between
  // the two, the star line stays as an ordinary comment and just the mark goes.
  struct Case {
    const char* what;
    std::string text;
    Lines leading;
  } cases[] = {
      {"a save's header", kHeader + "INI = MAGAZINE01\r\n", {}},
      {"with a comment before it", "# mine\r\n" + kHeader + "INI = MAGAZINE01\r\n", {"# mine"}},
      {"an empty header text",
       "#" + std::string(20, '*') + std::string(27, ' ') + std::string(20, '*') +
           "\r\n#EDITED WITH PELKANO\r\nINI = MAGAZINE01\r\n",
       {}},
      {"a star line not directly before the mark",
       "#********************   old\r\n# mine\r\n# edited with pelkano\r\nINI = MAGAZINE01\r\n",
       {"#********************   old", "# mine"}},
      {"fewer than twenty stars",
       "#*******************\r\n#edited with Pelkano\r\nINI = MAGAZINE01\r\n",
       {"#*******************"}},
  };
  for (const auto& c : cases) {
    auto o = ReadText(c.text);
    EXPECT_EQ(o.table.leadingComments, c.leading) << c.what;
    // Each text holds the mark in some spelling, and a file with the mark does not count as
    // foreign.
    EXPECT_FALSE(o.table.foreignFile) << c.what;
  }
}

TEST(Comments, WrittenBeforeTheStartMagazineTheirToolsAndAtTheEnd) {
  ToolTable t = test::EmptyTable();
  // iniMagazine is the number as written, 1 for MAGAZINE01, while records is counted from 0, so
  // records[2] below is MAGAZINE03.
  t.iniMagazine = 1;
  t.batchArborKind = 1;
  t.batchArborD[0] = 40;
  t.batchArborH[0] = 60;
  t.leadingComments = {"# file", "  # indented"};
  t.records[0] = Tool(kKindBal);
  t.records[0].comments = {"# ball"};
  t.records[0].pen = 2;
  t.records[2] = Tool(kKindFla);
  t.records[2].comments = {"# flat", "#"};
  t.records[4].comments = {"# an empty slot's are not written"};
  t.trailingComments = {"# end"};
  const std::string file = Written(t);
  // The leading comments must come before the INI line. Without an INI or ARBOR line after them,
  // the next read would give them to the first tool, as it does with a comment directly above
  // MAGAZINE01.
  EXPECT_EQ(file, kHeader +
                      "# file\r\n"
                      "  # indented\r\n"
                      "INI = MAGAZINE01\r\n"
                      "ARBOR/40,60\r\n"
                      "# ball\r\n"
                      "MAGAZINE01 = BAL/0,0\r\n"
                      "             PEN/2\r\n"
                      "# flat\r\n"
                      "#\r\n"
                      "MAGAZINE03 = FLA/0,0\r\n"
                      "# end\r\n");
  // And read back where they were.
  auto o = ReadText(file);
  EXPECT_EQ(o.table.leadingComments, t.leadingComments);
  EXPECT_EQ(o.table.records[0].comments, t.records[0].comments);
  EXPECT_EQ(o.table.records[2].comments, t.records[2].comments);
  EXPECT_EQ(o.table.trailingComments, t.trailingComments);
}

// A save, read again and saved again, is the same file: no comment lost, no header line doubled.
TEST(Comments, ASavedFileIsSavedAgainAsItIs) {
  // The first save may rearrange what it was given, but the second must not change a byte. The
  // third text has the header twice and no INI line, so its "# mine" goes to magazine 1; the last
  // has no tools, so its comments go to the end.
  const std::string texts[] = {
      "# shop\r\n# notes\r\n\r\nINI = MAGAZINE02\r\nARBOR/40,60\r\n\r\n# end mills\r\n"
      "MAGAZINE01 = BAL/6,20\r\n# between\r\n LENGTH/30\r\nMAGAZINE02 = FLA/10,25\r\n# the end\r\n",
      kHeader + "# kept\r\nINI = MAGAZINE01\r\n# one\r\nMAGAZINE01 = BAL/6,20\r\n",
      "# mine\r\n" + kHeader + kHeader + "MAGAZINE01 = BAL/6,20\r\n",
      "# only comments\r\n#\r\n",
  };
  for (const auto& text : texts) {
    const std::string once = Written(ReadText(text).table);
    const std::string twice = Written(ReadText(once).table);
    EXPECT_EQ(once, twice) << text;
    EXPECT_EQ(Count(once, "edited with Pelkano"), 1u) << once;
    // Both header lines begin with "#" and twenty stars, so a single header counts as two.
    EXPECT_EQ(Count(once, "#" + std::string(20, '*')), 2u) << once;
  }
  // Shows what the first save changes: the empty lines are gone, LENGTH gets the writer's indent,
  // and "# between", which stood inside block 1, now stands above MAGAZINE02, the tool it was
  // given to when read.
  const std::string once = Written(ReadText(texts[0]).table);
  EXPECT_EQ(once, kHeader +
                      "# shop\r\n# notes\r\nINI = MAGAZINE02\r\nARBOR/40,60\r\n# end mills\r\n"
                      "MAGAZINE01 = BAL/6,20\r\n             LENGTH/30\r\n# between\r\n"
                      "MAGAZINE02 = FLA/10,25\r\n# the end\r\n");
}

TEST(Comments, MoveWithTheirToolAndGoWhenItIsDeleted) {
  auto o = ReadText("# ball\r\nMAGAZINE01 = BAL/6,20\r\n# flat\r\nMAGAZINE02 = FLA/1,2\r\n");
  ToolTable& t = o.table;
  // Comments are a field of the record, so copying the record takes them along and clearing the
  // slot removes them. "# ball" comes out once, above MAGAZINE07, because its first slot is
  // cleared after the copy.
  t.records[6] = t.records[0];
  t.ClearToolSlot(0);
  EXPECT_TRUE(t.records[0].comments.empty());
  t.ClearToolSlot(1);
  EXPECT_EQ(Written(t), kHeader + "INI = MAGAZINE00\r\n# ball\r\nMAGAZINE07 = BAL/6,20\r\n");
}

// A comment is written only where it reads back as the same comment, in the file's encoding;
// the rest of the file is written all the same.
TEST(Comments, ACommentTheFileCannotHoldIsLeftOutWithANote) {
  // A comment with a line break would come back as two lines, and here the second would be read as
  // a tool in magazine 9 that the table does not have. A text without "#" would likewise be read
  // as a tool or be lost.
  struct Case {
    const char* what;
    TextEncodingKind encoding;
    std::string comment;
  } cases[] = {
      {"an emoji in CP932", TextEncodingKind::CodePage, "# \xF0\x9F\x98\x80"},
      {"Japanese in Latin-1", TextEncodingKind::Latin1, "# \xE3\x83\x9C"},
      {"not UTF-8", TextEncodingKind::Utf8, "# \xFF"},
      {"a line break", TextEncodingKind::Utf8, "# two\nMAGAZINE09 = BAL/1,2"},
      {"a carriage return", TextEncodingKind::Utf8, "# a\rb"},
      {"no comment", TextEncodingKind::Utf8, "MAGAZINE09 = BAL/1,2"},
      {"empty", TextEncodingKind::Utf8, ""},
      {"blanks only", TextEncodingKind::Utf8, "   "},
  };
  for (const auto& c : cases) {
    ToolTable t = test::EmptyTable();
    t.fileEncoding.kind = c.encoding;
    // The bad comment is first in this list, last in the tool's and alone at the end, so the good
    // ones beside it show that just the one line is left out.
    t.leadingComments = {c.comment, "# lead"};
    t.records[3] = Tool(kKindBal);
    t.records[3].comments = {"# kept", c.comment};
    t.trailingComments = {c.comment};
    static const KindTexts kinds = test::CodeKinds();
    const ToolFileBytes b = FormatToolFile(t, {&kinds, "Tool definition", 0});
    // Leaving a comment out is no failure: ok stays true, and the notes alone tell of it.
    ASSERT_TRUE(b.ok) << c.what;
    // What remains is plain ASCII, the same bytes in all three encodings, so one expected text
    // serves each case.
    EXPECT_EQ(b.bytes, kHeader + "# lead\r\nINI = MAGAZINE00\r\n# kept\r\nMAGAZINE04 = BAL/0,0\r\n")
        << c.what;
    // Stops here on a different count, as the loop below reads three notes by index.
    ASSERT_EQ(b.notes.size(), 3u) << c.what;
    // The notes come in the order of writing: leading, tool, trailing. Magazine 0 stands for the
    // file's own comments, and 4 is records[3].
    const int magazines[] = {0, 4, 0};
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(b.notes[i].kind, WriteNoteKind::CommentLeftOut) << c.what;
      EXPECT_EQ(b.notes[i].magazine, magazines[i]) << c.what;
      EXPECT_EQ(b.notes[i].text, c.comment) << c.what;
    }
  }
}

TEST(Comments, WrittenInTheFilesEncoding) {
  const std::string boru = "# \xE3\x83\x9C\xE3\x83\xBC\xE3\x83\xAB";  // "# ボール"
  // The table holds the comment as UTF-8 in both cases; the encoding changes just the bytes in the
  // file.
  struct Case {
    TextEncoding encoding;
    std::string line;
  } cases[] = {
      {TextEncoding{}, "# \x83\x7b\x81\x5b\x83\x8b"},  // CP932
      {TextEncoding{TextEncodingKind::Utf8, kDefaultCodePage, false}, boru},
  };
  for (const auto& c : cases) {
    ToolTable t = test::EmptyTable();
    t.fileEncoding = c.encoding;
    t.records[0] = Tool(kKindBal);
    t.records[0].comments = {boru};
    const std::string file = Written(t);
    // The line is searched with its line ends and the MAGAZINE line after it, so extra bytes
    // around the comment would fail too.
    EXPECT_NE(file.find("\r\n" + c.line + "\r\nMAGAZINE01 = BAL/0,0\r\n"), std::string::npos);
    // ReadText is not told the encoding, so the same text comes back only if the encoding is
    // recognised from the file.
    auto o = ReadText(file);
    EXPECT_EQ(o.table.records[0].comments, Lines{boru});
  }
}

// A comment line that does not decode in the file's code page goes back as the bytes it was.
TEST(Comments, ALineKeptAsBytesIsWrittenAsItsBytes) {
  test::TempDir dir;
  const std::string path =
      dir.Write("a.TTL",
                "# stray \xFF byte\r\n# \x8D\x48\x8B\xEF\r\nINI = MAGAZINE01\r\n# \x83\x7b\xFF\r\n"
                "MAGAZINE01 = BAL/6,20\r\n# \xFE\r\n");
  ToolTable t = test::EmptyTable();
  ReadReport report;
  ASSERT_EQ(ReadToolFile(path, t, kDefaultCodePage, &report), ReadResult::Read);
  // Lines are counted from 1. The three have one bad byte each and stand in the three places a
  // comment can have: before INI, before a tool and after the last block.
  EXPECT_EQ(report.undecodedLines, (std::vector<long>{1, 4, 6}));
  EXPECT_EQ(t.leadingComments[1], "# \xE5\xB7\xA5\xE5\x85\xB7");  // the other line is text
  // The file lacks the mark of an earlier save, so the flag is cleared by hand to have the table
  // written as the program's own.
  t.foreignFile = false;
  ASSERT_TRUE(WriteToolFile(path, t, ToolWriteOptions{}).ok);
  const std::string file = dir.Read("a.TTL");
  // The search starts after the header, whose text does not matter here. INI changes from
  // MAGAZINE01 to MAGAZINE00 because the write uses default options and not the number read; the
  // comment lines must match byte for byte.
  EXPECT_NE(file.find("\r\n# stray \xFF byte\r\n# \x8D\x48\x8B\xEF\r\nINI = MAGAZINE00\r\n"
                      "# \x83\x7b\xFF\r\nMAGAZINE01 = BAL/6,20\r\n# \xFE\r\n"),
            std::string::npos)
      << file;
}

}  // namespace
}  // namespace pelkano
