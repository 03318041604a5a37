#pragma once
// What changed between two conf/ trees: per table and record (by ID), each member whose value
// differs, and records only one side has. Language files compare key by key.
#include <ostream>
#include <string>

namespace sim {

// Writes the differences to `out`; returns how many were found, or -1 when a tree or a table
// could not be read (logged).
int diffConf(const std::string& a, const std::string& b, std::ostream& out);

} // namespace sim
