// Pinned outcomes of a folder of damaged files: a committed table, one "name<TAB>outcome" line
// per file, compared with what the code does now, so that any change of outcome (a file that
// loaded and now fails, a warning more or less) shows. INKMERE_UPDATE_OUTCOMES=1 rewrites the
// table from the current outcomes, to be reviewed in the diff.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

inline void ExpectPinnedOutcomes(const std::filesystem::path& table, const std::map<std::string, std::string>& actual) {
  if (std::getenv("INKMERE_UPDATE_OUTCOMES")) {
    std::ofstream out(table, std::ios::binary | std::ios::trunc);
    for (const auto& [name, outcome] : actual) out << name << '\t' << outcome << '\n';
    return;
  }
  std::map<std::string, std::string> pinned;
  std::ifstream in(table, std::ios::binary);
  ASSERT_TRUE(in) << "no outcome table " << table;
  for (std::string line; std::getline(in, line);) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos) pinned[line.substr(0, tab)] = line.substr(tab + 1);
  }
  for (const auto& [name, outcome] : actual) {
    auto it = pinned.find(name);
    if (it == pinned.end()) {
      ADD_FAILURE() << name << ": no pinned outcome (now " << outcome << ")";
      continue;
    }
    EXPECT_EQ(outcome, it->second) << name;
  }
  for (const auto& [name, outcome] : pinned)
    EXPECT_TRUE(actual.count(name)) << name << ": pinned (" << outcome << ") but the file is gone";
}
