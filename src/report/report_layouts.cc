/*
 * Turns records and page headings into lines of a ReportOutput and keeps the caller's line count
 * in step. The record writers first make sure that the whole record fits, then write it, add its
 * length to the count and leave a gap if the page has room. Failures are not looked at line by
 * line: the output's status is given at the end.
 */
#include "report/report_layouts.h"

#include <algorithm>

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
  // A page holds 60 lines: at 44, 43 are used and the record's 17 end exactly on the last one; at
  // 45 they would run over.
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
  // The cut comes last, so a long name costs the end of the text: 44 characters and two quotes
  // leave 14 for it. A kind outside the cases gives the name alone.
  return SubString(Quoted(entry.name + entry.extension) + text, 1, 60);
}

bool WritePageHeader(ReportOutput& out, std::string_view reportHeader, int pageNumber, int pageTotal,
                     uint8_t* lineCount) {
  constexpr size_t kHeaderWidth = 66;
  // Numbers of four places or fewer give the line its 80 characters.
  const std::string page = IntToStrWidth(pageNumber, 4);
  const std::string total = IntToStrWidth(pageTotal, 4);
  constexpr std::string_view kPage = "P.", kOf = " sur";
  // Only the middle line has bytes: 66 + 2 + 4 + 4 + 4 = 80. A header over 66 is not cut here but
  // moves the page number right, so its real size is counted.
  const size_t most = std::max(reportHeader.size(), kHeaderWidth) + kPage.size() + page.size() + kOf.size() +
                      total.size();
  out.WriteLinesAt(3, most, [&](int line, char* at) {
    if (line != 1) return at;  // the empty lines around it
    char* to = std::copy(reportHeader.begin(), reportHeader.end(), at);
    char* const padded = std::max(to, at + kHeaderWidth);
    std::fill(to, padded, ' ');
    to = padded;
    for (std::string_view piece : {kPage, std::string_view(page), kOf, std::string_view(total)}) {
      to = std::copy(piece.begin(), piece.end(), to);
    }
    return to;
  });
  *lineCount += 3;
  return out.ok();
}

}  // namespace varnelle
