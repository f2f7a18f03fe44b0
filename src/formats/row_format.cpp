#include "formats/row_format.h"

#include <cstdio>
#include <variant>

#include "formats/utf8.h"
#include "model/classic_formulas.h"
#include "model/figures.h"
#include "values/number_text.h"

namespace quorvel::formats {
namespace {

constexpr std::string_view kNameColumn = "name";
constexpr std::string_view kStatusColumn = "status";

// The classic rules' columns, before the status, in kClassicRules order.
struct FormulaColumns {
  std::string_view time;
  std::string_view speed;
};
constexpr FormulaColumns kFormulaColumns[] = {
    {"huntington_quarter_mile_time_s", "huntington_quarter_mile_speed_mph"},
    {"fox_quarter_mile_time_s", "fox_quarter_mile_speed_mph"},
    {"hale_quarter_mile_time_s", "hale_quarter_mile_speed_mph"},
};

// Each rule's columns are its name and the figure's column.
constexpr bool FormulaColumnsNameTheRules() {
  if (std::size(kFormulaColumns) != kClassicRules.size()) return false;
  for (std::size_t i = 0; i < kClassicRules.size(); ++i) {
    const std::string_view name = kClassicRules[i].name;
    const std::string_view time = kFormulaColumns[i].time;
    const std::string_view speed = kFormulaColumns[i].speed;
    if (!time.starts_with(name) || !speed.starts_with(name) ||
        time.substr(name.size()) != "_quarter_mile_time_s" ||
        speed.substr(name.size()) != "_quarter_mile_speed_mph") {
      return false;
    }
  }
  return true;
}
static_assert(FormulaColumnsNameTheRules());

// Writes one row's cells in either format: CSV cells joined by commas, or a
// JSON object whose keys are the column names. Without braces it writes the
// JSON members alone, for a caller that embeds them in its own object.
class RowWriter {
 public:
  enum class Braces { kWith, kWithout };

  RowWriter(std::string& out, OutputFormat format,
            Braces braces = Braces::kWith)
      : out_(out),
        json_(format == OutputFormat::kJson),
        braces_(braces == Braces::kWith) {
    if (json_ && braces_) out_.push_back('{');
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
    std::visit(
        [&](auto number) {
          if constexpr (std::is_same_v<decltype(number), float>) {
            values::AppendFloat(out_, number);
          } else {
            values::AppendInteger(out_, number);
          }
        },
        value);
  }
  void Missing(std::string_view column) {
    Key(column);
    if (json_) out_.append("null");
  }
  // A missing cell, and in JSON an empty one, is null.
  void Given(std::string_view column, const GivenCell& cell) {
    if (cell && !(json_ && cell->empty())) {
      Text(column, *cell);
    } else {
      Missing(column);
    }
  }
  void End() {
    if (json_ && braces_) out_.push_back('}');
    out_.push_back('\n');
  }

 private:
  void Key(std::string_view column) {
    if (!first_) out_.push_back(',');
    first_ = false;
    if (json_) {
      out_.push_back('"');
      out_.append(column);  // column names need no escapes
      out_.append("\":");
    }
  }

