/*
 * Collects the timings and counters of finished benchmark runs and prints them as comparison
 * tables once the ordinary console report is done. ReportRuns takes a run's name apart at its
 * slashes and stores its time by group, case and variant, while recordCounters files the same
 * run's counters under the first part of the name. Finalize reads both stores: figuresOf flattens
 * a group for printGroup, and printCounterTable prints its rows directly. runWithTables fits the
 * reporter into the benchmark library's order of initialise, run and shut down.
 */
#include "SideBySideReporter.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <ostream>
#include <utility>

namespace pelko::bench {

namespace {

double toNanoseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value;
        case benchmark::kMicrosecond: return value * 1e3;
        case benchmark::kMillisecond: return value * 1e6;
        case benchmark::kSecond: return value * 1e9;
    }
    // Reached only by a value outside the four units above, which passes through unscaled.
    return value;
}

}  // namespace

SideBySideReporter::SideBySideReporter(std::vector<Group> groups, std::vector<CounterTable> counter_tables)
    : groups(std::move(groups)), counter_tables(std::move(counter_tables)) {}

// Splits at the first slash only: "frame/closed" gives table "frame" and row "closed", and later
// slashes stay in the row's name. A table that was not asked for gets no entry, so an entry in
// counter_rows has at least one row.
void SideBySideReporter::recordCounters(const Run& run, bool median) {
    const std::string& name = run.run_name.function_name;
    const size_t slash = name.find('/');
    if (slash == std::string::npos) return;
    const std::string table = name.substr(0, slash);
    const bool wanted = std::any_of(counter_tables.begin(), counter_tables.end(),
                                    [&](const CounterTable& t) { return t.name == table; });
    if (!wanted) return;
    const std::string case_name = name.substr(slash + 1);
    auto& rows = counter_rows[table];
    auto row = std::find_if(rows.begin(), rows.end(), [&](const CounterRow& r) { return r.case_name == case_name; });
    if (row == rows.end()) {
        // push_back may reallocate the vector, so the iterator is fetched anew.
        rows.push_back({case_name, {}, false});
        row = std::prev(rows.end());
    }
    // Once the median is stored, a single repetition can't replace it; until then a later run
    // overwrites an earlier one.
    if (row->from_median && !median) return;
    for (const auto& [counter, value] : run.counters) row->values[counter] = value.value;
    row->from_median = median;
}

void SideBySideReporter::ReportRuns(const std::vector<Run>& reports) {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
        if (run.error_occurred) continue;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Mean, standard deviation and other aggregates would overwrite the time, so only plain
        // runs and the median go on.
        if (run.run_type == Run::RT_Aggregate && !median) continue;
        // Comes before the test for a second slash, because counter tables use names with just
        // one.
        recordCounters(run, median);

        const std::string& name = run.run_name.function_name;
        const size_t first = name.find('/');
        // For "pool/iterate/prefix_1" the slashes are at 4 and 12, which gives "pool", "iterate"
        // and "prefix_1". Slashes after the second stay in the case name.
        const size_t second = first == std::string::npos ? first : name.find('/', first + 1);
        if (second == std::string::npos) continue;
        const std::string group = name.substr(0, first);
        const std::string variant = name.substr(first + 1, second - first - 1);
        const std::string case_name = name.substr(second + 1);

        Figure& figure = figures[group][case_name][variant];
        if (figure.from_median && !median) continue;
        const auto per = run.counters.find(per_counter);
        // A missing, zero or negative counter counts as one unit, which also keeps the division
        // valid. With 2 ms per iteration and a "per" of 1000, the figure is 2e6 / 1000 = 2000 ns.
        const double units = per == run.counters.end() || per->second.value <= 0 ? 1.0 : per->second.value;
        figure.ns_per_unit = toNanoseconds(run.GetAdjustedRealTime(), run.time_unit) / units;
        figure.from_median = median;

        // The maps sort by name, so the order of the rows is kept apart: "resource_name" seen
        // before "class_name" stays first.
        auto& order = case_order[group];
        if (std::find(order.begin(), order.end(), case_name) == order.end()) order.push_back(case_name);
    }
}

void SideBySideReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const Group& group : groups) {
        const GroupFigures measured = figuresOf(group.name);
        // A group without figures, for instance one left out by a filter, prints no heading.
        if (!measured.cases.empty()) printGroup(GetOutputStream(), group, measured);
    }
    for (const CounterTable& table : counter_tables) printCounterTable(table);
    std::fflush(stdout);
}

