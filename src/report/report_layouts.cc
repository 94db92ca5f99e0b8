#include "report/report_layouts.h"

#include "catalog/record_fields.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {
namespace {

constexpr std::string_view kLabelBlank = "              ";  // the labels' 14 columns

void WriteDescription(ReportOutput& out, const CatalogRecord& record) {
  out.WriteLine("Description:  ", record.description[0]);
  for (size_t i = 1; i < record.description.size(); ++i) out.WriteLine(kLabelBlank, record.description[i]);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

bool WriteRecordFull(ReportOutput& out, const CatalogRecord& record, uint8_t* lineCount) {
  if (*lineCount > 44) {
    out.FormFeed();
    *lineCount = 1;
  }
  out.WriteLinesAt(kFullLayoutLines, FullLayoutMost(record),
                   [&](int i, char* at) { return WriteFullLayoutLine(record, i, at); });
  *lineCount += 17;
  if (*lineCount < 58) {
    out.WriteLinesAt(3, 0, [](int, char* at) { return at; });
    *lineCount += 3;
  }
  return out.ok();
}

bool WriteRecordSummary(ReportOutput& out, const CatalogRecord& record, uint8_t* lineCount) {
  if (*lineCount > 54) {
    out.FormFeed();
    *lineCount = 1;
  }
  out.WriteLine("");
  out.WriteLine("      Titre:  ", record.title);
  out.WriteLine("  Catégorie:  "_cp437, CategoryText(record.category));
  WriteDescription(out, record);
  *lineCount += 7;
  if (*lineCount < 60) {
    out.WriteLine("");
    *lineCount += 1;
  }
  return out.ok();
}

std::string ReportHeader(const CatalogEntry& entry, SelectionKind kind, const SearchTerms& terms) {
  const std::string term = terms.termCount > 0 ? terms.Term(1) : std::string();
  std::string text;
  switch (kind) {
    case KindAll: text = " (Toutes les fiches)"; break;
    case KindTitles: text = " (Le titre contient " + Quoted(term) + ")"; break;
    case KindAuthors: text = " (L'auteur contient " + Quoted(term) + ")"; break;
    case KindKeywords: text = " (Mots-clés)"_cp437; break;
    case KindAllFields: text = " (La fiche contient " + Quoted(term) + ")"; break;
  }
  return SubString(Quoted(entry.name + entry.extension) + text, 1, 60);
}

bool WritePageHeader(ReportOutput& out, std::string_view reportHeader, int pageNumber, int pageTotal,
                     uint8_t* lineCount) {
  out.WriteLine("");
  out.WriteLine(PadRight(reportHeader, 66) + "P." + IntToStrWidth(pageNumber, 4) + " sur" +
                IntToStrWidth(pageTotal, 4));
  out.WriteLine("");
  *lineCount += 3;
  return out.ok();
}

}  // namespace varnelle
