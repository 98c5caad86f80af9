#pragma once

// Writes a level report (ReportBuilder's JSON) as the pages a designer reads: Markdown, and a
// self-contained HTML page (inline styles and SVG charts, no script, nothing fetched) with the
// same tables, each level's details and three charts: the win rate per level of each player,
// the finish-time margin of each player over the bot per level, and where the deaths of each
// level cluster along its road, each place named by its obstacle. Each chart has one mark per
// level for each series (class "mark", data-level N). The page carries no Markdown syntax.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace sizeway {

class ReportWriter {
  public:
    static std::string Markdown(const nlohmann::ordered_json& report);
    static std::string Html(const nlohmann::ordered_json& report);
};

}  // namespace sizeway
