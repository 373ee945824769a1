// pelkano-tool installed in a prefix whose bin folder its user cannot write: the program folder
// is the per-user one, or the installed texts before the program's first start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/temp_dir.h"

namespace pelkano {
namespace {

namespace fs = std::filesystem;
using test::RunProgram;
using test::TempDir;

const std::string kSource = PELKANO_SOURCE_DIR;

// The shipped kind texts with another word for a ball end mill, one that still reads back.
std::string TextsWithBall(const std::string& word) {
  std::string texts = test::ReadAll(kSource + "/tests/cli/fixtures/codes.msg");
  const std::string from = "Str2=BAL\r\n";
  texts.replace(texts.find(from), from.size(), "Str2=" + word + "\r\n");
  return texts;
}

// Root writes anywhere, whatever the bits say, so root runs the tool as nobody instead.
class InstalledTool : public ::testing::Test {
 protected:
  void SetUp() override {
    asRoot_ = ::geteuid() == 0;
    if (asRoot_) {
      auto probe = RunProgram(AsNobody({"true"}), scratch_.path());
      if (probe.status != 0) GTEST_SKIP() << "setpriv cannot change user: " << probe.err;
    }
    fs::permissions(p_.path(), fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    fs::create_directories(p_.File("bin"));
    fs::copy_file(PELKANO_TOOL_PATH, p_.File("bin/pelkano-tool"));
    fs::create_directories(p_.File("share/pelkano"));
    p_.Write("share/pelkano/Pelkano.msg", TextsWithBall("Ball_shipped"));
    fs::create_directories(p_.File("home-new"));
    fs::create_directories(p_.File("home-used/.config/pelkano"));
    p_.Write("home-used/.config/pelkano/Pelkano.msg", TextsWithBall("Ball_user"));
    fs::create_directories(p_.File("cfg/pelkano"));
    p_.Write("cfg/pelkano/Pelkano.msg", TextsWithBall("Ball_xdg"));
    fs::create_directories(p_.File("out"));
    fs::permissions(p_.File("out"), fs::perms::all);
    fs::copy_file(kSource + "/data/samples/magazine.TTL", p_.File("magazine.TTL"));
  }

  static std::vector<std::string> AsNobody(std::vector<std::string> command) {
    command.insert(command.begin(),
                   {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    return command;
  }

  // normalize with the bin folder not writable for the tool; the slot 2 line of the result.
  test::ToolRun Normalize(const std::map<std::string, std::optional<std::string>>& env,
                          std::string& line) {
    std::vector<std::string> command = {p_.File("bin/pelkano-tool"), "normalize",
                                        p_.File("magazine.TTL"), p_.File("out/out.TTL")};
    if (asRoot_)
      command = AsNobody(command);
    else
      fs::permissions(p_.File("bin"), fs::perms::owner_write, fs::perm_options::remove);
    fs::remove(p_.File("out/out.TTL"));
    auto r = RunProgram(command, scratch_.path(), env);
    if (!asRoot_) fs::permissions(p_.File("bin"), fs::perms::owner_write, fs::perm_options::add);
    const std::string file = test::ReadAll(p_.File("out/out.TTL"));
    const size_t at = file.find("MAGAZINE02 = ");
    line = at == std::string::npos ? "" : file.substr(at, file.find('/', at) - at);
    return r;
  }

  bool asRoot_ = false;
  TempDir p_;
  TempDir scratch_;
};

TEST_F(InstalledTool, ReadsThePerUserFolderOrTheInstalledTexts) {
  const std::string rel = "cfg";
  struct Case {
    const char* why;
    std::optional<std::string> pelkanoHome, xdgConfigHome, home;
    const char* keyword;
  } cases[] = {
      {"never started", std::nullopt, std::nullopt, p_.File("home-new"), "Ball_shipped"},
      {"started before", std::nullopt, std::nullopt, p_.File("home-used"), "Ball_user"},
      {"XDG_CONFIG_HOME", std::nullopt, p_.File("cfg"), p_.File("home-used"), "Ball_xdg"},
      {"empty XDG_CONFIG_HOME", std::nullopt, "", p_.File("home-used"), "Ball_user"},
      {"relative XDG_CONFIG_HOME", std::nullopt, rel, p_.File("home-used"), "Ball_user"},
      {"XDG_CONFIG_HOME, never started", std::nullopt, p_.File("home-new"), p_.File("home-used"),
       "Ball_shipped"},
      {"PELKANO_HOME", p_.File("cfg/pelkano"), std::nullopt, p_.File("home-new"), "Ball_xdg"},
  };
  for (const auto& c : cases) {
    std::string line;
    auto r = Normalize(
        {{"PELKANO_HOME", c.pelkanoHome}, {"XDG_CONFIG_HOME", c.xdgConfigHome}, {"HOME", c.home}},
        line);
    EXPECT_EQ(r.status, 0) << c.why << ": " << r.err;
    EXPECT_TRUE(r.err.empty()) << c.why << ": " << r.err;
    EXPECT_EQ(line, std::string("MAGAZINE02 = ") + c.keyword) << c.why;
  }
  // Only the program creates and fills the per-user folder.
  EXPECT_FALSE(fs::exists(p_.File("home-new/.config")));
  EXPECT_FALSE(fs::exists(p_.File("home-new/pelkano")));
  EXPECT_EQ(test::ReadAll(p_.File("home-used/.config/pelkano/Pelkano.msg")),
            TextsWithBall("Ball_user"));
}

}  // namespace
}  // namespace pelkano
