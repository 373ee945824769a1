#pragma once
// Output compared with a golden file under tests/cli/golden/, byte for byte. The actual output is
// always written under the build folder (PELKANO_GOLDEN_ACTUAL_DIR, same relative name) so that a
// mismatch can be diffed. With the environment variable PELKANO_UPDATE_GOLDEN=1 the golden files
// are written into the source tree instead of compared:
//   PELKANO_UPDATE_GOLDEN=1 ctest --test-dir build -R Golden
// The goldens record what the tool prints; a change that moves them is a change of behaviour.

#include <gtest/gtest.h>

#include <string>

namespace pelkano::test {

// The golden file name (a path relative to tests/cli/golden/) in the source tree.
std::string GoldenPath(const std::string& name);
// Success when actual equals the golden file's bytes; the failure names the first differing line
// and the file the actual bytes were written to.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual);

}  // namespace pelkano::test
