#include "cli/search_command.h"

#include <memory>
#include <string>
#include <vector>

#include "catalog/record.h"
#include "cli/record_printout.h"
#include "cli/usage.h"
#include "search/selection.h"
#include "search/stored_text_search.h"
#include "search/summary_searches.h"
#include "text/cp437.h"
#include "text/strings.h"

namespace varnelle {

namespace {

enum class Where { kTitle, kAuthors, kAll, kKeywords };

// The terms of the line, checked before the catalogue is opened: kExitOk,
// or the exit code after the message.
int TakeTerms(const CommandLine& line, const CliOutput& io, Where* where, SearchTerms* terms) {
  auto keywords = line.options.find("keyword");
  const bool text = line.positional.size() == 2;
  if (text == (keywords != line.options.end())) return Usage(io, "search demande TEXTE ou --keyword, pas les deux.");
  auto cp437 = [&](const std::string& utf8, std::string* out) {
    if (Utf8ToCp437(utf8, out)) return true;
    io.Err(Cat("Le texte cherché contient un caractère qui n'existe pas dans la page de code 437 : \""_cp437,
               Echo(utf8), "\"."));
    return false;
  };
  if (!text) {
    if (line.Option("in")) return Usage(io, "--in ne s'emploie qu'avec TEXTE.");
    if (keywords->second.size() > kMaxSearchTerms) return Usage(io, "--keyword se donne au plus 14 fois.");
    *where = Where::kKeywords;
    terms->terms = {};
    terms->termCount = static_cast<uint8_t>(keywords->second.size());
    for (size_t i = 0; i < keywords->second.size(); ++i) {
      if (!cp437(keywords->second[i], &terms->terms[i])) return kExitFailed;
    }
    return kExitOk;
  }
  const std::string* in = line.Option("in");
  if (!in || *in == "title") *where = Where::kTitle;
  else if (*in == "authors") *where = Where::kAuthors;
  else if (*in == "all") *where = Where::kAll;
  else return Usage(io, "--in vaut title, authors ou all.");
  std::string term;
  if (!cp437(line.positional[1], &term)) return kExitFailed;
  terms->SetText(term);
  return kExitOk;
}

// The records that hold the text, found as opening reads each one: the
// file is read once. Their lines are printed only once the whole catalogue
// has opened.
class FoundRecords final : public LoadedRecordSink {
 public:
  FoundRecords(SelectionKind kind, const SearchTerms& terms, bool lines) : search_(kind, terms), lines_(lines) {}

  void RecordLoaded(int slot, const RecordHead& head) override {
    search_.Look(head.data);
    if (search_.Test(0, head.data.size()) != StoredMatch::kFound) return;
    ++count_;
    if (lines_) text_.Add(slot, head.title, DecodeReference(head.storedReference), head.category);
  }
  void Print(const CliOutput& io) const {
    if (lines_) text_.Print(io);
    else io.Out(IntToStr(count_));
  }

 private:
  StoredTextSearch search_;
  const bool lines_;
  int count_ = 0;
  RecordLines text_;
};

// The stored reference of each record, kept as opening reads it, for the
// lines of the records that the title and keyword searches find in the
// summaries: no record is read again.
class StoredReferences final : public LoadedRecordSink {
 public:
  void RecordLoaded(int slot, const RecordHead& head) override {
    references_[static_cast<size_t>(slot - 1)].assign(head.storedReference);
  }
  std::string Reference(int slot) const { return DecodeReference(references_[static_cast<size_t>(slot - 1)]); }

 private:
  std::vector<std::string> references_ = std::vector<std::string>(kMaxBlocks);
};

}  // namespace

int SearchCommand(CatalogSession& session, const CommandLine& line) {
  Where where = Where::kTitle;
  SearchTerms terms;
  if (int code = TakeTerms(line, session.io(), &where, &terms)) return code;
  const bool count = line.Option("c") != nullptr;
  // No search looks a keyword up in the index: the keyword search reads
  // each record's list.
  if (where == Where::kAuthors || where == Where::kAll) {
    FoundRecords found(where == Where::kAuthors ? KindAuthors : KindAllFields, terms, !count);
    if (!session.Open(OpenMode::kRead, &found, KeywordIndexing::kSkip)) return kExitFailed;
    found.Print(session.io());
    return kExitOk;
  }
  StoredReferences references;
  if (!session.Open(OpenMode::kRead, count ? nullptr : &references, KeywordIndexing::kSkip)) return kExitFailed;
  const Catalog& catalog = session.catalog();
  auto selection = std::make_unique<Selection>();
  ProgressSink& progress = session.progress();
  if (where == Where::kTitle) (void)SearchTitles(catalog, terms, progress, selection.get());
  else (void)SearchKeywords(catalog, terms, progress, selection.get());
  if (count) {
    session.io().Out(IntToStr(selection->count));
    return kExitOk;
  }
  RecordLines lines;
  for (int position = 1; position <= selection->count; ++position) {
    const RecordSummary& summary = *selection->Entry(position);
    const int slot = FindSlotOfSummary(catalog, &summary);
    lines.Add(slot, summary.title, references.Reference(slot), summary.category);
  }
  lines.Print(session.io());
  return kExitOk;
}

}  // namespace varnelle
