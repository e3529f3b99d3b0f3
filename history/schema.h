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

// The indexes of the current version's tables (those of their keys
// aside), dropped and made again as the steps made them. A history built
// whole by its first run is filled without them and has them made once
// it is full: one sort for each in place of an entry put in its place for
// every row.
const char* dropSchemaIndexes();
const char* makeSchemaIndexes();

}  // namespace kestrel

#endif
