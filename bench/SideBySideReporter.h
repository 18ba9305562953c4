#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pelko::bench {

// The console report, followed by tables that put variants of the same work
// next to each other. Benchmarks named "<group>/<variant>/<case>" land in the
// table of <group>, one row per case and one column per variant, each with
// the time per unit of work (the benchmark's "per" counter, or 1) and its
// ratio to the group's baseline variant. With repetitions the median is used.
class SideBySideReporter : public benchmark::ConsoleReporter {
public:
    struct Group {
        std::string name;
        std::string unit;                   // what one unit of work is, for the heading
        std::vector<std::string> variants;  // the first one is the baseline of the ratios
        bool ratios = true;                 // false where the variants do different work
        // Columns after the variants, each the ratio of one variant to another.
        std::vector<std::pair<std::string, std::string>> ratio_columns = {};
    };

    // A group's figures: ns per unit of work by case and variant, with the
    // cases in the order they were first seen.
    struct GroupFigures {
        std::vector<std::string> cases;
        std::map<std::string, std::map<std::string, double>> ns_per_unit;
    };

    // Benchmarks named "<name>/<case>" that report their figures as
    // counters: one row per case, one column per counter.
    struct CounterTable {
        std::string name;
        std::string title;
        std::vector<std::string> counters;
    };

    SideBySideReporter(std::vector<Group> groups, std::vector<CounterTable> counter_tables);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

    GroupFigures figuresOf(const std::string& group) const;
    // The table of one group, from figures measured here or elsewhere.
    static void printGroup(std::ostream& out, const Group& group, const GroupFigures& figures);

    // The number of units of work one iteration does, so that the tables can
    // show the time per object, per slot or per message.
    static constexpr const char* per_counter = "per";

private:
    struct Figure {
        double ns_per_unit = 0;
        bool from_median = false;
    };
    void recordCounters(const Run& run, bool median);
    void printCounterTable(const CounterTable& table) const;

    std::vector<Group> groups;
    std::vector<CounterTable> counter_tables;
    struct CounterRow {
        std::string case_name;
        std::map<std::string, double> values;
        bool from_median = false;
    };
    // table -> its rows, in the order the cases were first seen.
    std::map<std::string, std::vector<CounterRow>> counter_rows;
    // group -> case -> variant -> figure; the cases keep their first-seen order.
    std::map<std::string, std::vector<std::string>> case_order;
    std::map<std::string, std::map<std::string, std::map<std::string, Figure>>> figures;
};

// Runs the registered benchmarks with the side-by-side tables after them;
// `finished`, when given, sees the reporter at the end.
int runWithTables(int argc, char** argv, std::vector<SideBySideReporter::Group> groups,
                  std::vector<SideBySideReporter::CounterTable> counter_tables = {},
                  const std::function<void(const SideBySideReporter&)>& finished = {});

}  // namespace pelko::bench
