// The choice of the program folder and the filling of a per-user one.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_state.h"
#include "app/program_folder.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

using test::TempDir;

// A PELKANO_HOME that is not empty wins, even with a read-only program. Otherwise a writable build
// uses its own folder, and an installed or read-only program a per-user one: an absolute
// XDG_CONFIG_HOME first, then .config under HOME. If neither is usable, the executable's folder
// remains. The folder chosen ends in exactly one slash.
TEST(ChooseProgramFolder, FromEnvironmentAndWritability) {
  struct Case {
    const char* why;
    // A null pointer stands for a variable that is not set. The cases show that an empty one is
    // treated the same way.
    const char* pelkanoHome;
    const char* xdgConfigHome;
    const char* home;
    bool writable;
    const char* folder;
    // True when the folder lies away from the executable and has to be filled with the shipped
    // texts.
    bool seed;
    bool installedLayout = false;
    // For /opt/pk/bin the shipped texts lie in the neighbouring share folder. A build run with
    // PELKANO_HOME takes them from beside its executable instead, so those two rows name another
    // folder.
    const char* shipped = "/opt/pk/share/pelkano/";  // when seed
  } cases[] = {
      {"a build", nullptr, nullptr, "/home/u", true, "/opt/pk/bin/", false},
      // Filled from the texts beside a build's executable.
      {"PELKANO_HOME wins", "/srv/pk", "/x", "/home/u", true, "/srv/pk/", true, false,
       "/opt/pk/bin/"},
      {"PELKANO_HOME wins read-only", "/srv/pk/", "/x", "/home/u", false, "/srv/pk/", true, false,
       "/opt/pk/bin/"},
      {"empty PELKANO_HOME", "", nullptr, "/home/u", true, "/opt/pk/bin/", false},
      {"installed", nullptr, nullptr, "/home/u", false, "/home/u/.config/pelkano/", true},
      {"installed, HOME/", nullptr, nullptr, "/home/u/", false, "/home/u/.config/pelkano/", true},
      {"XDG_CONFIG_HOME", nullptr, "/cfg", "/home/u", false, "/cfg/pelkano/", true},
      {"XDG_CONFIG_HOME/", "", "/cfg/", "/home/u", false, "/cfg/pelkano/", true},
      {"empty XDG_CONFIG_HOME", nullptr, "", "/home/u", false, "/home/u/.config/pelkano/", true},
      {"relative XDG_CONFIG_HOME", nullptr, "cfg", "/home/u", false, "/home/u/.config/pelkano/",
       true},
      {"no home at all", nullptr, nullptr, nullptr, false, "/opt/pk/bin/", false},
      {"empty HOME", nullptr, "rel", "", false, "/opt/pk/bin/", false},
      {"only XDG_CONFIG_HOME", nullptr, "/cfg", nullptr, false, "/cfg/pelkano/", true},
      // Installed where the user (or root) may write: still the per-user folder.
      {"installed, writable", nullptr, nullptr, "/home/u", true, "/home/u/.config/pelkano/", true,
       true},
      {"installed, PELKANO_HOME", "/srv/pk", nullptr, "/home/u", true, "/srv/pk/", true, true},
  };
  for (const auto& c : cases) {
    FolderInputs in;
    in.executableDir = "/opt/pk/bin";
    in.pelkanoHome = c.pelkanoHome;
    in.xdgConfigHome = c.xdgConfigHome;
    in.home = c.home;
    in.executableDirWritable = c.writable;
    in.installedLayout = c.installedLayout;
    const FolderChoice got = ChooseProgramFolder(in);
    EXPECT_EQ(got.folder, c.folder) << c.why;
    EXPECT_EQ(got.seed, c.seed) << c.why;
    // Without seeding there is no source folder, so it must be empty.
    EXPECT_EQ(got.shippedDir, c.seed ? c.shipped : "") << c.why;
  }
}

// The last part of the path is replaced by share/pelkano, after any trailing slashes are dropped:
// "/usr/local/bin//" gives "/usr/local/share/pelkano/".
TEST(ChooseProgramFolder, ShippedTextsBesideTheExecutablesFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/bin", "/usr/share/pelkano/"},
      {"/usr/bin/", "/usr/share/pelkano/"},
      {"/usr/local/bin//", "/usr/local/share/pelkano/"},
  };
  for (const auto& [exe, shipped] : cases) {
    FolderInputs in;
    in.executableDir = exe;
    in.home = "/home/u";
    // A read-only folder together with a home leads to the per-user choice, the one that fills in
    // shippedDir here.
    in.executableDirWritable = false;
    EXPECT_EQ(ChooseProgramFolder(in).shippedDir, shipped) << exe;
  }
}

TEST(SeedProgramFolder, MakesTheFolderAndCopiesOnlyWhatIsMissing) {
  TempDir prefix;
  namespace fs = std::filesystem;
  // The subfolder is there to show that only the files directly in the shipped folder are copied.
  fs::create_directories(prefix.File("share/pelkano/sub"));
  prefix.Write("share/pelkano/Pelkano.msg", "shipped msg");
  prefix.Write("share/pelkano/Pelkano_ja.msg", "shipped ja");
  prefix.Write("share/pelkano/Pelkano_Help.txt", "shipped help");
  const std::string shipped = prefix.File("share/pelkano/");
  // Neither home nor .config exists yet, so the missing parents must be created as well.
  const std::string folder = prefix.File("home/.config/pelkano/");

  ASSERT_TRUE(SeedProgramFolder(folder, shipped));
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano.msg"), "shipped msg");
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano_ja.msg"), "shipped ja");
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano_Help.txt"), "shipped help");
  EXPECT_FALSE(fs::exists(folder + "sub"));

  // The user's edits and settings stay; a file the user removed comes back.
  prefix.Write("home/.config/pelkano/Pelkano.msg", "edited msg");
  prefix.Write("home/.config/pelkano/Pelkano.INI", "[Config]\r\n");
  fs::remove(folder + "Pelkano_Help.txt");
  // A changed shipped file does not replace the copy made earlier. What counts is whether the name
  // exists in the user's folder, not which file is newer.
  prefix.Write("share/pelkano/Pelkano_ja.msg", "newer ja");
  ASSERT_TRUE(SeedProgramFolder(folder, shipped));
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano.msg"), "edited msg");
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano_ja.msg"), "shipped ja");
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano_Help.txt"), "shipped help");
  EXPECT_EQ(prefix.Read("home/.config/pelkano/Pelkano.INI"), "[Config]\r\n");
}

// A plain file stands where a parent folder is needed, so creating the path fails even for root,
// which a test based on permissions could not ensure.
TEST(SeedProgramFolder, FailsWhenTheFolderCannotBeMade) {
  TempDir prefix;
  prefix.Write("home", "a file where the folder would go");
  EXPECT_FALSE(SeedProgramFolder(prefix.File("home/.config/pelkano/"), prefix.path()));
}

// A missing source folder is no failure: there is nothing to copy, and the result still reports
// that the folder exists.
TEST(SeedProgramFolder, WithoutShippedTextsTheFolderIsStillMade) {
  TempDir prefix;
  EXPECT_TRUE(SeedProgramFolder(prefix.File("cfg/pelkano/"), prefix.File("no-share/")));
  EXPECT_TRUE(std::filesystem::is_directory(prefix.File("cfg/pelkano")));
}

}  // namespace
}  // namespace pelkano