SideBySideReporter::GroupFigures SideBySideReporter::figuresOf(const std::string& group) const {
    GroupFigures result;
    const auto cases = case_order.find(group);
    if (cases == case_order.end()) return result;
    result.cases = cases->second;
    // at() finds the group, because ReportRuns stores a figure before it adds the case to
    // case_order.
    for (const auto& [case_name, variants] : figures.at(group))
        for (const auto& [variant, figure] : variants) result.ns_per_unit[case_name][variant] = figure.ns_per_unit;
    return result;
}

void SideBySideReporter::printGroup(std::ostream& out, const Group& group, const GroupFigures& figures) {
    // Needs at least one variant, even for a group that prints no ratios.
    const std::string& baseline = group.variants.front();
    out << "\n" << group.name << ": ns per " << group.unit;
    if (group.ratios) out << " (ratio to " << baseline << ")";
    out << "\n";
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-28s", "case");
    out << cell;
    for (const std::string& variant : group.variants) {
        std::snprintf(cell, sizeof cell, " %22s", variant.c_str());
        out << cell;
    }
    for (const auto& [numerator, denominator] : group.ratio_columns) {
        std::snprintf(cell, sizeof cell, " %22s", (numerator + "/" + denominator).c_str());
        out << cell;
    }
    out << "\n";
    for (const std::string& case_name : figures.cases) {
        // Throws std::out_of_range if a listed case has no entry in ns_per_unit, so figures from
        // elsewhere must fill both.
        const auto& variants = figures.ns_per_unit.at(case_name);
        // Gives 0 for a variant that was not measured; the code below checks contains() or a
        // positive value before it trusts the number as a time.
        const auto figureOf = [&](const std::string& variant) {
            const auto found = variants.find(variant);
            return found == variants.end() ? 0.0 : found->second;
        };
        std::snprintf(cell, sizeof cell, "%-28s", case_name.c_str());
        out << cell;
        const double base = figureOf(baseline);
        for (const std::string& variant : group.variants) {
            const double ns = figureOf(variant);
            // A missing variant shows a dash. Without a usable baseline the time stands alone,
            // with eight blanks in place of the ratio; 125 ns against a baseline of 100 ns shows
            // (1.250).
            if (!variants.contains(variant)) std::snprintf(cell, sizeof cell, " %22s", "-");
            else if (!group.ratios || base <= 0) std::snprintf(cell, sizeof cell, " %13.2f        ", ns);
            else std::snprintf(cell, sizeof cell, " %13.2f (%5.3f)", ns, ns / base);
            out << cell;
        }
        for (const auto& [numerator, denominator] : group.ratio_columns) {
            const double over = figureOf(denominator);
            if (!variants.contains(numerator) || over <= 0) std::snprintf(cell, sizeof cell, " %22s", "-");
            else std::snprintf(cell, sizeof cell, " %22.3f", figureOf(numerator) / over);
            out << cell;
        }
        out << "\n";
    }
}

void SideBySideReporter::printCounterTable(const CounterTable& table) const {
    const auto rows = counter_rows.find(table.name);
    if (rows == counter_rows.end()) return;
    std::ostream& out = GetOutputStream();
    out << "\n" << table.title << "\n";
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-28s", "case");
    out << cell;
    for (const std::string& counter : table.counters) {
        std::snprintf(cell, sizeof cell, " %14s", counter.c_str());
        out << cell;
    }
    out << "\n";
    for (const CounterRow& row : rows->second) {
        std::snprintf(cell, sizeof cell, "%-28s", row.case_name.c_str());
        out << cell;
        for (const std::string& counter : table.counters) {
            const auto found = row.values.find(counter);
            // A counter this row never reported shows a dash, not a zero.
            if (found == row.values.end()) std::snprintf(cell, sizeof cell, " %14s", "-");
            else std::snprintf(cell, sizeof cell, " %14.3f", found->second);
            out << cell;
        }
        out << "\n";
    }
}

int runWithTables(int argc, char** argv, std::vector<SideBySideReporter::Group> groups,
                  std::vector<SideBySideReporter::CounterTable> counter_tables,
                  const std::function<void(const SideBySideReporter&)>& finished) {
    // Initialize removes the flags it knows from argv, so whatever is left is an error and ends
    // the program before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SideBySideReporter reporter(std::move(groups), std::move(counter_tables));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The run has called Finalize by now, so the callback can read complete figures through
    // figuresOf.
    if (finished) finished(reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace pelko::bench