  void AppendCsvField(std::string_view text) {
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

  // A JSON string holds valid UTF-8 only: each byte of a name that begins
  // no well-formed character becomes U+FFFD (CSV keeps the bytes as given).
  void AppendJsonString(std::string_view text) {
    out_.push_back('"');
    while (!text.empty()) {
      const std::optional<Utf8Character> character = DecodeUtf8(text);
      if (!character) {
        out_.append(kReplacementCharacter);
        text.remove_prefix(1);
        continue;
      }
      if (character->length > 1) {
        out_.append(text.substr(0, character->length));
        text.remove_prefix(character->length);
        continue;
      }
      const char c = text.front();
      text.remove_prefix(1);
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
  bool braces_;
  bool first_ = true;
};

void AppendEmptyFigures(RowWriter& row) {
  for (const Figure& figure : kFigures) row.Missing(figure.column);
}

void AppendFormulaNames(std::string& out) {
  for (const FormulaColumns& columns : kFormulaColumns) {
    out.push_back(',');
    out.append(columns.time);
    out.push_back(',');
    out.append(columns.speed);
  }
}

// The rules need only the power and the weight, so a vehicle without a
// solution still has them.
void AppendFormulas(RowWriter& row, const VehicleSpec& vehicle) {
  for (std::size_t i = 0; i < kClassicRules.size(); ++i) {
    const ClassicQuarterMile quarterMile = ApplyClassicRule(
        kClassicRules[i], vehicle.horsepower, vehicle.weightPounds);
    row.Number(kFormulaColumns[i].time, quarterMile.time);
    row.Number(kFormulaColumns[i].speed, quarterMile.speed);
  }
}

void AppendEmptyFormulas(RowWriter& row) {
  for (const FormulaColumns& columns : kFormulaColumns) {
    row.Missing(columns.time);
    row.Missing(columns.speed);
  }
}

void AppendVehicleNames(std::string& out) {
  for (const Parameter& parameter : kParameters) {
    out.append(parameter.column);
    out.push_back(',');
  }
  for (const Figure& figure : kFigures) {
    if (figure.id != FigureId::kFrontalArea) out.push_back(',');
    out.append(figure.column);
  }
}

void AppendVehicle(RowWriter& row, const VehicleSpec& vehicle,
                   const Estimate& estimate) {
  for (const Parameter& parameter : kParameters) {
    row.Number(parameter.column, GetParameter(vehicle, parameter.id));
  }
  for (const Figure& figure : kFigures) {
    const std::optional<float> value = FigureValue(estimate, figure.id);
    if (value) {
      row.Number(figure.column, *value);
    } else {
      row.Missing(figure.column);
    }
  }
}

}  // namespace

std::string FigureColumnList(FigureChoice choice) {
  std::string list;
  for (const Figure& figure : kFigures) {
    if (choice == FigureChoice::kMatchable && !figure.matchable) continue;
    if (!list.empty()) list.append(", ");
    list.append(figure.column);
  }
  return list;
}

void AppendHeader(std::string& out, OutputFormat format, bool withName,
                  bool formulas) {
  if (format == OutputFormat::kJson) return;
  if (withName) {
    out.append(kNameColumn);
    out.push_back(',');
  }
  AppendVehicleNames(out);
  if (formulas) AppendFormulaNames(out);
  out.push_back(',');
  out.append(kStatusColumn);
  out.push_back('\n');
}

void AppendComputedRow(std::string& out, OutputFormat format,
                       std::optional<std::string_view> name,
                       const VehicleSpec& vehicle, const Estimate& estimate,
                       bool formulas) {
  RowWriter row(out, format);
  if (name) row.Text(kNameColumn, *name);
  AppendVehicle(row, vehicle, estimate);
  if (formulas) AppendFormulas(row, vehicle);
  row.Text(kStatusColumn, estimate.figures ? "ok" : "no solution");
  row.End();
}

void AppendRejectedRow(std::string& out, OutputFormat format,
                       std::optional<GivenCell> name,
                       const std::array<GivenCell, kParameterCount>& inputs,
                       std::string_view reason, bool formulas) {
  RowWriter row(out, format);
  if (name) row.Given(kNameColumn, *name);
  for (const Parameter& parameter : kParameters) {
    row.Given(parameter.column, inputs[static_cast<std::size_t>(parameter.id)]);
  }
  AppendEmptyFigures(row);
  if (formulas) AppendEmptyFormulas(row);
  std::string status = "rejected: ";
  status.append(reason);
  row.Text(kStatusColumn, status);
  row.End();
}

void AppendVehicleColumnNames(std::string& out) { AppendVehicleNames(out); }

void AppendVehicleCells(std::string& out, OutputFormat format,
                        const VehicleSpec& vehicle, const Estimate& estimate) {
  RowWriter row(out, format, RowWriter::Braces::kWithout);
  AppendVehicle(row, vehicle, estimate);
}

}  // namespace quorvel::formats
