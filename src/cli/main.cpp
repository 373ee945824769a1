// pelkano-tool: the program's core on the command line, for scripts and for checking files
// without a display.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands.h"
#include "common/version.h"

namespace {

// The text goes to stdout when it was asked for and to stderr after an error. The commands,
// options and exit statuses in it are plain text, so a change to any of them in the code has to be
// made here by hand too.
void PrintUsage(std::FILE* to) {
  std::fputs(
      "usage:\n"
      "  pelkano-tool --help | -h | --version\n"
      "  pelkano-tool dump FILE [--magazine-max N] [--texts MSGFILE]\n"
      "  pelkano-tool normalize IN OUT [--magazine-max N] [--texts MSGFILE]\n"
      "  pelkano-tool check FILE [--magazine-max N] [--texts MSGFILE]\n"
      "  pelkano-tool draw SNAPSHOT.json [--record] [--dimensions] [--svg OUT.svg] [--png "
      "OUT.png]\n"
      "  pelkano-tool render FILE --magazine N [--preview] [--fields] [--record] [--dimensions]\n"
      "                      [--svg OUT.svg] [--png OUT.png] [--width W --height H]\n"
      "                      [--magazine-max N] [--texts MSGFILE]\n"
      "  pelkano-tool edit FILE --script STEPS.json [--out OUT.TTL]\n"
      "                    [--magazine-max N] [--texts MSGFILE]\n"
      "  pelkano-tool import SOURCE --into FILE.TTL\n"
      "                      [--format auto|json|csv|linuxcnc|freecad|fusion]\n"
      "                      [--at N] [--renumber] [--units mm|inch] [--replace] [--dry-run]\n"
      "                      [--out OUT.TTL] [--magazine-max M] [--texts MSGFILE]\n"
      "  pelkano-tool export FILE.TTL --format json|csv|linuxcnc|freecad|fusion --out PATH\n"
      "                      [--no-z] [--units mm|inch] [--magazine-max M] [--texts MSGFILE]\n"
      "  pelkano-tool diff A.TTL B.TTL [--json] [--magazine-max M] [--texts MSGFILE]\n"
      "  pelkano-tool sheet FILE (--pdf OUT.pdf | --svg DIR) [--magazines 1-20,25]\n"
      "                     [--per-page N] [--paper a4|letter] [--magazine-max N]\n"
      "                     [--texts MSGFILE]\n"
      "exit status: 0 read, 1 no such file, 2 format error, 64 usage error,\n"
      "             65 magazine number outside the table, 73 output file not written;\n"
      "             import: 1 no source, 2 source unreadable, 3 conflicts without --replace;\n"
      "             diff: 0 equal, 1 different, 2 a file unreadable\n"
      "environment: PELKANO_HOME, the program folder to read the settings and texts from\n",
      to);
}

}  // namespace

// Answers help and version itself and hands anything else to the command named by the first word,
// whose status becomes that of the process.
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return pelkano::cli::kUsageError;
  }
  std::string command = argv[1];
  // Help and version count only as the single word. "--help dump" goes on to the table, matches no
  // command and ends as a usage error, while "dump --help" is left to the command to judge.
  if (argc == 2 && (command == "--help" || command == "-h")) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc == 2 && command == "--version") {
    std::printf("pelkano-tool %s\n", pelkano::kVersion);
    return 0;
  }
  using Command = pelkano::cli::CommandResult (*)(const std::vector<std::string>&);
  // One signature for all commands lets the loop below call any of them. A new command needs its
  // row here and its lines in PrintUsage.
  const std::pair<const char*, Command> commands[] = {
      {"dump", pelkano::cli::RunDump},     {"normalize", pelkano::cli::RunNormalize},
      {"check", pelkano::cli::RunCheck},   {"draw", pelkano::cli::RunDraw},
      {"render", pelkano::cli::RunRender}, {"edit", pelkano::cli::RunEdit},
      {"import", pelkano::cli::RunImport}, {"export", pelkano::cli::RunExport},
      {"diff", pelkano::cli::RunDiff},     {"sheet", pelkano::cli::RunSheet},
  };
  for (const auto& [name, run] : commands) {
    if (command != name) continue;
    // The command gets only the words after its name. With argc 2 both pointers are equal and the
    // list is empty, so the command itself finds that its file is missing.
    const pelkano::cli::CommandResult result = run(std::vector<std::string>(argv + 2, argv + argc));
    // A command says its own message first and only asks for the usage through showUsage, which is
    // why the usage follows the reason on stderr.
    if (result.showUsage) PrintUsage(stderr);
    return result.status;
  }
  std::fprintf(stderr, "pelkano-tool: unknown command '%s'\n", command.c_str());
  PrintUsage(stderr);
  return pelkano::cli::kUsageError;
}
