/*
 * Starts a report with its node count and elapsed time, all else zero, and then takes the expected
 * line cell by cell.
 */
#include "mozek/search/search_report.h"

#include "mozek/position/board.h"

namespace tarvik {

SearchReport StartReport(const MoveReport& move, SearchType type, std::uint32_t nodes) {
  SearchReport report{};
  report.type = type;
  report.nodes = nodes;
  report.ms = static_cast<std::uint32_t>(move.limits->clock() - move.start);
  return report;
}

void AppendMove(SearchReport& report, std::uint16_t cell) {
  if (report.pvLength == ReportPvCapacity) return;
  // Columns and rows of a cell count from 1, those of a report from 0.
  report.pv[report.pvLength++] = {static_cast<std::uint8_t>(CellColumn(cell) - 1),
                                  static_cast<std::uint8_t>(CellRow(cell) - 1)};
}

}  // namespace tarvik
