// The one plain line that opens match's report: what the solved values are
// and what they give, in the words a driver reads a time slip in: "about
// 340 hp and 0.31 s a shift give 12.900 s at 108.000 mph".

#ifndef QUORVEL_COMMANDS_MATCH_SUMMARY_H_
#define QUORVEL_COMMANDS_MATCH_SUMMARY_H_

#include <span>
#include <string>

#include "model/estimate.h"
#include "model/figures.h"
#include "model/match_target.h"
#include "model/parameters.h"
#include "model/units.h"

namespace quorvel::commands {

struct SolvedValue {
  ParameterId parameter;  // one that IsSolvable
  float value;
};

// The line, without indent or line end: the solved values rounded as a
// driver quotes them (whole horsepower, pounds and percent, hundredths of a
// second, thousandths of the drag coefficient), joined by "and", then the
// `figures` of `estimate` as the report prints them. The quarter-mile time
// and speed together read "12.900 s at 108.000 mph"; a mark's time reads
// "0-100kmh in 5.900 s", its speed "85.000 mph at eighth" (the mark as
// given); a figure the run does not have reads "no 0-100 mph time" ("no
// 0-200kmh time"). In metric (`units`) the power and weight are whole kW
// and kg and the speeds km/h as the metric report prints them ("about 107
// kW gives 13.210 s at 173.136 km/h"). Precondition: one or two of each;
// `estimate` made with the figures' marks in their order (GoalMarks).
std::string MatchSummary(std::span<const SolvedValue> solved,
                         std::span<const TargetFigure> figures,
                         const Estimate& estimate,
                         UnitSystem units = UnitSystem::kImperial);

}  // namespace quorvel::commands

#endif  // QUORVEL_COMMANDS_MATCH_SUMMARY_H_
