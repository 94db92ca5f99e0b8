// What the report dialog has the user choose, and the field it is on.
#ifndef VARNELLE_REPORT_REPORT_CHOICES_H_
#define VARNELLE_REPORT_REPORT_CHOICES_H_

#include <cstdint>
#include <string>

namespace varnelle {

enum ReportKind : uint8_t { ReportSummary = 0, ReportFull = 1 };  // "Sommaire", "Complet"
enum OutputKind : uint8_t { OutputPrinter = 0, OutputFile = 1 };  // "Imprim.", "Fichier"

inline constexpr size_t kMaxReportFileName = 55;

// The dialog's fields: kind, output, file name, command bar.
enum ReportField : int { FieldReportKind = 1, FieldOutputKind, FieldFileName, FieldCommands };

struct ReportChoices {
  uint8_t reportKind = ReportSummary;
  uint8_t outputKind = OutputPrinter;
  std::string reportFileName;
  int currentField = FieldReportKind;
};

}  // namespace varnelle

#endif  // VARNELLE_REPORT_REPORT_CHOICES_H_
