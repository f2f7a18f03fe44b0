/*
 * Writes batch and sweep output rows as CSV lines or as JSON Lines objects. The one table
 * kFigureColumns fixes the order and the source of every figure. The header, computed rows,
 * rejected rows and single-figure lookups all walk that table, which keeps their columns aligned.
 * RowWriter handles separators, keys, quoting and nulls for one row: construct it on the output
 * string, add cells in header order, then call End. Rows without a solution and rejected rows
 * still fill every column, leaving missing figures as empty cells or null.
 */
#include "cli/row_format.h"

#include <cstdio>
#include <variant>

#include "cli/number_text.h"
#include "model/quarter_mile.h"

namespace quorvel::cli {
namespace {

constexpr std::string_view kNameColumn = "name";
constexpr std::string_view kStatusColumn = "status";

// A figure of a solved run; empty for a speed mark the run does not reach.
struct FigureColumn {
  std::string_view name;
  // A plain function pointer, so the captureless lambdas below convert to it and the table can be
  // constexpr.
  std::optional<float> (*value)(const VehicleFigures&);
};

bool Reached(const VehicleFigures& f, SpeedMark mark) {
  // markSteps is indexed by the SpeedMark's numeric value. An empty entry means the run's speed
  // never reached that mark.
  return f.run.steps.markSteps[static_cast<std::size_t>(mark)].has_value();
}

std::optional<float> IfReached(const VehicleFigures& f, SpeedMark mark,
                               float value) {
  if (!Reached(f, mark)) return std::nullopt;
  return value;
}

// After the frontal area, in output order.
constexpr FigureColumn kFigureColumns[] = {
    {"zero_to_sixty_s",
     [](const VehicleFigures& f) {
       return IfReached(f, SpeedMark::kSixty, f.run.figures.zeroToSixtyTime);
     }},
    {"zero_to_eighty_s",
     [](const VehicleFigures& f) {
       return IfReached(f, SpeedMark::kEighty, f.run.figures.zeroToEightyTime);
     }},
    {"zero_to_hundred_s",
     [](const VehicleFigures& f) {
       return IfReached(f, SpeedMark::kHundred,
                        f.run.figures.zeroToHundredTime);
     }},
    {"sixty_to_eighty_s",
     [](const VehicleFigures& f) {
       // The interval needs both marks; with sixty unreached it has no start.
       if (!Reached(f, SpeedMark::kSixty)) return std::optional<float>();
       return IfReached(f, SpeedMark::kEighty, f.run.figures.sixtyToEightyTime);
     }},
    {"quarter_mile_time_s",
     [](const VehicleFigures& f) {
       // Quarter-mile and top-speed figures are present in every solved run, so these columns are
       // never empty.
       return std::optional(f.run.figures.quarterMileTime);
     }},
    {"quarter_mile_speed_mph",
     [](const VehicleFigures& f) {
       return std::optional(f.run.figures.quarterMileSpeed);
     }},
    {"quarter_mile_wind_force_lb",
     [](const VehicleFigures& f) {
       return std::optional(f.run.figures.quarterMileWindForce);
     }},
    {"simulation_distance_ft",
     [](const VehicleFigures& f) {
       return std::optional(f.run.figures.simulationDistance);
     }},
    {"top_speed_mph",
     [](const VehicleFigures& f) {
       return std::optional(f.topSpeed.topSpeed);
     }},
    {"top_speed_time_s",
     [](const VehicleFigures& f) {
       return std::optional(f.topSpeed.topSpeedTime);
     }},
    {"top_speed_wind_force_lb",
     [](const VehicleFigures& f) {
       return std::optional(f.topSpeed.topSpeedWindForce);
     }},
    {"top_speed_distance_ft",
     [](const VehicleFigures& f) {
       return std::optional(f.topSpeed.topSpeedDistance);
     }},
};
constexpr std::string_view kFrontalAreaColumn = "frontal_area_sqft";

// Writes one row's cells in either format: CSV cells joined by commas, or a
// JSON object whose keys are the column names.
class RowWriter {
 public:
  RowWriter(std::string& out, OutputFormat format)
      : out_(out), json_(format == OutputFormat::kJson) {
    if (json_) out_.push_back('{');
  }

  void Text(std::string_view column, std::string_view text) {
    Key(column);
    if (json_) {
      AppendJsonString(text);
    } else {
      AppendCsvField(text);
    }
  }
  void Number(std::string_view column, const ParameterValue& value) {
    Key(column);
    // ParameterValue holds either a float or an integer type, and each kind goes through its own
    // formatter.
    std::visit(
        [&](auto number) {
          if constexpr (std::is_same_v<decltype(number), float>) {
            AppendFloat(out_, number);
          } else {
            AppendInteger(out_, number);
          }
        },
        value);
  }
  void Missing(std::string_view column) {
    // In CSV a missing cell writes nothing, which leaves an empty field between two commas.
    Key(column);
    if (json_) out_.append("null");
  }
  // A missing cell, and in JSON an empty one, is null.
  void Given(std::string_view column, const GivenCell& cell) {
    // CSV writes an empty given string as an empty field, which is the same text as a missing
    // cell.
    if (cell && !(json_ && cell->empty())) {
      Text(column, *cell);
    } else {
      Missing(column);
    }
  }
  void End() {
    if (json_) out_.push_back('}');
    out_.push_back('\n');
  }

