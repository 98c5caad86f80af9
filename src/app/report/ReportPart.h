#pragma once

// One slice of a level report raced on its own (--shard K/N), so that a report can be spread
// over many machines: the plan every slice of the report shares (the settings, the scene's file
// and a hash of its text, the levels) and the results of the slice's races by their place in
// the plan. `sizeway report merge` joins the N parts into the report that one run of the same
// options would have written, byte for byte.

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/report/LevelFacts.h"
#include "app/report/RaceTask.h"
#include "app/report/ReportOptions.h"

namespace sizeway {

struct ReportPart {
    /// This part's number (1-based) and the number of parts of the report.
    int part = 0;
    int parts = 0;
    /// What all the parts of one report share; two parts belong together when it is equal.
    nlohmann::ordered_json plan;
    /// The races of this slice: their place in the whole plan and what came of them.
    std::vector<std::pair<std::size_t, RaceResult>> results;

    /// Whether the race at `index` of the plan is in the K-th slice of N.
    static bool InSlice(std::size_t index, int part, int parts);
    /// The file a part is written to in --out: "report-part-K-of-N.json".
    static std::string FileName(int part, int parts);
    /// The plan of a report of `races` races of `levels` raced with `options` on the scene read
    /// from `scene`, whose text is `sceneText`.
    static nlohmann::ordered_json Plan(const ReportOptions& options, const std::string& scene,
                                       const std::string& sceneText,
                                       const std::vector<LevelFacts>& levels, std::size_t races);
    /// The options, scene file and levels a plan stands for, to build the report from.
    static bool ReadPlan(const nlohmann::ordered_json& plan, ReportOptions& options,
                         std::string& scene, std::vector<LevelFacts>& levels, std::string& error);

    /// The part as the text of its file.
    std::string Text() const;
    /// Reads a part's file text into `part`; false with `error` saying what is wrong.
    static bool Read(const std::string& text, ReportPart& part, std::string& error);
};

}  // namespace sizeway
