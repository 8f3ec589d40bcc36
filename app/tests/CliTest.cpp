/*
 * Checks exit codes: 0 when the version is printed, 2 for an unknown option, -1 without arguments.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/cli/Cli.h"

TEST(CommandLine, HelpVersionAndUnknownOptions) {
  std::ostringstream out, err;
  EXPECT_EQ(RunCommandLine({"--version"}, out, err), 0);
  EXPECT_NE(out.str().find("Inkmere"), std::string::npos);
  EXPECT_EQ(RunCommandLine({"--bogus"}, out, err), 2);
  EXPECT_EQ(RunCommandLine({}, out, err), -1);
}