 private:
  void Key(std::string_view column) {
    // Every cell after the first is preceded by a comma, which is both the CSV separator and the
    // JSON member separator.
    if (!first_) out_.push_back(',');
    first_ = false;
    if (json_) {
      out_.push_back('"');
      out_.append(column);  // column names need no escapes
      out_.append("\":");
    }
  }

  void AppendCsvField(std::string_view text) {
    // Quotes only fields that hold a comma, a quote, CR or LF, and doubles any inner quote, so
    // a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
      out_.append(text);
      return;
    }
    out_.push_back('"');
    for (char c : text) {
      if (c == '"') out_.push_back('"');
      out_.push_back(c);
    }
    out_.push_back('"');
  }

  void AppendJsonString(std::string_view text) {
    out_.push_back('"');
    for (char c : text) {
      switch (c) {
        case '"':
          out_.append("\\\"");
          break;
        case '\\':
          out_.append("\\\\");
          break;
        case '\n':
          out_.append("\\n");
          break;
        case '\r':
          out_.append("\\r");
          break;
        case '\t':
          out_.append("\\t");
          break;
        default:
          if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            // The escape is six characters plus the terminator, which fits in the eight-byte
            // buffer.
            std::snprintf(escape, sizeof escape, "\\u%04x",
                          static_cast<unsigned>(c));
            out_.append(escape);
          } else {
            out_.push_back(c);
          }
      }
    }
    out_.push_back('"');
  }

  std::string& out_;
  bool json_;
  bool first_ = true;
};

void AppendEmptyFigures(RowWriter& row) {
  // Gives no-solution and rejected rows one cell per figure column, so they line up with the
  // header.
  for (const FigureColumn& column : kFigureColumns) row.Missing(column.name);
}

}  // namespace

void AppendHeader(std::string& out, OutputFormat format, bool withName) {
  // JSON rows carry their own keys, so JSON has no header line.
  if (format == OutputFormat::kJson) return;
  // The order here (name, parameters, frontal area, figures, status) must match the order the row
  // functions below write cells in.
  if (withName) {
    out.append(kNameColumn);
    out.push_back(',');
  }
  for (const Parameter& parameter : kParameters) {
    out.append(parameter.column);
    out.push_back(',');
  }
  out.append(kFrontalAreaColumn);
  for (const FigureColumn& column : kFigureColumns) {
    out.push_back(',');
    out.append(column.name);
  }
  out.push_back(',');
  out.append(kStatusColumn);
  out.push_back('\n');
}

void AppendComputedRow(std::string& out, OutputFormat format,
                       std::optional<std::string_view> name,
                       const VehicleSpec& vehicle, const Estimate& estimate) {
  RowWriter row(out, format);
  if (name) row.Text(kNameColumn, *name);
  for (const Parameter& parameter : kParameters) {
    row.Number(parameter.column, GetParameter(vehicle, parameter.id));
  }
  // The frontal area is written even when the run has no solution.
  row.Number(kFrontalAreaColumn, estimate.frontalArea);
  if (estimate.figures) {
    for (const FigureColumn& column : kFigureColumns) {
      const std::optional<float> value = column.value(*estimate.figures);
      if (value) {
        row.Number(column.name, *value);
      } else {
        row.Missing(column.name);
      }
    }
    row.Text(kStatusColumn, "ok");
  } else {
    AppendEmptyFigures(row);
    row.Text(kStatusColumn, "no solution");
  }
  row.End();
}

void AppendRejectedRow(std::string& out, OutputFormat format,
                       std::optional<GivenCell> name,
                       const std::array<GivenCell, kParameterCount>& inputs,
                       std::string_view reason) {
  RowWriter row(out, format);
  if (name) row.Given(kNameColumn, *name);
  for (const Parameter& parameter : kParameters) {
    // inputs is indexed by ParameterId, not by position in kParameters.
    row.Given(parameter.column, inputs[static_cast<std::size_t>(parameter.id)]);
  }
  row.Missing(kFrontalAreaColumn);
  AppendEmptyFigures(row);
  std::string status = "rejected: ";
  status.append(reason);
  // The reason takes the normal text path, so in CSV it is quoted when it contains a comma or a
  // quote.
  row.Text(kStatusColumn, status);
  row.End();
}

std::optional<float> FigureValue(std::string_view column,
                                 const Estimate& estimate) {
  // Answers the frontal area even for an estimate without figures. An unknown column name returns
  // nullopt, the same as a speed that was not reached.
  if (column == kFrontalAreaColumn) return estimate.frontalArea;
  if (!estimate.figures) return std::nullopt;
  for (const FigureColumn& figure : kFigureColumns) {
    if (figure.name == column) return figure.value(*estimate.figures);
  }
  return std::nullopt;
}

}  // namespace quorvel::cli
