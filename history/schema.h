// The history's tables, in one place: the numbered steps that bring a
// database from any earlier version to this one. The version a database
// is at is its PRAGMA user_version; 0 is a database without tables.
#ifndef KESTREL_HISTORY_SCHEMA_H_
#define KESTREL_HISTORY_SCHEMA_H_

#include <cstdint>
#include <span>

namespace kestrel {

// Step n (counted from 1) brings a database at version n - 1 to version
// n. Steps are only ever added at the end; a step once released is never
// changed, so a database of any version moves forward step by step.
std::span<const char* const> schemaSteps();

// The version of the tables this program reads and writes.
int64_t currentSchemaVersion();

}  // namespace kestrel

#endif
