// The steps of the schema's versions: what bringing a year up to date
// cannot do by making views, triggers and indexes again. How to add one is
// in db/README.md.

#include "core/data/SchemaVersion.h"

#include <array>

namespace Schema {

namespace {

// Oldest first; a step of version N runs on a year of any version before N.
// None yet: every change so far was to views, triggers, functions, indexes
// and table settings, or to the day totals, which are summed again from the
// postings (DerivedTables, SchemaVersion.cpp).
constexpr std::array<Step, 0> Steps{};

} // namespace

std::span<const Step> steps()
{
    return Steps;
}

} // namespace Schema
